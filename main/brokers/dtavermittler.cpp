// The broker window: its full or restricted page set over the one broker server.
#include "main/brokers/dtavermittler.h"

#include "framework/mendata.h"
#include "main/brokers/tabvermittler1.h"
#include "main/shell/globalstore.h"
#include "main/shell/passwordstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/sharedlists.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/menu.h"
#include "platform/gui/toolbar.h"
#include "platform/os/paths.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace brokers {

const std::vector<fw::PageRow>& fullPageRows() {
    static const std::vector<fw::PageRow> rows{
        {"TABVERMITTLER1", " Vermittler ", 1, "Eingabemaske für Vemittler"},
        {"TABBROWSER", " ", 2, "Spaltendarstellung"},
        {"TABNOTIZ", " Historie ", std::nullopt, "Notizen zum Vermittler"},
        {"TABVERTRAEGE", " Verträge ", std::nullopt, "Verträge des aktuellen Vermittlers"},
        {"TABDOKUMENTE", " Dokumente ", std::nullopt, "Dokumente zum aktuellen Vermittler"},
    };
    return rows;
}

const std::vector<fw::PageRow>& restrictedPageRows() {
    static const std::vector<fw::PageRow> rows{
        {"TABVERTRAEGE", " Verträge ", std::nullopt, "Verträge des aktuellen Vermittlers"},
        {"TABDOKUMENTE", " Dokumente ", std::nullopt, "Dokumente zum aktuellen Vermittler"},
    };
    return rows;
}

}  // namespace brokers

namespace {

constexpr gui::ControlRow kDtavermittlerRows[] = {fw::tabControlRow(507, 276)};

constexpr gui::FormSpec kDtavermittlerForm{.name = "dtaVermittler_vo",
                                           .caption = "Vermittler",
                                           .width = 507,
                                           .height = 276,
                                           .font = {"MS Sans Serif", 8},
                                           .controls = kDtavermittlerRows};

constexpr const char* kIndexes[] = {"Vermitt.ntx", "Vermitt2.ntx", "Vermitt3.ntx"};

// The commands a logged-in broker does not get: new, delete, word processing, the record
// steps and the search.
constexpr int kRestrictedItems[] = {
    fw::mendata::DATENSATZNEU, fw::mendata::DATENSATZLOESCHEN, fw::mendata::DATEITEXTVERARBEITUNG,
    fw::mendata::GOTOP,        fw::mendata::SKIPPREVIOUS,      fw::mendata::SKIPNEXT,
    fw::mendata::GOBOTTOM,     fw::mendata::DATENSATZSUCHEN};

// What a click on one of them tells.
constexpr const char* kRestrictedWhy =
    "Als Vermittler angemeldet sehen und bearbeiten Sie nur Ihre eigenen Daten. Dieser Befehl "
    "steht mit der Anmeldung mit dem Master-Passwort zur Verfügung.";

}  // namespace

// --- DTAVERMITTLER_VO --------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTAVERMITTLER_VO, fw::MasterDataWindow)

const gui::FormSpec& DTAVERMITTLER_VO::form() {
    return kDtavermittlerForm;
}

DTAVERMITTLER_VO::DTAVERMITTLER_VO(gui::Window* owner, int id)
    : fw::MasterDataWindow(owner, id, kDtavermittlerForm) {}

// --- DTAVERMITTLER -----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTAVERMITTLER, DTAVERMITTLER_VO, {"TOTOP", &DTAVERMITTLER::TOTOP},
                     {"REFRESHNEU", &DTAVERMITTLER::REFRESHNEU},
                     {"DATEITERMIN", &DTAVERMITTLER::DATEITERMIN},
                     {"DATEITEXTVERARBEITUNG", &DTAVERMITTLER::DATEITEXTVERARBEITUNG},
                     {"DATENSATZDRUCKEN", &DTAVERMITTLER::DATENSATZDRUCKEN},
                     {"DATENSATZLOESCHEN", &DTAVERMITTLER::DATENSATZLOESCHEN},
                     {"DATENSATZNEU", &DTAVERMITTLER::DATENSATZNEU},
                     {"DATENSATZSUCHEN", &DTAVERMITTLER::DATENSATZSUCHEN},
                     {"SKIPNEXT", &DTAVERMITTLER::SKIPNEXT},
                     {"SKIPPREVIOUS", &DTAVERMITTLER::SKIPPREVIOUS},
                     {"GOTOP", &DTAVERMITTLER::GOTOP}, {"GOBOTTOM", &DTAVERMITTLER::GOBOTTOM})

DTAVERMITTLER::DTAVERMITTLER(gui::Window* owner, const rt::Value& startPage, int id)
    : DTAVERMITTLER_VO(owner, id) {
    RT_ACTIVATION("DTAVERMITTLER:INIT");
    restricted_ = ZUGANGSSTATUS != "Master" && MASTERPWAKTIV != 0;
    if (restricted_) ownBroker_ = rt::upper(rt::trim(GETSETGLOBAL("VERMITTLERADRESSE").asString()));
    openTable();
    if (gui::Menu* bar = menu()) {
        for (int item : {fw::mendata::DATEIFILTER, fw::mendata::DATEISELEKTION})
            bar->disableItem(item);
        if (restricted_) {
            for (int item : kRestrictedItems) {
                bar->disableItem(item, kRestrictedWhy);
                if (bar->toolBar() != nullptr) bar->toolBar()->setItemEnabled(item, false);
            }
        }
    }
    use(db_.get());
    addPages(restricted_ ? brokers::restrictedPageRows() : brokers::fullPageRows());
    // Without its table the window shows no broker and takes nothing it could not save.
    if (!db_->used()) holdUnreadTable(os::joinPath(PROGRAMMPFAD, "Vermitt.dbf"), db_->refusal());
    SETNONRESIZE(false);
    CENTER();
    aDruckAuswahl_ = rt::Value::array();
    aDruckAuswahlMail_ = rt::Value::array();
    const int page = startPage.isNumber() ? static_cast<int>(startPage.asNumber()) : 0;
    // After a broker's login the window opens on his contracts; before any login (no master
    // password) it opens on its own first page, whatever tab another window showed last.
    const bool brokerLogin = !ZUGANGSSTATUS.empty() && ZUGANGSSTATUS != "Master";
    if (page == 4 || brokerLogin) selectPage("TABVERTRAEGE");
    URSPRUNG.assign(1, 'B');
    GETSETGLOBAL("DURSPRUNG", "B");
}

DTAVERMITTLER::~DTAVERMITTLER() = default;

void DTAVERMITTLER::openTable() {
    const std::string folder = PROGRAMMPFAD;
    if (!db_->open(os::joinPath(folder, "Vermitt.dbf"))) return;
    for (const char* index : kIndexes) db_->setIndex(os::joinPath(folder, index));
    db_->setOrder(1);
    if (restricted_) {
        // The logged-in broker's row alone: no other broker's contracts or documents can come
        // into this window, whoever asks it to move.
        const std::string own = ownBroker_;
        db_->setFilter(
            [own](dbf::DbServer& row) {
                return !own.empty() &&
                       rt::upper(rt::trim(row.fieldGet("VERMITTNR").asString())) == own;
            },
            "VERMITTNR == \"" + own + "\"");
    }
    db_->goTop();
}

void DTAVERMITTLER::seekRequested() {
    dbf::DbServer* db = DB();
    if (db == nullptr || !db->used()) return;
    if (restricted_) {
        db->goTop();
        return;
    }
    // A customer without a broker publishes a blank number: the window shows the broker it
    // stands on (the first when it was just opened), never the empty place behind the last one.
    // A number no broker has leaves it there too.
    const std::string number = GETSETGLOBAL("VERMITTLERADRESSE").asString();
    if (!rt::trim(number).empty()) {
        db->setOrder(1);
        const std::uint32_t before = db->recNo();
        if (!db->seek(rt::Value(number)) && before != 0) db->goTo(before);
    }
    if (db->eof()) db->goTop();
}

void DTAVERMITTLER::show(gui::ShowState state) {
    seekRequested();
    DTAVERMITTLER_VO::show(state);
}

void DTAVERMITTLER::TOTOP() {
    seekRequested();
    toTop();
}

void DTAVERMITTLER::destroy() {
    if (db_->used()) db_->close();
    EINLESENVERMITTLER();
    aDruckAuswahl_ = rt::Value();
    aDruckAuswahlMail_ = rt::Value();
    URSPRUNG.clear();
    // The broker's login ends with his window: the next broker command asks again.
    if (restricted_) ZUGANGSSTATUS.clear();
    DTAVERMITTLER_VO::destroy();
}

void DTAVERMITTLER::REFRESHNEU() {
    auto* data = dynamic_cast<gui::DataWindow*>(currentPage());
    if (data != nullptr && data->currentView() == gui::DataWindow::View::Browse) {
        data->refreshControls();
    } else if (dbf::DbServer* db = DB(); db != nullptr && db->used() && !db->eof()) {
        db->goTo(db->recNo());
        db->notify(dbf::Notification::RecordChange);
    }
}

void DTAVERMITTLER::DATEITERMIN() {
    if (restricted_) return;
    forward(selectPage("TABVERMITTLER1"), "DATEITERMIN");
}

void DTAVERMITTLER::DATEITEXTVERARBEITUNG() {
    if (restricted_ || selectedTab() == "TABVERTRAEGE") return;
    auto* page = dynamic_cast<TABVERMITTLER1*>(selectPage("TABVERMITTLER1"));
    dbf::DbServer* db = DB();
    if (page == nullptr || db == nullptr || !db->used()) return;
    // A dialog closed without one of its buttons must not repeat an earlier choice.
    aDruckAuswahlMail_ = rt::Value();
    const std::optional<int> result = shell::runDialog(
        "DLGDRUCKVERMITTLERMAIL", this, {rt::Value(db->countVisible()), rt::Value("")});
    if (!result || !aDruckAuswahlMail_.isArray()) return;
    const rt::Array& a = *aDruckAuswahlMail_.asArray();
    if (!a.empty() && a[0].isLogic() && a[0].asLogic())
        page->DATEITEXTVERARBEITUNG(aDruckAuswahlMail_);
    if (a.size() > 1 && a[1].isLogic() && a[1].asLogic()) page->DATEITEXTVERARBEITUNGMAIL();
}

void DTAVERMITTLER::DATENSATZDRUCKEN() {
    if (selectedTab() == "TABVERTRAEGE") {
        forward(currentPage(), "DATENSATZDRUCKEN");
        return;
    }
    // Without a broker page (the restricted window) there is nothing else to print.
    if (restricted_) return;
    dbf::DbServer* db = DB();
    if (db == nullptr || !db->used()) return;
    aDruckAuswahl_ = rt::Value();
    const std::optional<int> result =
        shell::runDialog("DLGDRUCKVERMITTLER", this, {rt::Value(db->countVisible())});
    if (!result || !aDruckAuswahl_.isArray()) return;
    if (auto* page = dynamic_cast<TABVERMITTLER1*>(selectPage("TABVERMITTLER1")))
        page->DATENSATZDRUCKEN(aDruckAuswahl_, *result);
}

void DTAVERMITTLER::DATENSATZLOESCHEN() {
    if (!restricted_) forward(selectPage("TABVERMITTLER1"), "DATENSATZLOESCHEN");
}

void DTAVERMITTLER::DATENSATZNEU() {
    if (!restricted_) forward(selectPage("TABVERMITTLER1"), "DATENSATZNEU");
}

void DTAVERMITTLER::DATENSATZSUCHEN() {
    if (!restricted_) forward(selectPage("TABVERMITTLER1"), "DATENSATZSUCHEN");
}

void DTAVERMITTLER::SKIPNEXT() {
    if (restricted_) return;
    if (selectedTab() == "TABVERMITTLER1" && forward(currentPage(), "SKIPNEXT")) return;
    DTAVERMITTLER_VO::SKIPNEXT();
}

void DTAVERMITTLER::SKIPPREVIOUS() {
    if (!restricted_) DTAVERMITTLER_VO::SKIPPREVIOUS();
}

void DTAVERMITTLER::GOTOP() {
    if (!restricted_) DTAVERMITTLER_VO::GOTOP();
}

void DTAVERMITTLER::GOBOTTOM() {
    if (!restricted_) DTAVERMITTLER_VO::GOBOTTOM();
}
