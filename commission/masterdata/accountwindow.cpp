// The bank accounts window with its rights and locks, and the dialog that edits one account.

#include "commission/masterdata/accountwindow.h"

#include <utility>

#include "commission/masterdata/accountrules.h"
#include "commission/masterdata/gridsetup.h"
#include "commission/masterdata/mastertables.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/tableerrors.h"
#include "framework/mltitel.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/column.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/form.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/statusbar.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

using K = gui::ControlKind;

// The button names double as command names in the table of DTASTAMMKONTO, and control() finds the
// rows by the same strings, so a row renamed here must be renamed there too.
constexpr gui::ControlRow kListRows[] = {
    {.id = 100,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Schliessen",
     .x = 355,
     .y = 198,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
    {.id = 101,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 1,
     .y = 1,
     .width = 408,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
    {.id = 102,
     .kind = K::GroupBox,
     .name = "GROUPBOX1",
     .x = 1,
     .y = 23,
     .width = 407,
     .height = 170},
    {.id = 103,
     .kind = K::CustomControl,
     .name = "BBKONTEN",
     .x = 5,
     .y = 31,
     .width = 342,
     .height = 158,
     .className = "bBrowser"},
    {.id = 104,
     .kind = K::PushButton,
     .name = "PSHKONTONEU",
     .text = "&Neu",
     .x = 351,
     .y = 32,
     .width = 53,
     .height = 12},
    {.id = 105,
     .kind = K::PushButton,
     .name = "PSHKONTOBEARBEITEN",
     .text = "&Bearbeiten",
     .x = 351,
     .y = 51,
     .width = 53,
     .height = 12},
    {.id = 106,
     .kind = K::PushButton,
     .name = "PSHKONTOLOESCHEN",
     .text = "&Löschen",
     .x = 351,
     .y = 88,
     .width = 53,
     .height = 12},
};

// The size has to enclose the rows: the title bar ends at 1 + 408 = 409 of 412 across, the closing
// button at 198 + 12 = 210 of 214 down.
constexpr gui::FormSpec kListForm{.name = "DTASTAMMKONTO_VO",
                                  .caption = "Stammdaten [Konten]",
                                  .width = 412,
                                  .height = 214,
                                  .font = {"MS Sans Serif", 8},
                                  .controls = kListRows};

// All labels start at x 4 and must end before the edits at x 78: the default width ends at 4 + 53
// = 57, the widest label in use at 4 + 73 = 77.
constexpr gui::ControlRow label(int id, const char* name, const char* text, int y, int width = 53) {
    return {.id = id,
            .kind = K::FixedText,
            .name = name,
            .text = text,
            .x = 4,
            .y = y,
            .width = width,
            .height = 12};
}

// The edits share x 78; the widest, 173, ends at 251, inside the group box that ends at 253.
// maxLength differs from edit to edit, such as 8 for the bank code and 15 for the account number.
constexpr gui::ControlRow edit(int id, const char* name, int y, int width, int maxLength) {
    return {.id = id,
            .kind = K::SingleLineEdit,
            .name = name,
            .x = 78,
            .y = y,
            .width = width,
            .height = 12,
            .maxLength = maxLength,
            .className = "SLESTANDARD"};
}

// The names of the edits and of the check box are used again in kAccountDialogTies and by the
// loading and saving methods, which work on the found control directly. A name changed here alone
// breaks them.
constexpr gui::ControlRow kDialogRows[] = {
    {.id = 100,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 199,
     .y = 134,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
    {.id = 101,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 1,
     .y = 1,
     .width = 252,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
    {.id = 102,
     .kind = K::GroupBox,
     .name = "GROUPBOX1",
     .x = 1,
     .y = 23,
     .width = 252,
     .height = 105},
    label(103, "TXTKONTOBEZEICHNUNG", "Kontobezeichnung:", 33, 73),
    label(104, "TXTINSTITUT", "Kreditinstitut:", 49),
    {.id = 105,
     .kind = K::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 140,
     .y = 134,
     .width = 53,
     .height = 12},
    label(106, "TXTORT", "Ort:", 62),
    label(107, "TXTBLZ", "Bankleitzahl:", 77),
    label(108, "TXTKONTONR", "Konto-Nr.:", 92),
    {.id = 109,
     .kind = K::CheckBox,
     .name = "CHKHAUPTKONTO",
     .text = "Das Konto soll als Hauptkonto geführt werden",
     .x = 78,
     .y = 111,
     .width = 172,
     .height = 11},
    edit(110, "SLEBEZEICHNUNG", 32, 173, 30),
    edit(111, "SLEINSTITUT", 48, 173, 30),
    edit(112, "SLEORT", 63, 173, 30),
    edit(113, "SLEBLZ", 78, 76, 8),
    edit(114, "SLEKONTONR", 94, 76, 15),
};

// What the dialog stores into the account as typed.
constexpr gui::FieldTie kAccountDialogTies[] = {
    {"SLEBEZEICHNUNG", "ProvKto.dbf", "Bezeich"},
    {"SLEINSTITUT", "ProvKto.dbf", "Institut"},
    {"SLEORT", "ProvKto.dbf", "Ort"},
    {"SLEBLZ", "ProvKto.dbf", "KontoBLZ"},
    {"SLEKONTONR", "ProvKto.dbf", "KontoNr"},
};

// The ties cover the five texts that PSHOK checks before saving. The check box has none, since its
// mark is stored as a logic value and not as typed text.
constexpr gui::FormSpec kDialogForm{.name = "DLGSTAMMKONTO_VO",
                                    .caption = "Stammdaten [Konten]",
                                    .width = 254,
                                    .height = 149,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = kDialogRows,
                                    .fields = kAccountDialogTies};

// The entries are opened in this order from left to right. Bank and town are not among them
// because that column is an expression over two fields; KONTENANZEIGEN adds it last.
constexpr GridColumnEntry kAccountwindowColumns[] = {
    {"HauptKonto", "Hauptkonto", 80, grid::ColumnAlignment::Auto},
    {"Bezeich", "Bezeichnung", 110, grid::ColumnAlignment::Auto},
    {"KontoNr", "Kontonummer", 100, grid::ColumnAlignment::Auto},
    {"KontoBLZ", "BLZ", 100, grid::ColumnAlignment::Auto},
};

// A value that is not a date is replaced by a default rt::Date, so asDate() is called on real
// dates only.
std::string dateText(const rt::Value& value) {
    return rt::dtoc(value.isDate() ? value.asDate() : rt::Date());
}

}  // namespace

// --- the list ------------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTASTAMMKONTO_VO, fwc::DTAWINDOW)
TARVIK_COMMAND_TABLE(DTASTAMMKONTO, DTASTAMMKONTO_VO, {"PSHOK", &DTASTAMMKONTO::PSHOK},
                     {"PSHABBRECHEN", &DTASTAMMKONTO::PSHABBRECHEN},
                     {"PSHKONTONEU", &DTASTAMMKONTO::PSHKONTONEU},
                     {"PSHKONTOBEARBEITEN", &DTASTAMMKONTO::PSHKONTOBEARBEITEN},
                     {"PSHKONTOLOESCHEN", &DTASTAMMKONTO::PSHKONTOLOESCHEN},
                     {"REFRESHBROWSER", &DTASTAMMKONTO::REFRESHBROWSER})

DTASTAMMKONTO_VO::DTASTAMMKONTO_VO(gui::Window* owner) : fwc::DTAWINDOW(owner) {
    // Both registrations come before buildForm, because the rows ask for the title bar and the
    // grid by class name.
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, kListForm);
}

// Opens the table first and fills the grid last. If opening fails, the user is told and the window
// object still exists, but opened() answers false.
DTASTAMMKONTO::DTASTAMMKONTO(gui::Window* owner, std::string dataFolder)
    : DTASTAMMKONTO_VO(owner), dataFolder_(std::move(dataFolder)) {
    // Its default place lies partly beyond the main window's edge.
    PLACEINAREAWHENSHOWN();
    accounts_ = std::make_unique<dbf::DbServer>();
    if (!openMasterTable(*accounts_, dataFolder_, "ProvKto.dbf", 2)) {
        // A null accounts_ is the mark for "no table" that the other methods test. KONTENANZEIGEN
        // below then only disables the buttons and returns.
        accounts_.reset();
        tellTableUnavailable(this, masterTableRefusal("ProvKto.dbf", dataFolder_));
    }
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Bankverbindungen");
    KONTENANZEIGEN();
}

// DESTRUCT may have run already through CLOSE or PSHABBRECHEN; its null tests make a second run do
// nothing to the table.
DTASTAMMKONTO::~DTASTAMMKONTO() {
    DESTRUCT();
}

grid::Browser* DTASTAMMKONTO::BBKONTEN() const {
    return control<grid::Browser>("BBKONTEN");
}

// Binds the grid to the open table and builds its columns. The buttons are set before the early
// return, so that they are also right when there is no table or no grid.
void DTASTAMMKONTO::KONTENANZEIGEN() {
    grid::Browser* browser = BBKONTEN();
    ENABLEBUTTONS();
    if (browser == nullptr || !accounts_) return;
    browser->SuspendNotification();
    browser->Grid(1);
    browser->ViewLogicAs(1284);
    browser->Editable(false);
    // The empty list names no fields; the columns are opened one by one below, with their own
    // captions and widths.
    browser->Use(accounts_.get(), std::vector<std::string>{});
    for (const GridColumnEntry& entry : kAccountwindowColumns) openGridColumn(*browser, entry);
    // Bank and town joined by one blank.
    openGridColumn(*browser,
                   grid::Column::expression("Trim(Institut) + \" \" + Trim(Ort)", "Kreditinstitut"),
                   {"", "Kreditinstitut", 220, grid::ColumnAlignment::Auto});
    browser->CaptionHeight(35);
    browser->RowHeight(20);
    finishGrid(*browser, accounts_.get());
    REFRESHSTATUSBAR();
    ENABLEBUTTONS();
}

// Also run by name: the account dialog sends this command to its owner when it ends, so the entry
// in the command table must stay.
void DTASTAMMKONTO::REFRESHBROWSER() {
    if (grid::Browser* browser = BBKONTEN()) browser->Refresh();
    REFRESHSTATUSBAR();
    ENABLEBUTTONS();
}

// Does more than switch buttons: it can move the table to another record. A caller that still
// needs the current record must note its number first.
void DTASTAMMKONTO::ENABLEBUTTONS() {
    // Editing and deleting need an account to act on; without the table nothing can be added.
    const bool table = accounts_ != nullptr;
    bool any = false;
    if (table) {
        // At the end, or still on the account just deleted: the first account becomes current.
        if (accounts_->eof() || accounts_->deleted()) accounts_->goTop();
        // Tested again after goTop(): an empty table is still at its end, so only the button for a
        // new account stays enabled.
        any = !accounts_->eof() && !accounts_->deleted();
    }
    if (gui::Control* button = control("PSHKONTONEU")) button->setEnabled(table);
    if (gui::Control* button = control("PSHKONTOBEARBEITEN")) button->setEnabled(any);
    if (gui::Control* button = control("PSHKONTOLOESCHEN")) button->setEnabled(any);
}

// Builds "Neu: name/date - Änderung: name/date" from the current record. The text is kept in
// statusText_ even when there is no main window or status bar to show it.
void DTASTAMMKONTO::REFRESHSTATUSBAR() {
    if (!accounts_) return;
    statusText_ = "Neu: " + accounts_->fieldTrimmed("UNameNeu") + "/" +
                  dateText(accounts_->fieldGet("UDatumNeu")) +
                  " - Änderung: " + accounts_->fieldTrimmed("UNameAend") + "/" +
                  dateText(accounts_->fieldGet("UDatumAend"));
    if (gui::ShellWindow* main = shell(); main != nullptr && main->statusBar() != nullptr)
        main->statusBar()->setMessage(statusText_);
}

// The event is not used: the status text is read from the table, which has to stand on the
// selected row by then.
void DTASTAMMKONTO::CELLSELECT(const grid::BrowserEvent&) {
    REFRESHSTATUSBAR();
}

// Goes through the button's method, so that rights, record check and lock apply here too. A
// disabled button does not stop this path; the checks in that method do.
void DTASTAMMKONTO::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    PSHKONTOBEARBEITEN();
}

// The caller must have made sure that accounts_ is set, and must release the lock after true. The
// argument completes the sentence: "geöffnet" gives "kann daher nicht geöffnet werden!".
bool DTASTAMMKONTO::lockCurrent(const char* refusal) {
    if (accounts_->rlock()) return true;
    gui::infoBox(this, "Netzwerkmeldung",
                 std::string("Der aktuelle Datensatz wird gerade durch einen anderen\r\n"
                             "Benutzer bearbeitet und kann daher nicht ") +
                     refusal + " werden!");
    return false;
}

// Takes no lock here: the number is drawn and the record appended under the file lock while the
// dialog saves. The grid needs no refresh either, since the dialog's finish() asks for it.
void DTASTAMMKONTO::PSHKONTONEU() {
    if (!CHECKRECHTE("STAMMKONTO", "FN")) {
        KEINZUGRIFF(this, "Anlegen von Kontostammdaten");
        return;
    }
    if (!accounts_) return;
    DLGSTAMMKONTO dialog(this, *accounts_, DLGSTAMMKONTO::Mode::NEU);
    dialog.show();
}

// Holds the record lock for as long as the dialog is open, so the lock is taken before the dialog
// reads the account and given back after it is gone.
void DTASTAMMKONTO::PSHKONTOBEARBEITEN() {
    if (!CHECKRECHTE("STAMMKONTO", "FW")) {
        KEINZUGRIFF(this, "Ändern von Kontostammdaten");
        return;
    }
    if (!accounts_ || accounts_->eof() || accounts_->deleted()) return;
    // Noted now because the table can move while the dialog runs: saving a main account walks
    // through all records, and the refresh may go to the first one.
    const std::uint32_t record = accounts_->recNo();
    if (!lockCurrent("geöffnet")) return;
    {
        DLGSTAMMKONTO dialog(this, *accounts_, DLGSTAMMKONTO::Mode::BEARBEITEN);
        dialog.show();
    }
    // Released by number, since the current record need not be the locked one any more.
    accounts_->unlock(record);
}

// Locks the account before asking, so that nobody else can change it between the question and the
// deletion. Both answers reach the unlock at the end.
void DTASTAMMKONTO::PSHKONTOLOESCHEN() {
    if (!CHECKRECHTE("STAMMKONTO", "FD")) {
        KEINZUGRIFF(this, "Löschen von Kontostammdaten");
        return;
    }
    if (!accounts_ || accounts_->eof() || accounts_->deleted()) return;
    const std::uint32_t record = accounts_->recNo();
    if (!lockCurrent("gelöscht")) return;
    const std::string question = "Bankverbindung " + accounts_->fieldTrimmed("Bezeich");
    // Only the result 1 deletes; every other way out of the question leaves the record as it is.
    if (fw::runDialog("DLGLOESCHEN", this, {rt::Value(question)}) == 1) {
        // Back to the locked record in case the table moved while the question was open; otherwise
        // another account could be deleted.
        accounts_->goTo(record);
        if (accounts_->deleteRecord()) accounts_->commit();
        accounts_->skip(0);
        // ENABLEBUTTONS, called in there, leaves the deleted record for the first account, which
        // is why the unlock below names the record.
        REFRESHBROWSER();
    }
    accounts_->unlock(record);
}

void DTASTAMMKONTO::PSHOK() {
    close();
}

// Releases the table before closing. If closing leads to CLOSE, DESTRUCT runs again and finds
// nothing left to release.
void DTASTAMMKONTO::PSHABBRECHEN() {
    DESTRUCT();
    close();
}

// The table is let go before the base class handles the event, while the grid can still be found
// and detached.
void DTASTAMMKONTO::CLOSE(const gui::Event& event) {
    DESTRUCT();
    DTASTAMMKONTO_VO::CLOSE(event);
}

// The order matters: the grid works on a plain pointer to the table, so it is detached before the
// table is closed and destroyed. Afterwards opened() answers false. May be called repeatedly.
void DTASTAMMKONTO::DESTRUCT() {
    if (grid::Browser* browser = BBKONTEN()) browser->Use(static_cast<dbf::DbServer*>(nullptr));
    if (accounts_) accounts_->close();
    accounts_.reset();
}

// --- the dialog ----------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSTAMMKONTO_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGSTAMMKONTO, DLGSTAMMKONTO_VO, {"PSHOK", &DLGSTAMMKONTO::PSHOK},
                     {"PSHABBRECHEN", &DLGSTAMMKONTO::PSHABBRECHEN})

DLGSTAMMKONTO_VO::DLGSTAMMKONTO_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    // The title bar is the only row here with a class that this constructor registers, and
    // buildForm needs it by name.
    fw::registerTitleBarClasses();
    gui::buildForm(*this, kDialogForm);
    setResizable(false);
}

// The table is borrowed from the caller and must outlive the dialog's use of it. Mode and table
// are set before KONTOEINLESEN, which depends on both.
DLGSTAMMKONTO::DLGSTAMMKONTO(gui::Window* owner, dbf::DbServer& accounts, Mode mode)
    : DLGSTAMMKONTO_VO(owner), mode_(mode), accounts_(&accounts) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT",
                    mode_ == Mode::NEU ? "Neue Bankverbindung" : "Bankverbindung bearbeiten");
    KONTOEINLESEN();
}

DLGSTAMMKONTO::~DLGSTAMMKONTO() {
    DESTRUCT();
}

// Fills the controls from the current record when editing. For a new account a default KONTODATEN
// leaves the edits empty and the box unticked. The prefix prov:: is needed because this method
// hides the function of the same name.
void DLGSTAMMKONTO::KONTOEINLESEN() {
    const KONTODATEN data = mode_ == Mode::BEARBEITEN && accounts_ != nullptr
                                ? prov::KONTOEINLESEN(*accounts_)
                                : KONTODATEN{};
    control("SLEBEZEICHNUNG")->setText(data.bezeich);
    control("SLEINSTITUT")->setText(data.institut);
    control("SLEORT")->setText(data.ort);
    control("SLEBLZ")->setText(data.blz);
    control("SLEKONTONR")->setText(data.kontonr);
    control<gui::CheckBox>("CHKHAUPTKONTO")->setChecked(data.hauptkonto);
}

// Collects the controls and hands them to the function in prov, which trims the texts; its record
// number 0 means failure. When editing, it writes the current row, so the table must still stand
// on the account.
bool DLGSTAMMKONTO::KONTOSPEICHERN() {
    // Names from an earlier attempt must not show up in the message of this one.
    stillMain_.clear();
    if (accounts_ == nullptr) return false;
    KONTODATEN data;
    data.bezeich = control("SLEBEZEICHNUNG")->text();
    data.institut = control("SLEINSTITUT")->text();
    data.ort = control("SLEORT")->text();
    data.blz = control("SLEBLZ")->text();
    data.kontonr = control("SLEKONTONR")->text();
    data.hauptkonto = control<gui::CheckBox>("CHKHAUPTKONTO")->isChecked();
    return prov::KONTOSPEICHERN(*accounts_, data, mode_ == Mode::NEU, &stillMain_) != 0;
}

// Checks from cheap to final: name, storable texts, free number, then the save. Each refusal
// returns with the dialog still open and the typed texts kept; only the way through to finish(1)
// ends it.
void DLGSTAMMKONTO::PSHOK() {
    // Trimmed first, so a name of blanks alone counts as empty.
    if (rt::trim(control("SLEBEZEICHNUNG")->text()).empty()) {
        gui::infoBox(this, "Hinweis",
                     "Die Kontobezeichnung darf nicht leer sein,\r\n"
                     "da diese Bezeichnung für die Erfassung der\r\n"
                     "Provisionsabrechnungen erforderlich ist!");
        control("SLEBEZEICHNUNG")->setFocus();
        return;
    }
    // A text the account cannot hold (a character no table holds) is refused in words, the
    // clerk kept in its edit, before a number is drawn or anything is written.
    if (accounts_ != nullptr &&
        !gui::acceptTiedTexts(*this, *accounts_, {},
                              [](const gui::Control& box) { return rt::trim(box.text()); }))
        return;
    // Konto holds three digits: a thousandth account cannot be numbered.
    if (mode_ == Mode::NEU && accounts_ != nullptr &&
        nextAccountNumber(*accounts_) > kHighestAccount) {
        // With 998 as the highest number the next is 999 and passes; with 999 it is 1000 and ends
        // here. This look is taken without the file lock, so saving draws and tests the number
        // again.
        gui::infoBox(this, "Hinweis", "Es können höchstens 999 Konten angelegt werden!");
        return;
    }
    if (!KONTOSPEICHERN()) {
        // A table that hides records takes no new account until the reorganisation took them in.
        if (mode_ == Mode::NEU && accounts_ != nullptr) {
            // Asked only after a new account failed to save, to tell this cause from a lock held
            // by another user. An empty text means that no records are hidden.
            if (const std::string hidden = hiddenRecordsRefusal(accounts_->path());
                !hidden.empty()) {
                gui::infoBox(this, "Hinweis", hidden);
                return;
            }
        }
        gui::infoBox(this, "Netzwerkmeldung",
                     "Die Kontenstammdaten werden gerade durch einen anderen Benutzer\r\n"
                     "bearbeitet. Das Konto wurde nicht gespeichert!\r\n"
                     "Bitte versuchen Sie es gleich noch einmal.");
        return;
    }
    // Not a failure: the save succeeded, so after this message the dialog still ends with 1.
    if (!stillMain_.empty()) {
        std::string names;
        // The comma goes before every name but the first: two names give "A, B".
        for (const std::string& name : stillMain_) names += (names.empty() ? "" : ", ") + name;
        // The account is saved; only the other mark could not be taken away.
        gui::infoBox(this, "Netzwerkmeldung",
                     "Das Konto wurde gespeichert. Folgende Konten werden gerade durch einen\r\n"
                     "anderen Benutzer bearbeitet und sind daher weiterhin als Hauptkonto "
                     "markiert:\r\n" +
                         names + "\r\nBitte nehmen Sie die Markierung dort später heraus." +
                         otherUsersNote(tableFolder(*accounts_)));
    }
    finish(1);
}

void DLGSTAMMKONTO::PSHABBRECHEN() {
    finish(2);
}

// Shared end of both buttons, with 1 for saved and 2 for cancelled. The owner is reached by
// command name, so the dialog need not know its class. The refresh also follows a cancel.
void DLGSTAMMKONTO::finish(int result) {
    if (owner() != nullptr) owner()->runCommand("REFRESHBROWSER");
    DESTRUCT();
    endDialog(result);
}

// Only forgets the table, which belongs to the accounts window and stays open there.
// KONTOSPEICHERN answers false from then on.
void DLGSTAMMKONTO::DESTRUCT() {
    accounts_ = nullptr;
}

}  // namespace prov
