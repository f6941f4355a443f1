// The dialog that lists, adds, changes and deletes the entries of the one-field lookup tables.
#include "framework/dlgdatentabelle.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include "framework/editclasses.h"
#include "framework/gridbrush.h"
#include "framework/mltitel.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/colorcondition.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/groupbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

using gui::ControlKind;

constexpr gui::FontSpec kDlgdatentabelleBold{"MS Sans Serif", 8, true};

constexpr gui::ControlRow kDlgdatentabelleRows[] = {
    {.id = 100,
     .kind = ControlKind::CustomControl,
     .name = "CCTABELLENPFLEGE",
     .x = 4,
     .y = 4,
     .width = 262,
     .height = 15,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = ControlKind::GroupBox,
     .name = "GRPVORHANDENE",
     .text = "vorhandene ...",
     .x = 4,
     .y = 24,
     .width = 203,
     .height = 94,
     .font = &kDlgdatentabelleBold},
    {.id = 102,
     .kind = ControlKind::CustomControl,
     .name = "BBROWSERTABELLE",
     .x = 8,
     .y = 34,
     .width = 196,
     .height = 79,
     .className = "bBrowser"},
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "TXTEINGABE",
     .text = "...",
     .x = 4,
     .y = 122,
     .width = 53,
     .height = 12},
    {.id = 104,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEEINGABE",
     .x = 58,
     .y = 121,
     .width = 150,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 105,
     .kind = ControlKind::PushButton,
     .name = "PSHNEU",
     .text = "&Neu",
     .x = 212,
     .y = 28,
     .width = 53,
     .height = 12},
    {.id = 106,
     .kind = ControlKind::PushButton,
     .name = "PSHBEARBEITEN",
     .text = "&Bearbeiten",
     .x = 212,
     .y = 43,
     .width = 53,
     .height = 12},
    {.id = 107,
     .kind = ControlKind::PushButton,
     .name = "PSHLOESCHEN",
     .text = "&Löschen",
     .x = 212,
     .y = 74,
     .width = 53,
     .height = 12},
    {.id = 108,
     .kind = ControlKind::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 212,
     .y = 107,
     .width = 53,
     .height = 12},
    {.id = 109,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 212,
     .y = 122,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
};

// The form's size is not given; this one holds the controls with the margin they keep at the
// left and top.
constexpr gui::FormSpec kDlgdatentabelleForm{.name = "dlgDatenTabelle_vo",
                                             .caption = "Tabellenpflege der Auswahldaten",
                                             .width = 270,
                                             .height = 138,
                                             .font = {"MS Sans Serif", 8},
                                             .controls = kDlgdatentabelleRows};

using LookupTable = DLGDATENTABELLE::LookupTable;

constexpr LookupTable kTables[] = {
    {"TITEL", "TabTitel.DBF", false, "vorhandene Titel", "Titel:", "Tabelle: 'Akademische Titel'",
     "TITELREFRESH"},
    {"URSPRUNG", "TabUrsp.DBF", false, "vorhandener Ursprung", "Ursprung:", "Tabelle: 'Ursprung'",
     "URSPRUNGREFRESH"},
    {"KFZMARKE", "TabHerst.DBF", false, "vorhandene KFZ-Hersteller",
     "Hersteller:", "Tabelle: 'KFZ-Hersteller'", "HERSTELLERREFRESH"},
    {"RFORM", "TabRForm.DBF", false, "vorhandene Rechtsformen",
     "Rechtsform:", "Tabelle: 'Rechtsformen'", "RECHTSFORMREFRESH"},
    {"VART", "TabVArt.DBF", false, "vorhandene Vertragsarten",
     "Vertragsart:", "Tabelle: 'Vertragsarten'", "VARTREFRESH"},
    {"FUNKTION", "TabFunk.DBF", false, "vorhandene Funktionen",
     "Funktion:", "Tabelle: 'Funktionen'", "FUNKTIONREFRESH"},
    {"DECK", "TabDeck.DBF", false, "vorhandene Deckungssummen",
     "Deckung:", "Tabelle: 'Deckungssumme'", "DECKREFRESH"},
    {"SB", "TabSB.DBF", false, "vorhandene SB", "SB:", "Tabelle: 'SB'", "SBREFRESH"},
    {"KFZ", "TabKFZ.DBF", false, "vorhandene Deckungssummen",
     "Deckung:", "Tabelle: 'Deckungssumme'", "KFZREFRESH"},
    {"WKZ", "TabWKZ.DBF", false, "vorhandene WKZ", "WKZ:", "Tabelle: 'WKZ'", "WKZREFRESH"},
    {"MAILANREDE", "TabAnred.DBF", true, "vorhandene Mailanreden",
     "Anrede:", "Tabelle: 'Mailanrede'", "ANREDEREFRESH"},
    {"MAILGRUSS", "TabGruss.DBF", true, "vorhandene Grussformeln",
     "Gruss:", "Tabelle: 'Grussformel'", "GRUSSREFRESH"},
};

constexpr const char* kField = "TABINHALT";
// Rows at even positions of the index order.
constexpr const char* kDlgdatentabelleEvenRows = "Server:OrderKeyNo%2=0";

// The index file beside a table file: the same name with ".NTX".
std::string indexOf(const std::string& tablePath) {
    const std::size_t dot = tablePath.rfind('.');
    return (dot == std::string::npos ? tablePath : tablePath.substr(0, dot)) + ".NTX";
}

}  // namespace

// --- DLGDATENTABELLE_VO -----------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGDATENTABELLE_VO, gui::DialogWindow)

const gui::FormSpec& DLGDATENTABELLE_VO::form() {
    return kDlgdatentabelleForm;
}

DLGDATENTABELLE_VO::DLGDATENTABELLE_VO(gui::Window* owner) : gui::DialogWindow(owner, false) {
    registerEditClasses();
    registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, kDlgdatentabelleForm);
    ccTabellenpflege_ = control<MLTITEL>("CCTABELLENPFLEGE");
    grpVorhandene_ = control<gui::GroupBox>("GRPVORHANDENE");
    bBrowserTabelle_ = control<grid::Browser>("BBROWSERTABELLE");
    txtEingabe_ = control<gui::FixedText>("TXTEINGABE");
    sleEingabe_ = control<gui::SingleLineEdit>("SLEEINGABE");
    const QPixmap icon = gui::bitmap("ATARVIK");
    if (!icon.isNull()) frameWidget()->setWindowIcon(QIcon(icon));
}

DLGDATENTABELLE_VO::~DLGDATENTABELLE_VO() = default;

// --- DLGDATENTABELLE --------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGDATENTABELLE, DLGDATENTABELLE_VO, {"PSHNEU", &DLGDATENTABELLE::PSHNEU},
                     {"PSHBEARBEITEN", &DLGDATENTABELLE::PSHBEARBEITEN},
                     {"PSHLOESCHEN", &DLGDATENTABELLE::PSHLOESCHEN},
                     {"PSHABBRECHEN", &DLGDATENTABELLE::PSHABBRECHEN},
                     {"PSHOK", &DLGDATENTABELLE::PSHOK})

std::span<const LookupTable> DLGDATENTABELLE::lookupTables() {
    return kTables;
}

const LookupTable* DLGDATENTABELLE::lookupTable(std::string_view key) {
    const std::string k = rt::upper(key);
    for (const LookupTable& t : kTables)
        if (k == t.key) return &t;
    return nullptr;
}

DLGDATENTABELLE::DLGDATENTABELLE(gui::Window* owner, std::string_view key,
                                 const TableFolders& folders)
    : DLGDATENTABELLE_VO(owner), cTabelle_(key) {
    oBrowser_ = bBrowserTabelle_;
    if (const LookupTable* t = lookupTable(key)) {
        const std::string path =
            t->mailFolder ? folders.inMail(t->file) : folders.inProgram(t->file);
        // A table that was never made (the mail folder's, while the mail is not set up) opens
        // the dialog without a table instead of an error.
        oTabServer_ = std::make_unique<dbf::DbServer>();
        if (os::fileExists(path) && oTabServer_->open(path))
            oTabServer_->setIndex(indexOf(path));
        else
            oTabServer_.reset();
        grpVorhandene_->setText(t->groupText);
        txtEingabe_->setText(t->labelText);
        ccTabellenpflege_->TITEL(t->title);
    }
    ccTabellenpflege_->REFRESH();

    if (oTabServer_) {
        oBrowser_->Use(oTabServer_.get(), {kField});
        // Typing stops at the width of the entries, so that the user sees where one ends.
        gui::limitToField(*sleEingabe_, *oTabServer_, kField);
    } else {
        // Without a table nothing can be added, changed or deleted.
        for (const char* name : {"PSHNEU", "PSHBEARBEITEN", "PSHLOESCHEN"})
            control(name)->disable();
    }
    oBrowser_->CurrentMode(49);
    oBrowser_->RowHeight(20);
    oBrowser_->ColorCondition().Add(grid::ColorCondition(
        kDlgdatentabelleEvenRows, oTabServer_.get(), std::nullopt, gridBrush()));
    if (grid::Column* column = oBrowser_->GetColumn(kField)) {
        column->Width(285);
        column->Caption("Bezeichnung");
    }
    oBrowser_->Recalculate();
    oBrowser_->Refresh();
    sleEingabe_->disable();
}

DLGDATENTABELLE::~DLGDATENTABELLE() {
    // The grid (a control, deleted with the window after this) lets go of the table first.
    if (bBrowserTabelle_ != nullptr) bBrowserTabelle_->Use(static_cast<dbf::DbServer*>(nullptr));
}

bool DLGDATENTABELLE::currentEntry(std::string& text) const {
    dbf::DbServer* s = oTabServer_.get();
    if (s == nullptr || !s->used() || s->eof() || s->deleted()) return false;
    text = rt::alltrim(s->fieldGet(kField).asString());
    return true;
}

void DLGDATENTABELLE::PSHNEU() {
    if (!oTabServer_) return;
    lNeu_ = 1;
    sleEingabe_->enable();
    sleEingabe_->setFocus();
}

void DLGDATENTABELLE::PSHBEARBEITEN() {
    std::string text;
    if (!currentEntry(text)) return;
    lBearbeiten_ = 1;
    sleEingabe_->enable();
    sleEingabe_->setText(text);
    sleEingabe_->setFocus();
}

void DLGDATENTABELLE::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    PSHBEARBEITEN();
}

void DLGDATENTABELLE::PSHLOESCHEN() {
    std::string text;
    if (!currentEntry(text)) return;
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = "Löschen";
    question.text = "Möchten Sie den Eintrag '" + text + "' löschen?";
    question.buttons = gui::BoxButtons::YesNo;
    question.defaultButton = gui::BoxAnswer::No;
    if (gui::modalDriver().messageBox(this, question) != gui::BoxAnswer::Yes) return;
    dbf::DbServer& s = *oTabServer_;
    if (s.deleteRecord() && s.commit()) {
        s.unlock();
        // The deleted entry is hidden from now on: stand on a visible one, so that the next
        // change or deletion concerns an entry the user sees.
        s.skip(1);
        if (s.eof()) s.goBottom();
    }
    oBrowser_->Refresh();
}

void DLGDATENTABELLE::PSHABBRECHEN() {
    endDialog(0);
}

void DLGDATENTABELLE::PSHOK() {
    if (lNeu_ == 1 || lBearbeiten_ == 1) {
        const std::string text = rt::alltrim(sleEingabe_->text());
        if (text.empty() || !oTabServer_) return;
        dbf::DbServer& s = *oTabServer_;
        // A text the entry cannot hold as it is (too long, or a character no table holds) is
        // refused in words before anything is appended: the user corrects it in the field and
        // the table gains no row.
        if (!gui::acceptControlText(*sleEingabe_, s, kField, text)) return;
        bool ok = true;
        if (lNeu_ == 1) {
            s.goBottom();
            // The new entry goes into the table with its text in one step, or not at all.
            ok = s.appendOnWrite();
        }
        ok = ok && s.fieldPut(kField, rt::Value(text)) && s.commit();
        if (!ok) s.discardChanges();
        s.unlock();
        oBrowser_->Refresh();
        // A save that failed (another user holds the table or the entry; the error handler has
        // said so) keeps the text and the mode: OK tries again.
        if (!ok) return;
        sleEingabe_->setText("");
        sleEingabe_->disable();
        lNeu_ = 0;
        lBearbeiten_ = 0;
        return;
    }
    if (const LookupTable* t = lookupTable(cTabelle_); t != nullptr && owner() != nullptr) {
        gui::Window& o = *owner();
        if (const gui::CommandTable::Handler* refresh = o.commands().find(t->refresh))
            (*refresh)(o);
    }
    endDialog(1);
}

void DLGDATENTABELLE::destroy() {
    if (!isDestroyed()) {
        if (oBrowser_ != nullptr) oBrowser_->Use(static_cast<dbf::DbServer*>(nullptr));
        if (oTabServer_) oTabServer_->close();
        oBrowser_ = nullptr;
    }
    DLGDATENTABELLE_VO::destroy();
}

}  // namespace fw
