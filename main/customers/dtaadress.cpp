// The customer window: one address server, normal or selection mode, behind eleven tab pages.
#include "main/customers/dtaadress.h"

#include <algorithm>
#include <optional>

#include "framework/mendata.h"
#include "framework/tabstandard.h"
#include "main/customers/customerpages.h"
#include "main/customers/pagerules.h"
#include "main/customers/tabadress1.h"
#include "main/documents/register.h"
#include "main/documents/wordprocessor.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/cursor.h"
#include "platform/gui/form.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace customers {

// Runs the customer window around a single address table. The constructor opens the table with its
// indexes, hands the server to the base window, adds the tab pages and picks the start page. Menu
// commands are then mostly passed on to a tab page, often after the address page has been brought
// to the front. The choice dialogs give their result back through two members that are emptied
// before a dialog runs and read after it. Record moves pass through NOTIFY to the address page,
// and a flag with a list of pages keeps track of what is read-only while another workstation holds
// the record.
const std::vector<fw::PageRow>& customerPageRows() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The first entry of a row is the name that selectPage and selectedTab work with
    // elsewhere in this code; renaming one here means changing those calls too.
    static const std::vector<fw::PageRow> rows{
        {"TABADRESS1", "Adressen", 1, "Eingabemaske für Kunden und Interessenten"},
        {"TABBROWSER", "", 2, "Spaltendarstellung"},
        {"TABFIRMA", " Firma ", std::nullopt, "Firmendaten"},
        {"TABFAMILIE", " Familie ", std::nullopt, "Daten zum Ehegatten und Kindern"},
        {"TABBETRIEB", " Betrieb ", std::nullopt, "Daten zur Arbeitsstelle"},
        {"TABBANK", " Bank ", std::nullopt, "Bankverbindungen"},
        {"TABSTEUERBERATER", " Steuer/Sonstiges ", std::nullopt,
         "Daten zum Steuerberater und sonstiges"},
        {"TABNOTIZ", " Historie ", std::nullopt, "Notizen zu Kunden und Interessenten"},
        {"TABVERTRAEGE", " Verträge ", std::nullopt, "Verträge des aktuellen Kunden"},
        {"TABDOKUMENTE", " Dokumente ", std::nullopt, "Dokumente zum aktuellen Kunden"},
        {"TABPROTOKOLL", " Protokoll ", std::nullopt, "Protokolle des aktuellen Kunden"},
    };
    return rows;
}

// With an empty DATENPFAD the addresses are looked for in the program folder, so both members then
// hold the same path.
CustomerFolders customerFolders() {
    return {PROGRAMMPFAD, DATENPFAD.empty() ? PROGRAMMPFAD : DATENPFAD};
}

}  // namespace customers

namespace {

constexpr gui::ControlRow kDtaadressRows[] = {fw::tabControlRow(507, 274)};

// The tab control row above takes the full width of 507 and leaves 2 of the 276 units of height,
// so the two sizes have to be changed together.
constexpr gui::FormSpec kDtaadressForm{.name = "dtaAdress_vo",
                                       .caption = "Interessenten und Kunden",
                                       .width = 507,
                                       .height = 276,
                                       .font = {"MS Sans Serif", 8},
                                       .controls = kDtaadressRows};

// The index files of each mode, as orders 1 to 5.
constexpr const char* kAddressIndexes[] = {"Adressnr.ntx", "Adrename.ntx", "Adresplz.ntx",
                                           "Adresstr.ntx", "Adresort.ntx"};
// The selection indexes are built by the window itself, so each file name needs its key
// expression; the indexes of the normal table are only opened and get by with names.
struct SelectionIndex {
    const char* file;
    const char* key;
};
// The position in the list becomes the order number: show and TOTOP seek the customer number in
// order 1, and a quick search switches to order 2, the name. Rearranging the rows would send those
// seeks to the wrong key. The entries must also keep the same meaning as those of kAddressIndexes,
// since the callers do not ask for the mode.
constexpr SelectionIndex kSelectionIndexes[] = {{"AdrTemp1.ntx", "Adressnr+Nname"},
                                                {"AdrTemp2.ntx", "Upper(Nname)+Upper(Vname)"},
                                                {"AdrTemp3.ntx", "PLZ+Nname"},
                                                {"AdrTemp4.ntx", "Upper(Strasse)"},
                                                {"AdrTemp5.ntx", "Upper(Ort)"}};

}  // namespace

// --- DTAADRESS_VO ------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTAADRESS_VO, fw::MasterDataWindow)

const gui::FormSpec& DTAADRESS_VO::form() {
    return kDtaadressForm;
}

DTAADRESS_VO::DTAADRESS_VO(gui::Window* owner, int id, dbf::DbServer*)
    : fw::MasterDataWindow(owner, id, kDtaadressForm) {
    FIELDKEYS(true);
}

DTAADRESS_VO::~DTAADRESS_VO() = default;

// --- DTAADRESS ---------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(
    DTAADRESS, DTAADRESS_VO, {"TOTOP", &DTAADRESS::TOTOP},
    {"REFRESHSUCHE", &DTAADRESS::REFRESHSUCHE}, {"ABBRECHEN", &DTAADRESS::ABBRECHEN},
    {"DATEIFILTER", &DTAADRESS::DATEIFILTER}, {"DATEISELEKTION", &DTAADRESS::DATEISELEKTION},
    {"DATEITERMIN", &DTAADRESS::DATEITERMIN},
    {"DATEITEXTVERARBEITUNG", &DTAADRESS::DATEITEXTVERARBEITUNG},
    {"DATENSATZNEU", &DTAADRESS::DATENSATZNEU},
    {"DATENSATZLOESCHEN", &DTAADRESS::DATENSATZLOESCHEN},
    {"DATENSATZDRUCKEN", &DTAADRESS::DATENSATZDRUCKEN},
    {"DATENSATZSUCHEN", &DTAADRESS::DATENSATZSUCHEN}, {"SKIPNEXT", &DTAADRESS::SKIPNEXT},
    {"DATEITEXTVERARBEITUNGSERIENEMAIL", &DTAADRESS::DATEITEXTVERARBEITUNGSERIENEMAIL},
    {"PSHMAKLERAUFTRAG", &DTAADRESS::PSHMAKLERAUFTRAG}, {"PSHPROTOKOLL", &DTAADRESS::PSHPROTOKOLL},
    {"REFRESHNEU", &DTAADRESS::REFRESHNEU})

DTAADRESS::DTAADRESS(gui::Window* owner, const rt::Value& startPage, int id)
    : DTAADRESS_VO(owner, id), folders_(customers::customerFolders()) {
    RT_ACTIVATION("DTAADRESS:INIT");
    // Read once and before openTable, because the table path, the index list and the caption all
    // depend on it. A later change of ADRTEMP does not affect a window already open.
    selectionMode_ = GETSETGLOBAL("ADRTEMP").asLogic();
    openTable();
    use(db_.get());
    if (selectionMode_) {
        setCaption("Interessenten und Kunden - Temporär selektierte Datei");
        if (menu() != nullptr) menu()->disableItem(fw::mendata::DATEISELEKTION);
    }
    // Taken after the selection text has been set, so that lifting a foreign lock brings back the
    // caption that belongs to this mode.
    ownCaption_ = caption();
    addPages(customers::customerPageRows());
    // Without its table the window shows no customer and takes nothing it could not save.
    if (!db_->used()) {
        holdUnreadTable(tablePath(), db_->refusal());
        // Fetched again so that the kept caption matches what the window shows after
        // holdUnreadTable.
        ownCaption_ = caption();
    }
    SETNONRESIZE(false);
    CENTER2();
    aDruckAuswahl_ = rt::Value::array();
    aDruckAuswahlMail_ = rt::Value::array();
    URSPRUNG.assign(1, 'K');
    GETSETGLOBAL("DURSPRUNG", "K");
    // Anything that is not a number counts as 0 and selects no page here. The numbers are
    // positions in customerPageRows counted from zero: 8 is the ninth row, TABVERTRAEGE, and 9 the
    // tenth, TABDOKUMENTE. A row inserted before them would break that match.
    const int page = startPage.isNumber() ? static_cast<int>(startPage.asNumber()) : 0;
    if (page == 8) selectPage("TABVERTRAEGE");
    if (page == 9) selectPage("TABDOKUMENTE");
}

DTAADRESS::~DTAADRESS() = default;

std::string DTAADRESS::tablePath() const {
    return selectionMode_ ? os::joinPath(folders_.programFolder, "AdrTemp.dbf")
                          : os::joinPath(folders_.addressFolder, "Adressen.dbf");
}

// A table that cannot be opened ends the method before an index is touched. Nothing is returned;
// the constructor finds out by asking used().
void DTAADRESS::openTable() {
    if (!selectionMode_) {
        if (!db_->open(tablePath())) return;
        for (const char* index : kAddressIndexes)
            db_->setIndex(os::joinPath(folders_.addressFolder, index));
    } else {
        if (!db_->open(tablePath())) return;
        // All five files are created first, then the index list is cleared and filled again in the
        // order of the array. Order n is therefore entry n, whatever the creation left open.
        for (const SelectionIndex& index : kSelectionIndexes)
            db_->createIndex(os::joinPath(folders_.programFolder, index.file), index.key);
        db_->clearIndexes();
        for (const SelectionIndex& index : kSelectionIndexes)
            db_->setIndex(os::joinPath(folders_.programFolder, index.file));
    }
    db_->setOrder(1);
    db_->goTop();
}

// Positions the table before the base class shows the window, so the first display already has the
// wanted customer. Notifications are held back during the seeks, because the pages would otherwise
// follow every position in between; one record change at the end tells them the final one.
void DTAADRESS::show(gui::ShowState state) {
    dbf::DbServer* db = DB();
    if (db != nullptr && db->used()) {
        db->suspendNotification();
        std::optional<std::uint32_t> found;
        const std::string number = GETSETGLOBAL("GESELLADRESSNR").asString();
        if (!number.empty()) {
            db->setOrder(1);
            db->goTop();
            if (db->seek(rt::Value(number))) found = db->recNo();
        }
        // The flag is used up here, so name order is set once per quick search. The record number
        // found under order 1 is used to return to the same customer after the change of order.
        // Without a hit the end-of-table test below goes to the first record of the order then
        // active.
        if (SCHNELLSUCHEADRESSE == 1) {
            db->setOrder(2);
            if (found) db->goTo(*found);
            SCHNELLSUCHEADRESSE = 0;
        }
        // A number that is not in the table leaves the window where it stood, never on the
        // blank end of the table.
        if (db->eof()) db->goTop();
        // Has to come before notify, which is meant to reach the pages again.
        db->resetNotification();
        db->notify(dbf::Notification::RecordChange);
    }
    DTAADRESS_VO::show(state);
}

// Seeks the customer number of the value store and falls back to the record held before if it is
// not found. A record number of 0 is not a place to return to and is skipped. The window comes to
// the front even when there is no number or no open table.
void DTAADRESS::TOTOP() {
    dbf::DbServer* db = DB();
    const std::string number = GETSETGLOBAL("GESELLADRESSNR").asString();
    if (db != nullptr && db->used() && !number.empty()) {
        const std::uint32_t before = db->recNo();
        db->setOrder(1);
        if (!db->seek(rt::Value(number)) && before > 0) db->goTo(before);
    }
    toTop();
}

void DTAADRESS::REFRESHSUCHE() {
    dbf::DbServer* db = DB();
    if (db == nullptr || !db->used()) return;
    const std::string number = GETSETGLOBAL("GESELLADRESSNR").asString();
    // Starts as the present record and is replaced only by a successful seek, so an unknown number
    // keeps the old customer for the switch to name order below.
    std::uint32_t recno = db->recNo();
    if (!number.empty()) {
        db->setOrder(1);
        db->goTop();
        db->seek(rt::Value(number));
        if (!db->eof()) recno = db->recNo();
    }
    if (SCHNELLSUCHEADRESSE == 1) {
        db->setOrder(2);
        db->goTo(recno);
        SCHNELLSUCHEADRESSE = 0;
    }
}

void DTAADRESS::showLockedElsewhere(bool locked) {
    // A repeated call with the same state does nothing, so pages are not switched again on every
    // record that is locked as well.
    if (locked == lockedElsewhere_) return;
    lockedElsewhere_ = locked;
    setCaption(locked ? ownCaption_ + std::string(customers::kLockedElsewhereCaption)
                      : ownCaption_);
    if (locked) {
        // Pages not yet made are passed over by lockPage; TABSELECT catches them when they are
        // first selected.
        for (const fw::TabPageEntry& entry : TABCONTROL().PAGES()) lockPage(entry.page);
        return;
    }
    // A page lets go of the server while it is hidden: the pages are remembered, not looked up.
    for (fw::DTAABSTRACT* page : readOnlyPages_) page->SETREADWRITE();
    readOnlyPages_.clear();
}

bool DTAADRESS::NOTIFY(dbf::Notification code, const rt::Value& description) {
    // The base class goes first and its answer is returned unchanged; telling the address page is
    // an addition that does not influence it.
    const bool answer = DTAADRESS_VO::NOTIFY(code, description);
    if (!customers::isRecordChange(code) || selectedTab() == "TABADRESS1") return answer;
    // The window hears a move before its pages do: the page in front meets the record with
    // the window's state already right.
    if (auto* address = dynamic_cast<TABADRESS1*>(TABCONTROL().GETPAGESYM("TABADRESS1")))
        address->FOLLOWRECORD();
    return answer;
}

void DTAADRESS::TABSELECT(const gui::ControlEvent& event) {
    // The base class must change the tab first, since currentPage is to give the page just
    // selected and not the one being left.
    DTAADRESS_VO::TABSELECT(event);
    if (lockedElsewhere_) lockPage(currentPage());
}

void DTAADRESS::lockPage(gui::Window* page) {
    // The address page switches itself as it shows the record; the pages of other tables
    // (contracts, documents, protocols) belong to no one else's record lock.
    auto* bound = dynamic_cast<fw::DTAABSTRACT*>(page);
    // Four cases leave a page alone: it is no data page, it works on another server, it is the
    // address page, or it is already in the list. The last keeps each page in the list once, so it
    // is given back once.
    if (bound == nullptr || bound->server() != db_.get() || dynamic_cast<TABADRESS1*>(page) ||
        std::find(readOnlyPages_.begin(), readOnlyPages_.end(), bound) != readOnlyPages_.end())
        return;
    bound->SETREADONLY();
    readOnlyPages_.push_back(bound);
}

void DTAADRESS::destroy() {
    // The customer shown read-only is another workstation's: nothing of it is written.
    if (db_->used() && lockedElsewhere_) db_->discardChanges();
    // The changes are dropped before this point, while the table is still open. Each step asks
    // used() anew, so a window whose table never opened passes through as well.
    if (db_->used()) db_->close();
    aDruckAuswahl_ = rt::Value();
    aDruckAuswahlMail_ = rt::Value();
    URSPRUNG.clear();
    DTAADRESS_VO::destroy();
}

void DTAADRESS::ABBRECHEN() {
    // What the user typed and the buffer not yet written go; the record stays as stored.
    // The buffer goes first: a move would write it.
    if (db_ != nullptr && db_->used()) db_->discardChanges();
    // After the buffer is dropped the controls are refreshed from the record, so typed text is
    // gone before destroy takes the window down.
    if (gui::Window* page = currentPage()) {
        if (auto* data = dynamic_cast<gui::DataWindow*>(page)) data->refreshControls();
    }
    destroy();
}

// The way back for the print dialog: DATENSATZDRUCKEN empties the member, runs the dialog with
// this window as owner and then reads what was stored here.
DTAADRESS& DTAADRESS::ADRUCKAUSWAHL(const rt::Value& choice) {
    aDruckAuswahl_ = choice;
    return *this;
}

DTAADRESS& DTAADRESS::ADRUCKAUSWAHLMAIL(const rt::Value& choice) {
    aDruckAuswahlMail_ = choice;
    return *this;
}

void DTAADRESS::DATEIFILTER() {
    // The page that selectPage returns is the receiver, so the command works from whichever tab is
    // in front.
    forward(selectPage("TABADRESS1"), "DATEIFILTER");
}

void DTAADRESS::DATEISELEKTION() {
    forward(selectPage("TABADRESS1"), "DATEISELEKTION");
}

void DTAADRESS::DATEITERMIN() {
    forward(selectPage("TABADRESS1"), "DATEITERMIN");
}

// Does nothing on the contract page. Elsewhere the dialog's array steers the work: entry 0 asks
// for a letter, entry 1 for a mail, entry 2 names the text block. With true, true and a name, the
// letter is written first and the mail follows; with false and true only the mail is started.
void DTAADRESS::DATEITEXTVERARBEITUNG() {
    if (selectedTab() == "TABVERTRAEGE") return;
    // With the employer page in front the letter goes to the employer chosen there; it needs
    // no template choice.
    if (selectedTab() == "TABBETRIEB") {
        forward(currentPage(), "DATEITEXTVERARBEITUNG");
        return;
    }
    gui::Window* page = selectPage("TABADRESS1");
    // A dialog that hands no choice writes nothing.
    aDruckAuswahlMail_ = rt::Value();
    const std::optional<int> result = shell::runDialog(
        "DLGDRUCKAUSWAHL1MAIL", this, {rt::Value(customers::filterCount(page)), rt::Value()});
    // Three entries are required because indexes 0 to 2 are read below without a further check.
    if (!result || !aDruckAuswahlMail_.isArray() || aDruckAuswahlMail_.asArray()->size() < 3)
        return;
    const rt::Array choice = *aDruckAuswahlMail_.asArray();
    // An entry that is not a logical value counts as not ticked.
    const auto ticked = [&](std::size_t i) { return choice[i].isLogic() && choice[i].asLogic(); };
    if (ticked(0)) {
        const std::string textBlock =
            choice[2].isString() ? rt::trim(choice[2].asString()) : std::string();
        auto* writer = dynamic_cast<customers::LetterWriter*>(page);
        // The page tells the user when no letter could be written; no older letter is opened.
        if (const std::optional<std::string> letter =
                writer != nullptr ? writer->DATEITEXTVERARBEITUNG(textBlock) : std::nullopt) {
            // The editor and the letter's PDF are named after the customer and the subject.
            dbf::DbServer& customer = *DB();
            // The outer trim removes the joining blank when there is no first name: "Anna  " and
            // "Maier" give "Anna Maier", an empty first name and "Maier" give just "Maier".
            const std::string recipient = rt::alltrim(rt::trim(customer.fieldText("VNAME")) + " " +
                                                      customer.fieldText("NNAME"));
            documents::openInWordProcessor(
                *this, *letter,
                documents::letterTitle(
                    recipient, documents::templateTitleOf(textBlock, documents::programFolders())));
        }
    }
    if (ticked(1)) forward(selectPage("TABADRESS1"), "DATEITEXTVERARBEITUNGMAIL");
}

// True means the user has been told and the caller must stop.
bool DTAADRESS::refusedWhileLockedElsewhere(std::string_view why) {
    if (!lockedElsewhere_) return false;
    gui::infoBox(this, "Adressverwaltung",
                 "Der Kundensatz wird an einem anderen Arbeitsplatz bearbeitet und in diesem "
                 "Fenster nur angezeigt.\r\n" +
                     std::string(why));
    return true;
}

void DTAADRESS::DATENSATZNEU() {
    // A new customer touches nothing of one shown read-only: the page leaves it unwritten, and
    // the new record is this window's, locked and editable.
    forward(selectPage("TABADRESS1"), "DATENSATZNEU");
}

void DTAADRESS::DATENSATZLOESCHEN() {
    if (refusedWhileLockedElsewhere(
            "Er kann nicht gelöscht werden, solange er dort bearbeitet wird."))
        return;
    forward(selectPage("TABADRESS1"), "DATENSATZLOESCHEN");
}

// The contract and protocol pages print by themselves, without the choice dialog.
void DTAADRESS::DATENSATZDRUCKEN() {
    const std::string tab = selectedTab();
    if (tab == "TABVERTRAEGE" || tab == "TABPROTOKOLL") {
        forward(currentPage(), "DATENSATZDRUCKEN");
        return;
    }
    gui::Window* page = selectPage("TABADRESS1");
    // A choice closed without a button must not print the choice of an earlier run.
    aDruckAuswahl_ = rt::Value();
    const std::optional<int> result =
        shell::runDialog("DLGDRUCKAUSWAHL1", this, {rt::Value(customers::filterCount(page))});
    // A result of 0 counts as closed without a choice, just like no result. A choice that is not
    // an array is not printed either.
    if (!result || *result == 0 || !aDruckAuswahl_.isArray()) return;
    if (auto* printer = dynamic_cast<customers::ChoicePrinter*>(selectPage("TABADRESS1")))
        printer->DATENSATZDRUCKEN(aDruckAuswahl_, *result);
}

void DTAADRESS::DATENSATZSUCHEN() {
    if (selectedTab() == "TABVERTRAEGE") {
        forward(currentPage(), "DATENSATZSUCHEN");
        return;
    }
    forward(selectPage("TABADRESS1"), "DATENSATZSUCHEN");
}

void DTAADRESS::SKIPNEXT() {
    // The base class moves only if the address page did not take the command, so one call does not
    // skip twice.
    if (selectedTab() == "TABADRESS1" && forward(currentPage(), "SKIPNEXT")) return;
    DTAADRESS_VO::SKIPNEXT();
}

void DTAADRESS::DATEITEXTVERARBEITUNGSERIENEMAIL() {
    // The page knows this command by a shorter name than the menu does. It is not the
    // DATEITEXTVERARBEITUNGMAIL that the letter dialog triggers.
    forward(selectPage("TABADRESS1"), "DATEITEXTVERARBEITUNGEMAIL");
}

void DTAADRESS::PSHMAKLERAUFTRAG() {
    forward(selectPage("TABPROTOKOLL"), "DATENSATZDRUCKEN");
}

void DTAADRESS::PSHPROTOKOLL() {
    dbf::DbServer* db = DB();
    if (db == nullptr) return;
    shell::runDialog("DLGARCHIVZEIGEN", this, {db->fieldGet("ADRESSNR"), rt::Value(0)});
}

void DTAADRESS::REFRESHNEU() {
    gui::Window* page = currentPage();
    auto* data = dynamic_cast<gui::DataWindow*>(page);
    // A browse view only needs redrawing. Otherwise a record change is announced without a move,
    // which makes the pages read the current record again.
    if (data != nullptr && data->currentView() == gui::DataWindow::View::Browse) {
        data->refreshControls();
    } else if (dbf::DbServer* db = DB(); db != nullptr && db->used()) {
        db->notify(dbf::Notification::RecordChange);
    }
    forward(page, "REFRESHTERMINWV");
}

void DTAADRESS::ADRESSTERMINEINTRAGEN(const rt::Value& date, const rt::Value& number) {
    // Without a page in front, or with one that does not implement the interface, the cast gives
    // null and the call has no effect.
    if (auto* target = dynamic_cast<customers::AddressDatesTarget*>(currentPage()))
        target->ADRESSTERMINEINTRAGEN(date, number);
}

void DTAADRESS::ADRESSWVEINTRAGEN(const rt::Value& date, const rt::Value& number) {
    if (auto* target = dynamic_cast<customers::AddressDatesTarget*>(currentPage()))
        target->ADRESSWVEINTRAGEN(date, number);
}
