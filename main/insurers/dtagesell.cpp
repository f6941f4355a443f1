// The insurer window: the working list and agency records its pages share, the record commands.
#include "main/insurers/dtagesell.h"

#include "framework/mendata.h"
#include "framework/refusedtable.h"
#include "framework/tabstandard.h"
#include "main/insurers/insurerpages.h"
#include "main/insurers/subvsansp.h"
#include "main/insurers/tabgesell1.h"
#include "main/insurers/workinglist.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace insurers {

// Runs the insurer window: it has the working list built, opens it as db_ beside the agency
// records in dba_, and adds the pages that show them. Record commands go to the page in charge,
// which for most of them is TABGESELL1, selected first. Print and letter commands first show a
// choice dialog that answers through this window, then pass aDruckAuswahl_ on. Record 1 of the
// list is stepped over wherever the window positions it. On destruction the pages write first,
// then own insurers are written back, and only then are the tables closed.
const std::vector<fw::PageRow>& insurerPageRows() {
    // Built once and kept for the life of the program, so the returned reference stays valid.
    static const std::vector<fw::PageRow> rows{
        {"TABGESELL1", " verwaltende Stelle ", 1, "Eingabemaske für die verwaltende Stelle"},
        {"TABBROWSER", " ", 2, "Spaltendarstellung"},
        {"TABBETREUER", " Betreuer ", std::nullopt, "Eingabemaske für Betreuer"},
        {"TABHV", " Hauptverwaltung ", std::nullopt, "Eingabemaske für die Hauptverwaltung"},
        {"TABNOTIZEN", " Historie ", std::nullopt, "Eingabefeld für Notizen"},
        {"TABVERTRAEGE", " Verträge ", std::nullopt, "Verträge der aktuellen Gesellschaft"},
        {"TABDOKUMENTE", " Dokumente ", std::nullopt, "Dokumente zur aktuellen Gesellschaft"},
        {"TABVERTRAEGES", " Schäden ", std::nullopt, "Schäden der aktuellen Gesellschaft"},
    };
    return rows;
}

// Both servers exist from the start but are not open; openTables opens them, and code that may run
// without tables tests used().
InsurerServersHolder::InsurerServersHolder()
    : db_(std::make_unique<dbf::DbServer>()), dba_(std::make_unique<dbf::DbServer>()) {}
// Defined here because unique_ptr needs the complete DbServer type to delete it.
InsurerServersHolder::~InsurerServersHolder() = default;

}  // namespace insurers

namespace {

// The form holds just the tab control; the pages are added to it at run time by the DTAGESELL
// constructor.
constexpr gui::ControlRow kDtagesellRows[] = {fw::tabControlRow(507, 274)};

constexpr gui::FormSpec kDtagesellForm{.name = "dtaGesell_vo",
                                       .caption = "Gesellschaften",
                                       .width = 507,
                                       .height = 276,
                                       .font = {"MS Sans Serif", 8},
                                       .controls = kDtagesellRows};

}  // namespace

// --- DTAGESELL_VO ------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTAGESELL_VO, fw::MasterDataWindow)

const gui::FormSpec& DTAGESELL_VO::form() {
    return kDtagesellForm;
}

DTAGESELL_VO::DTAGESELL_VO(gui::Window* owner, int id)
    : fw::MasterDataWindow(owner, id, kDtagesellForm) {}

DTAGESELL_VO::~DTAGESELL_VO() = default;

// --- DTAGESELL ---------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTAGESELL, DTAGESELL_VO, {"TOTOP", &DTAGESELL::TOTOP},
                     {"GOTOP", &DTAGESELL::GOTOP}, {"SKIPPREVIOUS", &DTAGESELL::SKIPPREVIOUS},
                     {"DATENSATZNEU", &DTAGESELL::DATENSATZNEU},
                     {"DATENSATZLOESCHEN", &DTAGESELL::DATENSATZLOESCHEN},
                     {"DATENSATZSUCHEN", &DTAGESELL::DATENSATZSUCHEN},
                     {"DATENSATZDRUCKEN", &DTAGESELL::DATENSATZDRUCKEN},
                     {"DATEITEXTVERARBEITUNG", &DTAGESELL::DATEITEXTVERARBEITUNG})

DTAGESELL::DTAGESELL(gui::Window* owner, const rt::Value& startPage, int id)
    : DTAGESELL_VO(owner, id) {
    RT_ACTIVATION("DTAGESELL:INIT");
    // Runs before openTables, so this window does not hold GesTemp.dbf open during the build.
    const insurers::BuildResult built = insurers::EIGENEEINLESEN(PROGRAMMPFAD);
    // A list refused because a reorganisation holds its tables was told so already.
    if (!built.ok && !fw::refusalTold()) gui::errorBox(this, "QUENDOR", built.error);
    const std::string unread = openTables();
    // While a reorganisation holds the insurer tables the table engine refuses them: the window
    // goes as it is shown, to be opened again after the run.
    const std::string refusal = !db_->refusal().empty() ? db_->refusal() : dba_->refusal();
    // The window's own record commands move the working list; dba_ stays a second table beside it.
    use(db_.get());
    if (menu() != nullptr) {
        // New records are offered in the menu only when the global ENTWICKLER is set.
        if (!GETSETGLOBAL("ENTWICKLER").asLogic()) menu()->disableItem(fw::mendata::DATENSATZNEU);
        menu()->disableItem(fw::mendata::DATEIFILTER);
        menu()->disableItem(fw::mendata::DATEISELEKTION);
    }
    addPages(insurers::insurerPageRows());
    // Without its tables the window shows no insurer and takes nothing it could not save.
    if (!unread.empty()) holdUnreadTable(unread, refusal);
    SETNONRESIZE(false);
    CENTER();
    // A start page that is no number counts as 0 and opens the column view, as does any number
    // other than 5, 6 or 7. For example, 7 opens "TABVERTRAEGES", the page captioned "Schäden".
    const int page = startPage.isNumber() ? static_cast<int>(startPage.asNumber()) : 0;
    selectPage(page == 5   ? "TABVERTRAEGE"
               : page == 6 ? "TABDOKUMENTE"
               : page == 7 ? "TABVERTRAEGES"
                           : "TABBROWSER");
    // Starts as an empty array, the same value the commands set before they show the choice
    // dialog.
    aDruckAuswahl_ = rt::Value::array();
    URSPRUNG.assign(1, 'G');
    GETSETGLOBAL("DURSPRUNG", "G");
}

DTAGESELL::~DTAGESELL() = default;

// The agency records lie in the data folder, or in the program folder when no data folder is set.
// The working list is always taken from the program folder.
std::string DTAGESELL::agencyFolder() {
    return DATENPFAD.empty() ? PROGRAMMPFAD : DATENPFAD;
}

// Opens both tables and returns the path of the first one that exists but could not be opened, or
// an empty text. A file that does not exist is not reported; its server just stays closed. If both
// fail, the working list is the one named.
std::string DTAGESELL::openTables() {
    std::string unread;
    const std::string list = os::joinPath(PROGRAMMPFAD, "GesTemp.dbf");
    if (os::fileExists(list) && db_->open(list)) {
        db_->setIndex(os::joinPath(PROGRAMMPFAD, "GesTemp.ntx"));
        db_->setOrder(1);
        insurers::setCategoryFilter(*db_, "");
        listReady_ = true;
        // Comes after index, order and filter are set, since these decide which row is the first.
        firstRow();
    } else if (os::fileExists(list)) {
        unread = list;
    }
    const std::string agencies = os::joinPath(agencyFolder(), "GesellA.dbf");
    if (os::fileExists(agencies) && dba_->open(agencies)) {
        dba_->setIndex(os::joinPath(agencyFolder(), "GesellA.ntx"));
        dba_->setIndex(os::joinPath(agencyFolder(), "GesellA2.ntx"));
        // Two indexes are attached; order 1 is the first of them, GesellA.ntx.
        dba_->setOrder(1);
    } else if (os::fileExists(agencies) && unread.empty()) {
        unread = agencies;
    }
    return unread;
}

// Goes to the first insurer in the current order and filter. Record 1 is tested by its number,
// because in index order it need not come first.
void DTAGESELL::firstRow() {
    if (!db_->used()) return;
    db_->goTop();
    // Record 1 is the shipped list's placeholder: never shown.
    if (!db_->eof() && db_->recNo() == 1) db_->skip(1);
}

// Moves the list to the insurer named in the global GESELLSCHAFT. A blank name leaves the row as
// it is, and a name the index does not find leads to the first insurer.
void DTAGESELL::positionOnInsurer() {
    if (!db_->used()) return;
    const std::string name = GETSETGLOBAL("GESELLSCHAFT").asString();
    if (rt::trim(name).empty()) return;
    if (!db_->seek(rt::Value(name))) firstRow();
    // The seek itself may land on record 1, so it is tested here again.
    if (!db_->eof() && db_->recNo() == 1) db_->skip(1);
}

void DTAGESELL::show(gui::ShowState state) {
    // Positioned before the base class shows the window, so that the pages come up with the right
    // insurer.
    positionOnInsurer();
    DTAGESELL_VO::show(state);
}

// The global may name another insurer since the window was last in front, so the row is sought
// again before it is raised.
void DTAGESELL::TOTOP() {
    positionOnInsurer();
    toTop();
}

void DTAGESELL::GOTOP() {
    auto* data = dynamic_cast<gui::DataWindow*>(currentPage());
    // When the page in front cannot write its boxes, the list does not move, and what was typed
    // stays on view.
    if (data != nullptr && !data->writeControls()) return;
    firstRow();
}

// If the step back reaches record 1, one step forward leaves it again. The window then shows the
// row that follows it in the current order.
void DTAGESELL::SKIPPREVIOUS() {
    DTAGESELL_VO::SKIPPREVIOUS();
    if (db_->used() && !db_->eof() && db_->recNo() == 1) db_->skip(1);
}

void DTAGESELL::destroy() {
    // A second call must not write or close anything again.
    if (destroyed_) return;
    destroyed_ = true;
    // What the pages hold goes into the records first: the department contacts on every way
    // out, and whatever the page in front was typing.
    if (auto* office = dynamic_cast<insurers::TABGESELL1*>(TABCONTROL().GETPAGESYM("TABGESELL1")))
        office->contacts()->SPEICHERN();
    if (auto* data = dynamic_cast<gui::DataWindow*>(currentPage())) data->writeControls();
    if (db_->used()) {
        std::string error;
        // Needs the list still open. A failure is shown, but closing goes on.
        if (!insurers::writeBackOwnInsurers(*db_, PROGRAMMPFAD, error))
            gui::errorBox(this, "QUENDOR", error);
        db_->close();
    }
    if (dba_->used()) {
        // Written while the window can still say what another workstation's change of the
        // same boxes kept out.
        commitRecord(dba_.get());
        dba_->close();
    }
    aDruckAuswahl_ = rt::Value();
    abteilung_.clear();
    URSPRUNG.clear();
    DTAGESELL_VO::destroy();
}

// Adding, deleting and searching are done by the office page, so it is brought to the front and
// given the command, whichever page was showing.
void DTAGESELL::DATENSATZNEU() {
    forward(selectPage("TABGESELL1"), "DATENSATZNEU");
}

void DTAGESELL::DATENSATZLOESCHEN() {
    forward(selectPage("TABGESELL1"), "DATENSATZLOESCHEN");
}

void DTAGESELL::DATENSATZSUCHEN() {
    forward(selectPage("TABGESELL1"), "DATENSATZSUCHEN");
}

void DTAGESELL::DATENSATZDRUCKEN() {
    const std::string tab = selectedTab();
    // These two pages print their own rows and need no choice of insurers.
    if (tab == "TABVERTRAEGE" || tab == "TABVERTRAEGES") {
        forward(currentPage(), "DATENSATZDRUCKEN");
        return;
    }
    auto* office = dynamic_cast<insurers::TABGESELL1*>(selectPage("TABGESELL1"));
    // The cast gives null when the office page could not be had; without it or the list there is
    // nothing to print.
    if (office == nullptr || !db_->used()) return;
    // A choice closed without a button must not print an earlier one.
    aDruckAuswahl_ = rt::Value::array();
    {
        // The dialog hands its choice to this window as its owner. It gets the working list, the
        // empty mode for printing and no departments; the inner block ends it before printing
        // begins.
        insurers::DLGDRUCKAUSGESELL dialog(this, this, db_->fieldGet("GESELL").asString(), *db_,
                                           csparte_, "", false);
        dialog.show();
    }
    office->DATENSATZDRUCKEN(aDruckAuswahl_);
}

// Writes letters from the page in front. The contract, damage, history and document pages are left
// out, and both tables must be open.
void DTAGESELL::DATEITEXTVERARBEITUNG() {
    const std::string tab = selectedTab();
    if (tab == "TABVERTRAEGE" || tab == "TABNOTIZEN" || tab == "TABVERTRAEGES" ||
        tab == "TABDOKUMENTE")
        return;
    if (!db_->used() || !dba_->used()) return;
    const bool office = tab == "TABGESELL1";
    // The head office page takes the insurer's name from the working list, the others from the
    // agency records. At the end of the table the name stays empty instead of being read from no
    // record.
    const std::string name = (tab == "TABHV" ? *db_ : *dba_).eof()
                                 ? std::string()
                                 : (tab == "TABHV" ? *db_ : *dba_).fieldGet("GESELL").asString();
    aDruckAuswahl_ = rt::Value::array();
    {
        // Unlike printing, this offers the agency records, in mode "Mail". Departments are offered
        // only from the office page.
        insurers::DLGDRUCKAUSGESELL dialog(this, this, name, *dba_, csparte_, "Mail", office);
        dialog.show();
    }
    // The column view has no letter of its own in the chain below, so the head office page takes
    // over.
    if (tab == "TABBROWSER") selectPage("TABHV");
    gui::Window* page = currentPage();
    // The page's type decides who writes the letter; only the office page also receives the
    // department.
    if (auto* officePage = dynamic_cast<insurers::TABGESELL1*>(page))
        officePage->DATEITEXTVERARBEITUNG(aDruckAuswahl_, abteilung_);
    else if (auto* managerPage = dynamic_cast<insurers::TABBETREUER*>(page))
        managerPage->DATEITEXTVERARBEITUNG(aDruckAuswahl_);
    else if (auto* headPage = dynamic_cast<insurers::TABHV*>(page))
        headPage->DATEITEXTVERARBEITUNG(aDruckAuswahl_);
}
