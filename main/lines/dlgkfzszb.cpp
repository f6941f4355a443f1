// The accessory dialog: the master list of accessory kinds, and one accessory put into a contract.
#include "main/lines/dlgkfzszb.h"

#include "framework/changedelsewhere.h"
#include "framework/editclasses.h"
#include "framework/slenumeric.h"
#include "main/lines/linepage.h"
#include "main/lines/motorforms.h"
#include "main/shell/iconclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/control.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/groupbox.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/unreadablefield.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace lines {

namespace {

// The list shows the kinds trimmed; PSHLOESCHENSZBTAB pads its search key back to this width.
constexpr long kDlgkfzszbKindWidth = 50;
// Shown by selectedKind, and so shared by taking a kind, changing one and deleting one.
constexpr const char* kPickFirst = "Bitte klicken Sie zuerst ein Sonderzubehör an!";

// In accessory-change mode only the value can change; it is written only when the clerk
// changed it.
constexpr FieldBinding kDlgkfzszbValue[] = {{"SLESZBWERT", "SZBWERT", Bind::Number, 9, 2}};
// Names the field for the clerk when read_.save reports on the value.
constexpr fw::FieldLabel kDlgkfzszbLabels[] = {{"SZBWERT", "Wert"}};

// The controls a master mode switches off.
constexpr const char* kMasterControls[] = {
    "GRPSZB",       "LVSZBTAB",         "PSHBEARBEITENSZBTAB", "PSHLOESCHENSZBTAB",
    "PSHNEUSZBTAB", "PSHAUSWAHLSZBTAB", "TXTWERTSZB",          "SLESZBWERT"};

}  // namespace

TARVIK_COMMAND_TABLE(DLGKFZSZB_VO, gui::DialogWindow)

DLGKFZSZB_VO::DLGKFZSZB_VO(gui::Window* owner) : gui::DialogWindow(owner, false) {
    // Done before buildForm creates the controls, since the constructor later fetches SLESZBWERT
    // as an fw::SLENUMERIC.
    fw::registerEditClasses();
    gui::buildForm(*this, form());
    ATARVIK().applyTo(*this);
}

const gui::FormSpec& DLGKFZSZB_VO::form() {
    return accessoryDialogForm();
}

// The commands are found by these names, so a button renamed in the form needs its entry here
// renamed as well.
TARVIK_COMMAND_TABLE(DLGKFZSZB, DLGKFZSZB_VO, {"AENDERUNG", &DLGKFZSZB::AENDERUNG},
                     {"REFRESH", &DLGKFZSZB::REFRESH}, {"PSHNEUSZBTAB", &DLGKFZSZB::PSHNEUSZBTAB},
                     {"PSHBEARBEITENSZBTAB", &DLGKFZSZB::PSHBEARBEITENSZBTAB},
                     {"PSHLOESCHENSZBTAB", &DLGKFZSZB::PSHLOESCHENSZBTAB},
                     {"PSHAUSWAHLSZBTAB", &DLGKFZSZB::PSHAUSWAHLSZBTAB},
                     {"PSHOK", &DLGKFZSZB::PSHOK}, {"PSHABBRUCH", &DLGKFZSZB::PSHABBRUCH})

DLGKFZSZB::DLGKFZSZB(gui::Window* owner, dbf::DbServer& accessories, double contractNumber,
                     std::uint32_t record, bool edit, const fw::TableFolders& folders)
    : DLGKFZSZB_VO(owner),
      PositionEditor(accessories),
      master_(std::make_unique<dbf::DbServer>()),
      contractNumber_(contractNumber),
      record_(record),
      edit_(edit) {
    // The master list is the dialog's own server, opened here and closed in destroy(). If it does
    // not open, the list stays empty and the code that reads or writes it is skipped by asking
    // used() first; a kind can still be typed and taken over.
    if (master_->open(folders.inProgram("SZBTAB.dbf"))) {
        master_->setIndex(folders.inProgram("SZBTAB.ntx"));
        gui::tieToFields(*this, *master_);
    }
    // SLESZBART is written to the master list or to the contract's accessories, depending on the
    // mode, so the form is tied to both servers. Each later accept or put names the server it
    // means.
    gui::tieToFields(*this, accessories);
    BUILDLISTVIEWCOLUMNS();
    BUILDLISTVIEWITEMS();
    auto* value = control<fw::SLENUMERIC>("SLESZBWERT");
    // Length and decimals match the 9 and 2 of the SZBWERT binding; change both together.
    value->SETLEN(9, 2);
    value->VALUE(0);
    if (edit_) {
        // Record 0 (no row found) leaves the server at its end, whose fields read empty.
        if (record_ == 0 || !accessories.goTo(record_)) {
            accessories.goBottom();
            accessories.skip(1);
        }
        // Comes after the zero above, so that the stored value replaces it.
        AENDERUNG();
    }
}

DLGKFZSZB::~DLGKFZSZB() = default;

// Only the master list is closed. The accessory server was passed in by the caller and stays open.
void DLGKFZSZB::destroy() {
    DLGKFZSZB_VO::destroy();
    if (master_) master_->close();
}

// Switches to changing one accessory: shows the row the server stands on and leaves only the value
// open to editing. The constructor positions the server first. When positions() gives no server,
// nothing is loaded but the controls are still switched off.
void DLGKFZSZB::AENDERUNG() {
    mode_ = Mode::AccessoryChange;
    if (dbf::DbServer* accessories = positions()) {
        control("SLESZBART")->setText(rt::trim(accessories->fieldGet("SZBART").asString()));
        const auto unreadable = showRow(*this, kDlgkfzszbValue, accessories);
        // Keeps the value as read, so that takeOver can tell the clerk's change from one saved
        // elsewhere.
        read_.remember(*this, kDlgkfzszbValue, accessories);
        unreadableTold_.tell(*this, *accessories, unreadable);
    }
    for (const char* name : {"GRPSZB", "LVSZBTAB", "PSHBEARBEITENSZBTAB", "PSHLOESCHENSZBTAB",
                             "PSHNEUSZBTAB", "PSHAUSWAHLSZBTAB", "SLESZBART"})
        control(name)->disable();
    control("SLESZBWERT")->setFocus();
}

void DLGKFZSZB::BUILDLISTVIEWCOLUMNS() {
    auto* list = control<gui::ListView>("LVSZBTAB");
    list->clearColumns();
    list->setGridLines(true);
    list->addColumn("Art Sonderzubehör", 230);
}

// Appends one row for each master record and does not clear the list first; REFRESH does that. The
// loop leaves the server at its end, so deleting has to seek its record again.
void DLGKFZSZB::BUILDLISTVIEWITEMS() {
    auto* list = control<gui::ListView>("LVSZBTAB");
    if (!master_->used()) return;
    for (master_->goTop(); !master_->eof(); master_->skip(1))
        list->addRow({rt::trim(master_->fieldGet("SZBTABART").asString())});
}

void DLGKFZSZB::DELETELISTVIEWITEMS() {
    control<gui::ListView>("LVSZBTAB")->clear();
}

void DLGKFZSZB::REFRESH() {
    DELETELISTVIEWITEMS();
    BUILDLISTVIEWITEMS();
}

// Gives the trimmed text of the selected row. Without a selection it tells the clerk, returns
// false and leaves kind untouched, so callers simply stop.
bool DLGKFZSZB::selectedKind(std::string& kind) {
    const auto* list = control<gui::ListView>("LVSZBTAB");
    const int row = list->selectedRow();
    if (row < 0) {
        gui::infoBox(this, "QUENDOR", kPickFirst);
        return false;
    }
    kind = rt::trim(list->rowText(row, 0));
    return true;
}

// Only copies the kind into the edit and moves on to the value; nothing is written until PSHOK.
void DLGKFZSZB::PSHAUSWAHLSZBTAB() {
    std::string kind;
    if (!selectedKind(kind)) return;
    control("SLESZBART")->setText(kind);
    control("SLESZBWERT")->setFocus();
}

// SLESZBART, PSHOK and PSHABBRUCH are not in the list, so the clerk can still type a kind and save
// or cancel while the rest is off.
void DLGKFZSZB::setMasterControls(bool enabled) {
    for (const char* name : kMasterControls) control(name)->setEnabled(enabled);
}

// Shared start of both master modes: the same edit and button now serve the master list, which the
// changed texts show. backToTakeOver undoes all of it.
void DLGKFZSZB::enterMasterMode(Mode mode) {
    mode_ = mode;
    setMasterControls(false);
    control("GRPARTSZB")->setText("Zur Übernahme in Stammdaten");
    control("PSHOK")->setText("&Speichern");
    control("SLESZBART")->setFocus();
}

void DLGKFZSZB::PSHNEUSZBTAB() {
    enterMasterMode(Mode::NewEntry);
    REFRESH();
}

void DLGKFZSZB::PSHBEARBEITENSZBTAB() {
    std::string kind;
    if (!selectedKind(kind)) return;
    masterKey_ = kind;
    enterMasterMode(Mode::EntryChange);
    control("SLESZBART")->setText(masterKey_);
}

void DLGKFZSZB::PSHLOESCHENSZBTAB() {
    std::string kind;
    if (!selectedKind(kind)) return;
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = "Löschen";
    question.text = "Möchten Sie das Sonderzubehör \r\n" + kind + "\r\nwirklich löschen?";
    question.buttons = gui::BoxButtons::YesNo;
    // No is the default, so confirming the box without choosing deletes nothing.
    question.defaultButton = gui::BoxAnswer::No;
    if (gui::modalDriver().messageBox(this, question) != gui::BoxAnswer::Yes) return;
    // The row text was trimmed, so the key is padded to the full 50 characters: a kind of 5
    // letters is sought with 45 blanks after it.
    if (master_->used() && master_->seek(rt::Value(rt::padR(kind, kDlgkfzszbKindWidth)))) {
        master_->deleteRecord();
        master_->commit();
    }
    REFRESH();
}

// Restores the state in which the dialog takes accessories over, after a save as well as after a
// cancel. The list is read again so that it shows the master as it now stands.
void DLGKFZSZB::backToTakeOver() {
    mode_ = Mode::TakeOver;
    setMasterControls(true);
    control("GRPARTSZB")->setText("Zur Übernahme in Vertrag");
    control("PSHOK")->setText("Übe&rnehmen");
    control("SLESZBART")->setText("");
    REFRESH();
}

void DLGKFZSZB::PSHOK() {
    const std::string kind = control("SLESZBART")->text();
    // A kind the list cannot hold is said before anything is written; the clerk stays in the
    // edit to correct it.
    const bool master = mode_ == Mode::EntryChange || mode_ == Mode::NewEntry;
    if (master && master_->used() && !gui::acceptTiedText(*this, *master_, "SLESZBART", kind))
        return;
    // The master modes return to taking over and keep the dialog open; the other two go to
    // takeOver, which closes it only when it gets through.
    switch (mode_) {
        case Mode::EntryChange:
            if (master_->used() && master_->seek(rt::Value(masterKey_))) {
                gui::putTiedText(*this, *master_, "SLESZBART", kind);
                master_->commit();
            }
            backToTakeOver();
            return;
        case Mode::NewEntry:
            // No blank kind joins the list.
            if (master_->used() && !rt::isBlank(kind) && master_->appendOnWrite()) {
                // A refused text or a failed commit drops the appended record, so no half-filled
                // kind remains.
                if (!gui::putTiedText(*this, *master_, "SLESZBART", kind) || !master_->commit())
                    master_->discardChanges();
            }
            backToTakeOver();
            return;
        case Mode::TakeOver:
        case Mode::AccessoryChange:
            takeOver();
            return;
    }
}

// Checks value first, then kind, then the server; each failure returns with the dialog still open,
// so the clerk's entries are kept.
void DLGKFZSZB::takeOver() {
    auto* value = control<fw::SLENUMERIC>("SLESZBWERT");
    // A value that could not be read and was left as it is stays as stored.
    if (value->VALUE() <= 0 && !gui::showsUnreadable(*value)) {
        gui::infoBox(this, "QUENDOR",
                     "Ein Sonderzubehör kann nicht ohne Wert\r\nin einen Vertrag übernommen "
                     "werden!");
        value->setFocus();
        return;
    }
    const std::string kind = control("SLESZBART")->text();
    if (rt::isBlank(kind)) {
        gui::infoBox(this, "QUENDOR",
                     "Bitte wählen Sie vorher ein Sonderzubehör für\r\ndie Übernahme in einen "
                     "Vertrag aus oder beenden\r\nSie die Sonderzubehör-Auswahl durch drücken "
                     "des\r\nButtons 'Abbrechen'!");
        control("SLESZBART")->setFocus();
        return;
    }
    // Nothing is written once the page has taken its server back.
    dbf::DbServer* accessories = positions();
    if (accessories == nullptr) return;
    if (mode_ == Mode::AccessoryChange) {
        // The row read again: the value goes in only when the clerk changed it, and not over
        // a value another workstation saved meanwhile (the clerk is told). The kind stays.
        if (record_ == 0 || !accessories->goTo(record_) || accessories->eof()) return;
        // Saves by comparison with what AENDERUNG remembered: if 100 was shown and still stands in
        // the edit, the clerk changed nothing and nothing is written.
        read_.save(*this, kDlgkfzszbValue, *accessories, "Sonderzubehör", "Das Sonderzubehör",
                   kDlgkfzszbLabels);
        refreshPage(owner());
        endDialog(1);
        return;
    }
    // Checked before the append, so a kind the table cannot hold never starts a record.
    if (!gui::acceptTiedText(*this, *accessories, "SLESZBART", kind)) return;
    // The accessory goes into the table with its values in one step, or not at all.
    if (!accessories->appendOnWrite()) return;
    // V_NR assigns the new row to the contract. The chain stops at the first put that fails, and
    // the commit below is then not tried.
    const bool put = accessories->fieldPut("V_NR", rt::Value(contractNumber_)) &&
                     gui::putTiedText(*this, *accessories, "SLESZBART", kind) &&
                     accessories->fieldPut("SZBWERT", rt::Value(value->VALUE()));
    if (!put || !accessories->commit()) {
        accessories->discardChanges();
        return;
    }
    // The page is refreshed while the dialog still exists; the result 1 marks a completed
    // take-over, 0 a cancel.
    refreshPage(owner());
    endDialog(1);
}

// Works in two steps: in a master mode it only drops the entry and returns to taking over, and a
// further press closes the dialog.
void DLGKFZSZB::PSHABBRUCH() {
    if (mode_ == Mode::NewEntry || mode_ == Mode::EntryChange) {
        backToTakeOver();
        return;
    }
    endDialog(0);
}

// A double click does the same as PSHAUSWAHLSZBTAB: it fills in the kind, but the clerk still has
// to enter a value and confirm.
void DLGKFZSZB::LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) {
    PSHAUSWAHLSZBTAB();
    DLGKFZSZB_VO::LISTVIEWMOUSEBUTTONDOUBLECLICK(event);
}

}  // namespace lines
