// The contract dialog: the general page and the line pages, the row's lock, the closing sequence.
#include "main/contracts/dlgtabvertraege.h"

#include <algorithm>
#include <vector>

#include "framework/changegroups.h"
#include "framework/windowchange.h"
#include "framework/dtaabstract.h"
#include "framework/shellhooks.h"
#include "main/contracts/contractcurrency.h"
#include "main/contracts/customerflags.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/contracts/linepages.h"
#include "main/contracts/tabvertraege.h"
#include "main/customers/lookuplists.h"
#include "main/shell/iconclasses.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/dateorder.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/tabcontrol.h"
#include "platform/os/files.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

using gui::ControlKind;

// The clerk's controls are found again by these names: the code looks up "TAB1" and
// "PSHDECKUNGSAUFTRAG", and the command table binds the buttons by theirs, so a renamed row needs
// the same change there. The cover-order button starts hidden and is shown by
// PSHDECKUNGSAUFTRAGSHOW. The tab control and "Schließen" share a right edge, 4 + 414 = 358 + 60 =
// 418, which leaves a margin of 4 in the form's width of 422.
constexpr gui::ControlRow kDlgtabvertraegeRows[] = {
    {.id = 100,
     .kind = ControlKind::TabControl,
     .name = "TAB1",
     .x = 4,
     .y = 4,
     .width = 414,
     .height = 300},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&Schließen",
     .x = 358,
     .y = 309,
     .width = 60,
     .height = 14},
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHDECKUNGSAUFTRAG",
     .text = "Textbausteine Deckungsauftrag...",
     .x = 132,
     .y = 309,
     .width = 130,
     .height = 14,
     .style = gui::style::Hidden},
    {.id = 103,
     .kind = ControlKind::PushButton,
     .name = "PSHMAIL",
     .text = "Schließen ZK - Mail senden",
     .x = 4,
     .y = 309,
     .width = 120,
     .height = 14},
};

constexpr gui::FormSpec kDlgtabvertraegeForm{.name = "dlgTabVertraege_vo",
                                             .caption = "Verträge",
                                             .width = 422,
                                             .height = 328,
                                             .font = {"MS Sans Serif", 8},
                                             .controls = kDlgtabvertraegeRows};

// Key of the general page's tab. The constructor appends it before any line page, so it has index
// 0, which PSHOK selects when the contract's state is refused.
constexpr const char* kGeneralTab = "DLGVERTRAEGE1";

// Null when the table is missing or does not open, so callers test the pointer before use. A
// missing index file is no failure: the table is then opened without it.
std::unique_ptr<dbf::DbServer> openDetail(const fw::TableFolders& folders, const char* table,
                                          std::initializer_list<const char*> indexes) {
    const std::string path = folders.inProgram(table);
    if (!os::fileExists(path)) return nullptr;
    auto server = std::make_unique<dbf::DbServer>();
    if (!server->open(path)) return nullptr;
    for (const char* index : indexes) {
        const std::string indexPath = folders.inProgram(index);
        if (os::fileExists(indexPath)) server->setIndex(indexPath);
    }
    return server;
}

// The general page's dates of which the second should not lie before the first.
constexpr gui::DatePair kDlgtabvertraegeDatePairs[] = {
    {"SLEBEGINN", "SLEENDE", "Das Vertragsende liegt vor dem Vertragsbeginn."},
    {"SLEVORLDECKV", "SLEVORLDECKB", "Das Ende der vorläufigen Deckung liegt vor ihrem Beginn."},
};

}  // namespace

// Compares without regard to case and drops one leading '#' from the kind, not from the name: the
// kinds "#Adress" and "adress" both match "ADRESS". An empty kind matches only an empty name.
bool isOwnerKind(const rt::Symbol& kind, std::string_view name) {
    std::string k = rt::upper(kind.name());
    if (!k.empty() && k.front() == '#') k.erase(0, 1);
    return k == rt::upper(name);
}

// --- DLGTABVERTRAEGE_VO ---------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGTABVERTRAEGE_VO, gui::DialogWindow)

const gui::FormSpec& DLGTABVERTRAEGE_VO::form() {
    return kDlgtabvertraegeForm;
}

// The controls exist once this base constructor has run; the derived constructor depends on that
// when it looks up the tab control.
DLGTABVERTRAEGE_VO::DLGTABVERTRAEGE_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgtabvertraegeForm);
    ATARVIK().applyTo(*this);
}

// --- DLGTABVERTRAEGE ------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGTABVERTRAEGE, DLGTABVERTRAEGE_VO, {"PSHOK", &DLGTABVERTRAEGE::PSHOK},
                     {"PSHOK2", &DLGTABVERTRAEGE::PSHOK2},
                     {"PSHDECKUNGSAUFTRAG", &DLGTABVERTRAEGE::PSHDECKUNGSAUFTRAG},
                     {"PSHDECKUNGSAUFTRAGSHOW", &DLGTABVERTRAEGE::PSHDECKUNGSAUFTRAGSHOW},
                     {"PSHDECKUNGSAUFTRAGHIDE", &DLGTABVERTRAEGE::PSHDECKUNGSAUFTRAGHIDE},
                     {"PSHTABGLASJA", &DLGTABVERTRAEGE::PSHTABGLASJA},
                     {"PSHTABGLASNEIN", &DLGTABVERTRAEGE::PSHTABGLASNEIN},
                     {"PSHMAIL", &DLGTABVERTRAEGE::PSHMAIL},
                     {"SPARTEDEM2EUR", &DLGTABVERTRAEGE::SPARTEDEM2EUR},
                     {"SPARTEEUR2DEM", &DLGTABVERTRAEGE::SPARTEEUR2DEM})

DLGTABVERTRAEGE::DLGTABVERTRAEGE(gui::Window* owner, dbf::DbServer& contracts,
                                 const std::string& addressNumber, const std::string& name,
                                 const rt::Date& birthDate, const std::string& line,
                                 double contractNumber, const rt::Symbol& ownerKind, bool isNew,
                                 std::optional<std::uint32_t> storedRows)
    : DLGTABVERTRAEGE_VO(owner),
      contracts_(&contracts),
      folders_(customers::programFolders()),
      addressNumber_(addressNumber),
      contractNumber_(contractNumber),
      ownerKind_(ownerKind),
      isNew_(isNew) {
    // Every row up to here existed before this dialog: a row beyond is one made for it.
    const std::uint32_t existing = storedRows.value_or(contracts.lastRec());
    // Opened first because the household table is read just below and INIT2 hands the motor and
    // glass servers to the line pages.
    openDetailTables();
    // VHausr2.ntx is the one index named for this table, hence order 1, searched by contract
    // number. The glass flag found here decides in INIT2 which line pages are planned; with no
    // household row it keeps its initial value. A new contract is not looked up.
    if (!isNew_ && household_) {
        household_->setOrder(1);
        if (household_->seek(rt::Value(contractNumber_)))
            glassInsured_ = household_->fieldGet("GLASINDI").asLogic();
    }
    buildCaption(name);
    // Needs the base caption built just before, since the currency is appended to it. A new
    // contract starts out titled in DM.
    REFRESHTITEL(isNew_ ? "DEM" : rt::trim(contracts_->fieldGet("WAEHRUNG").asString()));
    // Before the general page is made, because that page is given readOnly_ and must know whether
    // another user holds the row.
    if (!isNew_) lockRow();

    // Making the page can give a new contract its row, which is why the row count was taken
    // earlier. With 120 rows counted and the contract on row 121, 121 > 120 marks it as made here.
    // When the caller appended the row itself, it passes the 120 as storedRows, since lastRec()
    // would already say 121.
    auto* page = new DLGVERTRAEGE1(*this, contracts, addressNumber, name, birthDate, line,
                                   contractNumber, ownerKind, isNew, readOnly_);
    page->deleteWhenDestroyed();
    general_ = page;
    tabs().appendTab(kGeneralTab, "  Vertragsdaten / Allgemein  ", page);
    tabs().selectTab(kGeneralTab);
    if (page->hasRow()) {
        // The page's number replaces the one passed in, so that line pages, claims and messages
        // use the number the row really has.
        contractNumber_ = page->contractNumber();
        row_ = contracts_->recNo();
        madeHere_ = row_ > existing;
        // A new row is locked by its append.
        if (isNew_) lockTaken_ = contracts_->isLocked(row_);
    }
    // After the general page, so that the line tabs follow it.
    INIT2(line);
    discarded_ = false;
}

DLGTABVERTRAEGE::~DLGTABVERTRAEGE() {
    // Covers a dialog destroyed without PSHOK having run to its end. After a completed PSHOK the
    // lock is already given back and this does nothing.
    releaseRow();
    // The pages go before the detail servers they were given.
    std::vector<gui::Window*> made;
    // A page standing in two slots is collected once, because deleting it twice would be undefined
    // behaviour. The general page is held apart from the slots and is added after them.
    for (gui::Window* page : pages_)
        if (page != nullptr && std::find(made.begin(), made.end(), page) == made.end())
            made.push_back(page);
    if (general_ != nullptr) made.push_back(general_);
    for (gui::Window* page : made) delete page;
    closeDetailTables();
}

void DLGTABVERTRAEGE::MOVE(const gui::Event&) {
    tabs().selectTab(tabs().selectedIndex());
    setFocus();
}

gui::TabControl& DLGTABVERTRAEGE::tabs() const {
    return *control<gui::TabControl>("TAB1");
}

// Each of the three may stay null when its file is not there; whoever uses them checks for that.
void DLGTABVERTRAEGE::openDetailTables() {
    motor_ = openDetail(folders_, "VKFZ.dbf", {"VKFZ.ntx", "VKFZ2.ntx"});
    household_ = openDetail(folders_, "VHausr.dbf", {"VHausr2.ntx"});
    glass_ = openDetail(folders_, "VGlas.dbf", {"VGlas.ntx"});
}

// Can run twice, from PSHOK and again from the destructor: used() skips a server that is already
// closed.
void DLGTABVERTRAEGE::closeDetailTables() {
    // Closed, not dropped: the line pages keep their pointers until the dialog is deleted.
    for (auto* server : {&glass_, &motor_, &household_})
        if (*server && (*server)->used()) (*server)->close();
}

// Sets only the part of the caption before the currency. For an address the full name is read
// through a server of its own, so no other server on that table is moved. When the file or the
// customer is not found, or the owner kind is none of the three, the base caption stays as it was.
void DLGTABVERTRAEGE::buildCaption(const std::string& name) {
    if (isOwnerKind(ownerKind_, "ADRESS")) {
        const std::string path = folders_.inAddress("Adressen.dbf");
        dbf::DbServer addresses;
        if (os::fileExists(path) && addresses.open(path)) {
            addresses.setIndex(folders_.inAddress("Adressnr.ntx"));
            addresses.setOrder(1);
            addresses.goTop();
            if (addresses.seek(rt::Value(addressNumber_))) {
                baseCaption_ = "Vertrag von " + addresses.fieldTrimmed("VNAME") + " " +
                               addresses.fieldTrimmed("NNAME");
            }
            addresses.close();
        }
    } else if (isOwnerKind(ownerKind_, "GESELL")) {
        baseCaption_ = "Vertrag von " + name + " bei " + contracts_->fieldTrimmed("GESELL");
    } else if (isOwnerKind(ownerKind_, "VERMITT")) {
        baseCaption_ = "Vertrag von " + name + " durch " + contracts_->fieldTrimmed("VERMITTLER");
    }
}

// Three outcomes: the row was locked already, and lockTaken_ stays false so that this dialog does
// not release a lock it did not take; the lock is taken here and given back by releaseRow; or it
// is refused and the dialog becomes read-only. Read-only makes PSHOK skip its checks and the save,
// and switchCurrency do nothing.
void DLGTABVERTRAEGE::lockRow() {
    if (contracts_->eof()) return;
    row_ = contracts_->recNo();
    if (contracts_->isLocked(row_)) return;  // the list page holds it already
    if (contracts_->rlock(row_)) {
        lockTaken_ = true;
        return;
    }
    readOnly_ = true;
    gui::infoBox(this, "Hinweis",
                 "Der Vertrag Nr. " + rt::alltrim(rt::str(contractNumber_, 6, 0)) + " von  " +
                     contracts_->fieldTrimmed("NNAME") +
                     "\r\nwird durch einen anderen "
                     "Benutzer gesperrt! \r\nEine Bearbeitung ist derzeit nicht möglich.");
}

// Unlocks only a lock this dialog took. The flag is cleared first, so a second call does nothing.
void DLGTABVERTRAEGE::releaseRow() {
    if (!lockTaken_ || contracts_ == nullptr) return;
    lockTaken_ = false;
    contracts_->unlock(row_);
}

// Runs once: as soon as one line page exists, further calls return. A page keeps the slot number
// of its plan entry even when an earlier entry is empty or could not be made, because PSHOK2, the
// hand-over methods and the glass page address pages by slot.
void DLGTABVERTRAEGE::INIT2(const std::string& line) {
    if (linePagesMade_) return;
    const auto planned = linePagesFor(line, glassInsured_);
    LinePageContext context{*this, *contracts_, motor_.get(), glass_.get(), line};
    for (std::size_t i = 0; i < planned.size(); ++i) {
        if (planned[i].empty()) continue;
        gui::Window* page = createLinePage(planned[i].className, context);
        if (page == nullptr) continue;
        page->deleteWhenDestroyed();
        pages_[i] = page;
        linePagesMade_ = true;
        tabs().appendTab(planned[i].className, planned[i].caption, page);
    }
}

// Anything that does not begin with "EUR" in either case counts as DM, an empty currency too:
// "eur" gives " (in Euro)", "" gives " (in DM)". The suffix is added to the base caption, not to
// the shown one, so repeated calls do not pile up suffixes.
void DLGTABVERTRAEGE::REFRESHTITEL(const std::string& currency) {
    setCaption(baseCaption_ + (rt::upper(currency).starts_with("EUR") ? " (in Euro)" : " (in DM)"));
}

// Both ends are included, and a slot number outside pages_ throws through at(). Empty slots and
// pages that do not know the command are passed over.
void DLGTABVERTRAEGE::runOnPages(int first, int last, const char* command) {
    for (int i = first; i <= last; ++i) {
        gui::Window* page = pages_.at(std::size_t(i));
        if (page != nullptr && page->hasCommand(command)) page->runCommand(command);
    }
}

// The first line page saves through its own PSHOK, the second and third through PSHSPEICHERN. Slot
// 1 is reached whether or not its tab is shown, so a glass page without a tab is saved as well.
void DLGTABVERTRAEGE::PSHOK2() {
    runOnPages(0, 0, "PSHOK");
    runOnPages(1, 2, "PSHSPEICHERN");
}

// First every check, then the save, then the release of tables and lock, and endDialog last. Any
// early return leaves the dialog open with its tables open and its lock held, so the clerk can go
// on typing and close again.
void DLGTABVERTRAEGE::PSHOK() {
    // A date that does not exist keeps the dialog open on that field; nothing is saved.
    if (!readOnly_) {
        if (general_ != nullptr && !gui::acceptDates(*general_)) return;
        for (gui::Window* page : pages_)
            if (page != nullptr && !gui::acceptDates(*page)) return;
        if (general_ != nullptr && !gui::acceptDateOrders(*general_, kDlgtabvertraegeDatePairs))
            return;
        if (general_ != nullptr && !general_->acceptTexts()) return;
        if (general_ != nullptr && !general_->acceptState()) {
            if (tabs().tabCount() > 0) tabs().selectTab(0);
            return;
        }
        // A line page that cannot take its input keeps the dialog open on it, input and all.
        for (gui::Window* page : pages_) {
            auto* saving = dynamic_cast<LinePageSaveCheck*>(page);
            if (saving == nullptr || saving->readyToSave()) continue;
            for (int t = 0; t < tabs().tabCount(); ++t)
                if (tabs().pageAt(t) == page) tabs().selectTab(t);
            return;
        }
    }
    // Runs for a read-only contract too. It comes before the test below, so that a row given up or
    // a KEEPASSTORED during this call is respected.
    if (general_ != nullptr) general_->PSHOK();
    if (!readOnly_ && !keptAsStored_ && general_ != nullptr && general_->hasRow() &&
        !saveAsOneChange())
        return;
    // Only after the save, which enrols these servers and writes through them. The lock likewise
    // goes last, so nobody else can take the row while it is being written.
    closeDetailTables();
    releaseRow();
    endDialog(1);
}

// Gives up what was typed. The flag makes PSHOK pass over saveAsOneChange and still close the
// dialog; the buffers are discarded so that no later move or commit writes them.
void DLGTABVERTRAEGE::KEEPASSTORED() {
    keptAsStored_ = true;
    contracts_->discardChanges();
    for (dbf::DbServer* server : lineServers()) server->discardChanges();
    // A line row a page appended on opening, the contract having none, goes again: the
    // contract stays as it was stored. All such rows as one change.
    std::vector<LinePageSaveCheck*> appended;
    // appendedRow() is 0 for a page that added no row. Each page is listed once, so its row is
    // dropped once even if it stands in two slots.
    for (gui::Window* page : pages_) {
        auto* saving = dynamic_cast<LinePageSaveCheck*>(page);
        if (saving != nullptr && saving->appendedRow() != 0 &&
            std::find(appended.begin(), appended.end(), saving) == appended.end())
            appended.push_back(saving);
    }
    if (appended.empty()) return;
    fw::WindowChange change(this, fw::contractChanges(folders_.programFolder()),
                            "Die beim Öffnen angelegte leere Spartenzeile des Vertrags wurde "
                            "nicht wieder entfernt.");
    // When the change cannot begin, the appended rows are left where they are; dropping them
    // outside a change could remove only some of them.
    if (!change.ready()) return;
    for (dbf::DbServer* server : lineServers()) change.change().enrol(*server);
    for (LinePageSaveCheck* page : appended) page->dropAppendedRow();
    change.commit();
}

// The tables the line pages save to, followed by the dialog's own detail tables, each open server
// once. A page usually saves through a server that the dialog holds too, and the search keeps it
// from being enrolled twice.
std::vector<dbf::DbServer*> DLGTABVERTRAEGE::lineServers() const {
    std::vector<dbf::DbServer*> servers;
    const auto add = [&servers](dbf::DbServer* server) {
        if (server != nullptr && server->used() &&
            std::find(servers.begin(), servers.end(), server) == servers.end())
            servers.push_back(server);
    };
    for (gui::Window* page : pages_)
        if (auto* saving = dynamic_cast<LinePageSaveCheck*>(page)) add(saving->savedTable());
    for (const auto* server : {&glass_, &motor_, &household_}) add(server->get());
    return servers;
}

// The contract's row, the customer's flags and the line pages' rows go in as one change
// (framework/changegroups.h): a kill in between leaves them as before or as after once the next
// one takes the gate, opens one of the tables or starts, and nothing written stays when a write
// fails. False, the dialog open with what was typed, when the change could not begin.
bool DLGTABVERTRAEGE::saveAsOneChange() {
    fw::WindowChange change(this, fw::contractChanges(folders_.programFolder()),
                            "Der Vertrag wurde nicht gespeichert.");
    if (!change.ready()) return false;
    // Every table is enrolled before the first write to it; a write to a table outside the change
    // would not be undone with the others. The address table is enrolled inside updateCustomer,
    // because only there is it known which server is used.
    change.change().enrol(*contracts_);
    for (dbf::DbServer* server : lineServers()) change.change().enrol(*server);
    if (isOwnerKind(ownerKind_, "ADRESS")) updateCustomer(&change.change());
    // For a discarded contract the line pages do not save, though the customer's flags have been
    // updated just above.
    if (!discarded_) PSHOK2();
    contracts_->commit();
    // Told when it fails: nothing of the save stayed.
    change.commit();
    return true;
}

// Closing the window goes the same way as "Schließen", checks and save included. If PSHOK refuses,
// the dialog has not ended and the window stays open; once it has ended, nothing is saved a second
// time.
bool DLGTABVERTRAEGE::QUERYCLOSE(const gui::Event&) {
    if (!isEnded()) PSHOK();
    return isEnded();
}

void DLGTABVERTRAEGE::updateCustomer(dbf::ChangeSet* change) {
    // The state is read even from a row just discarded: the customer keeps what it said.
    const std::string state = contracts_->fieldGet("VERTRAG").asString();
    dbf::DbServer* addresses = nullptr;
    // The owner's server is preferred, used at the row it stands on. It serves only if it has the
    // field KENNZ, which a contract list would lack; otherwise the address file is opened here and
    // the customer looked up by number. Without file or customer the flags stay as they are.
    if (auto* page = dynamic_cast<gui::DataWindow*>(owner()); page != nullptr)
        addresses = page->server();
    dbf::DbServer own;
    if (addresses == nullptr || addresses->fieldPos("KENNZ") == 0) {
        const std::string path = folders_.inAddress("Adressen.dbf");
        if (!os::fileExists(path) || !own.open(path)) return;
        own.setIndex(folders_.inAddress("Adressnr.ntx"));
        if (!own.seek(rt::Value(addressNumber_))) return;
        addresses = &own;
    }
    // Before the flags are written, so that they belong to the contract's change. Without a change
    // set they are written on their own.
    if (change != nullptr) change->enrol(*addresses);
    const CustomerFlagsChange flags = updateCustomerFlags(*addresses, state);
    // True only when the address file was opened here. The owner's server stays open, as it
    // belongs to that window.
    if (own.used()) {
        own.commit();
        own.close();
    }
    if (!flags.refreshWindows) return;
    if (fw::ShellHooks* hooks = fw::shellHooks(fw::GETSHELL(*this))) {
        // Works on a copy of the list, so a window that registers or leaves during a refresh does
        // not disturb the loop.
        const std::vector<gui::Window*> windows = hooks->registeredChildren();
        for (gui::Window* window : windows)
            if (window->isA("DTAADRESS")) window->runCommand("REFRESHNEU");
    }
}

// This and the next two pass a value typed on the general page to the first line page. The cast
// gives null for an empty slot as well as for a page that takes no such values, and then nothing
// happens.
void DLGTABVERTRAEGE::UEBERGEBENGES(const std::string& insurer) {
    if (auto* page = dynamic_cast<LinePageHandOver*>(pages_[0]))
        page->ZWISCHENSPEICHERNGES(insurer);
}

void DLGTABVERTRAEGE::UEBERGEBENNR(const std::string& policyNumber) {
    if (auto* page = dynamic_cast<LinePageHandOver*>(pages_[0]))
        page->ZWISCHENSPEICHERNNR(policyNumber);
}

void DLGTABVERTRAEGE::UEBERGEBENPERSON(const std::string& person) {
    if (auto* page = dynamic_cast<LinePageHandOver*>(pages_[0]))
        page->ZWISCHENSPEICHERNPERSON(person);
}

void DLGTABVERTRAEGE::PSHDECKUNGSAUFTRAG() {
    if (general_ != nullptr) general_->PSHDECKUNGSAUFTRAG();
}

void DLGTABVERTRAEGE::PSHDECKUNGSAUFTRAGSHOW() {
    control("PSHDECKUNGSAUFTRAG")->show();
}

void DLGTABVERTRAEGE::PSHDECKUNGSAUFTRAGHIDE() {
    control("PSHDECKUNGSAUFTRAG")->hide();
}

// Shows the glass page as second line page. A page already in slot 1 is used again if it is of the
// right class: after yes, no, yes the second yes only appends the tab, and the input typed before
// is still there. With the tab already shown nothing happens.
void DLGTABVERTRAEGE::PSHTABGLASJA() {
    const LinePageSlot slot = glassPage();
    if (tabs().tabIndex(slot.className) >= 0) return;
    gui::Window* page = pages_[1];
    if (page == nullptr || !page->isA(slot.className)) {
        LinePageContext context{*this,        *contracts_,      motor_.get(),
                                glass_.get(), general_->line(), true};
        page = createLinePage(slot.className, context);
        if (page == nullptr) return;
        page->deleteWhenDestroyed();
        pages_[1] = page;
    }
    tabs().appendTab(slot.className, slot.caption, page);
}

void DLGTABVERTRAEGE::PSHTABGLASNEIN() {
    // The page stays the second line page (it still saves at close); only its tab goes.
    const LinePageSlot slot = glassPage();
    if (tabs().tabIndex(slot.className) < 0) return;
    tabs().deleteTab(slot.className);
    if (pages_[1] != nullptr) pages_[1]->hide();
    // Back to the household page when it has a tab, since the page just removed may have been the
    // one in front.
    if (tabs().tabIndex("DLGHAUSRAT") >= 0) tabs().selectTab("DLGHAUSRAT");
}

// The dialog is started by its name and gets its values by position, so their order here is part
// of the agreement with DLGMAIL.
void DLGTABVERTRAEGE::PSHMAIL() {
    shell::runDialog("DLGMAIL", this,
                     {rt::Value(addressNumber_), rt::Value(mailLine_), rt::Value(mailInsurer_),
                      rt::Value(coverFrom_), rt::Value(coverUntil_)});
}

// toEuro gives the direction. With linePages false only the claims are converted, for a caller
// that deals with the line pages itself. A read-only contract is left alone, because its row is
// locked by someone else.
void DLGTABVERTRAEGE::switchCurrency(bool toEuro, bool linePages) {
    if (readOnly_) return;
    // The line pages' rows and the contract's claims change their currency as one change
    // (within the contract page's own switch when that runs).
    fw::WindowChange change(this, fw::contractChanges(folders_.programFolder()),
                            "Die Währung des Vertrags wurde nicht umgestellt.");
    if (!change.ready()) return;
    if (linePages) runOnPages(0, 2, toEuro ? "PSHDEM2EUR" : "PSHEUR2DEM");
    const Currency target = toEuro ? Currency::EUR : Currency::DEM;
    // Through the list page's own claims server: it may hold a claim row edited and not yet
    // written, which a second server would convert from the file only to have the list page's
    // server write the old amounts back over it later. Its first move writes the row, and the
    // walk converts it with the others.
    auto* list = dynamic_cast<TABVERTRAEGE*>(owner());
    // This path commits and returns on its own; falling through would convert the same claims
    // again through a second server.
    if (list != nullptr && list->DBSCHADEN().used()) {
        convertClaims(list->DBSCHADEN(), contractNumber_, target);
        change.commit();
        return;
    }
    // Reached when the owner is no contract list or its claims server is closed. A missing claims
    // file is no error: the line pages' conversion is still committed below.
    const std::string path = folders_.inProgram("Schaden.dbf");
    dbf::DbServer claims;
    if (os::fileExists(path) && claims.open(path)) {
        convertClaims(claims, contractNumber_, target);
        claims.close();
    }
    change.commit();
}

void DLGTABVERTRAEGE::SPARTEDEM2EUR() {
    switchCurrency(true, true);
}

void DLGTABVERTRAEGE::SPARTEEUR2DEM() {
    switchCurrency(false, true);
}

}  // namespace contracts
