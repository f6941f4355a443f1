// The dialog that creates or edits one reminder text over its caller's open table.

#include "commission/masterdata/dlgmahntexte.h"

#include "commission/masterdata/mastertables.h"
#include "commission/shell/tablescommon.h"
#include "framework/changedelsewhere.h"
#include "framework/mltitel.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/control.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/form.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

using K = gui::ControlKind;

constexpr gui::ControlRow kRemindertextsRows[] = {
    {.id = 100,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 283,
     .y = 185,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
    // The title bar spans the width of the form.
    {.id = 101,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 1,
     .y = 1,
     .width = 336,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
    {.id = 102,
     .kind = K::GroupBox,
     .name = "GROUPBOX1",
     .x = 1,
     .y = 21,
     .width = 335,
     .height = 160},
    {.id = 103,
     .kind = K::FixedText,
     .name = "TXTBEZEICHNUNG",
     .text = "Bezeichnung:",
     .x = 4,
     .y = 33,
     .width = 47,
     .height = 12},
    {.id = 104,
     .kind = K::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 223,
     .y = 185,
     .width = 53,
     .height = 12},
    {.id = 105,
     .kind = K::SingleLineEdit,
     .name = "SLEBEZEICHNUNG",
     .x = 52,
     .y = 32,
     .width = 280,
     .height = 12,
     .maxLength = 30,
     .className = "SLESTANDARD"},
    {.id = 106,
     .kind = K::FixedText,
     .name = "TXTMAILTEXT",
     .text = "Text:",
     .x = 4,
     .y = 48,
     .width = 28,
     .height = 12},
    {.id = 107,
     .kind = K::MultiLineEdit,
     .name = "MLEMAHNTEXT",
     .x = 52,
     .y = 48,
     .width = 280,
     .height = 131,
     .className = "MLESTANDARD"},
};

// What the dialog stores into the reminder text as typed.
constexpr gui::FieldTie kRemindertextsTies[] = {
    {"SLEBEZEICHNUNG", "ProvMtxt.dbf", "Bezeich"},
    {"MLEMAHNTEXT", "ProvMtxt.dbf", "Mahntext"},
};

constexpr gui::FormSpec kRemindertextsForm{.name = "dlgMahntexte_vo",
                                           .caption = "Stammdaten [Erinnerungstexte]",
                                           .width = 338,
                                           .height = 201,
                                           .font = {"MS Sans Serif", 8},
                                           .controls = kRemindertextsRows,
                                           .fields = kRemindertextsTies};

std::string trimmedEnd(const rt::Value& value) {
    return value.isString() ? rt::trim(value.asString()) : std::string();
}

// What a box of the dialog stores: its text without the blanks around it.
std::string remindertextTyped(const gui::Control& box) {
    return rt::trim(box.text());
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGMAHNTEXTE_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGMAHNTEXTE, DLGMAHNTEXTE_VO, {"PSHOK", &DLGMAHNTEXTE::PSHOK},
                     {"PSHABBRECHEN", &DLGMAHNTEXTE::PSHABBRECHEN})

DLGMAHNTEXTE_VO::DLGMAHNTEXTE_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    fw::registerTitleBarClasses();
    gui::buildForm(*this, kRemindertextsForm);
    setResizable(false);
}

DLGMAHNTEXTE::DLGMAHNTEXTE(gui::Window* owner, dbf::DbServer& texts, Mode mode)
    : DLGMAHNTEXTE_VO(owner), mode_(mode), texts_(&texts) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT",
                    mode_ == Mode::NEU ? "Neuer Erinnerungstext" : "Erinnerungstext bearbeiten");
    MAHNTEXTEINLESEN();
}

DLGMAHNTEXTE::~DLGMAHNTEXTE() {
    DESTRUCT();
}

void DLGMAHNTEXTE::MAHNTEXTEINLESEN() {
    const bool editing = mode_ == Mode::BEARBEITEN && texts_ != nullptr && !texts_->eof();
    control("SLEBEZEICHNUNG")->setText(editing ? trimmedEnd(texts_->fieldGet("Bezeich")) : "");
    control("MLEMAHNTEXT")->setText(editing ? trimmedEnd(texts_->fieldGet("Mahntext")) : "");
}

bool DLGMAHNTEXTE::MAHNTEXTSPEICHERN() {
    if (texts_ == nullptr) return false;
    const QuietTableErrors quiet;
    const bool editing = mode_ == Mode::BEARBEITEN && !texts_->eof();
    // A text the table cannot hold is said before anything is appended.
    if (!gui::acceptTiedTexts(*this, *texts_, {}, remindertextTyped)) return false;
    const std::uint32_t record = editing ? texts_->recNo() : 0;
    if (!editing) {
        texts_->setOrder(1);
        texts_->goBottom();
        // The text goes into the table with its values in one step, or not at all.
        if (!texts_->appendOnWrite()) {
            lockRefused_ = quiet.lockRefused();
            return false;
        }
    }
    // A box left as shown is not written: what another workstation saved in it meanwhile stays.
    const auto changed = [&](const gui::FieldTie& tie) {
        return !editing ||
               remindertextTyped(*control(tie.control)) != trimmedEnd(texts_->fieldGet(tie.field));
    };
    bool ok = gui::putTiedTexts(*this, *texts_, changed, remindertextTyped);
    if (ok) ANWENDERINFO(*texts_, editing ? "AEND" : "NEU");
    // Written now, so that the text is safe even when the caller forgets to commit.
    ok = ok && texts_->commit();
    if (ok) tellChangedElsewhere();
    if (!ok) {
        lockRefused_ = quiet.lockRefused();
        // Nothing of a new text is in the table; a changed one is shown as the table has it.
        texts_->discardChanges();
        if (editing) texts_->goTo(record);
    }
    return ok;
}

void DLGMAHNTEXTE::tellChangedElsewhere() {
    std::vector<dbf::WriteConflict> lost = texts_->takeWriteConflicts();
    // Both wrote their user into the change stamp: no input of the clerk's.
    std::erase_if(lost, [](const dbf::WriteConflict& c) {
        const std::string field = rt::upper(c.field);
        return field != "BEZEICH" && field != "MAHNTEXT";
    });
    const auto label = [](std::string_view field) {
        return rt::upper(field) == "BEZEICH" ? std::string("Bezeichnung")
                                             : std::string("Erinnerungstext");
    };
    fw::reportChangedElsewhere(this, "Hinweis", "Der Erinnerungstext", fw::lostInputs(lost, label));
}

bool DLGMAHNTEXTE::TEXTSPEICHERN() {
    return MAHNTEXTSPEICHERN();
}

void DLGMAHNTEXTE::PSHOK() {
    if (rt::trim(control("SLEBEZEICHNUNG")->text()).empty()) {
        gui::infoBox(this, "Hinweis", "Die Bezeichnung darf nicht leer sein!");
        control("SLEBEZEICHNUNG")->setFocus();
        return;
    }
    // A text wider than its field is refused before anything is written, and stays for
    // correcting.
    if (texts_ != nullptr && !gui::acceptTiedTexts(*this, *texts_, {}, remindertextTyped)) return;
    if (!TEXTSPEICHERN()) {
        // The dialog stays with what was typed, for another "&OK".
        gui::infoBox(this, "Hinweis",
                     masterTableWriteRefusal(
                         "ProvMtxt.dbf", texts_ != nullptr ? tableFolder(*texts_) : std::string(),
                         lockRefused_));
        return;
    }
    DESTRUCT();
    endDialog(1);
}

void DLGMAHNTEXTE::PSHABBRECHEN() {
    DESTRUCT();
    endDialog(2);
}

void DLGMAHNTEXTE::DESTRUCT() {
    texts_ = nullptr;
}

}  // namespace prov
