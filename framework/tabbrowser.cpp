// The column-view tab page: the whole table of its window in a grid, fields set per owner.
#include "framework/tabbrowser.h"

#include "framework/columncaptions.h"
#include "framework/dbowner.h"
#include "framework/gridbrush.h"
#include "framework/tabstandard.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/colorcondition.h"

namespace fw {

namespace {

// Builds a tab page around one grid and fills that grid from the table of the owner window. The
// base class creates the controls from the constant form data below and keeps the grid; the
// derived class then sets up its look, binds it to the owner's table and captions the columns.
// Which fields appear depends on the owner's class name. The table is asked from the owner again
// when the page is linked, and the grid lets go of it in the destructor. A second, sub-form class
// is built the same way from a form without controls.
constexpr gui::ControlRow kTabbrowserRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::CustomControl,
     .name = "BROWSER",
     .x = 3,
     .y = 2,
     .width = 488,
     .height = 250,
     .className = "bBrowser"},
};

constexpr gui::FormSpec kTabbrowserForm{.name = "tabBrowser_vo",
                                        .caption = "tabWindow Caption",
                                        .width = 492,
                                        .height = 254,
                                        .font = {"MS Shell Dlg", 8},
                                        .controls = kTabbrowserRows};

constexpr gui::FormSpec kSubForm{.name = "subTabBrowser_vo",
                                 .caption = "subWindow Caption",
                                 .width = 62,
                                 .height = 56,
                                 .font = {"MS Sans Serif", 8}};

// Rows at even positions of the server's order.
constexpr const char* kTabbrowserEvenRows = "Server:OrderKeyNo%2=0";

// Gives null both for a missing owner and for one that is no DbOwner, so callers have to test the
// result.
dbf::DbServer* ownerDb(const gui::Window* owner) {
    const auto* o = dynamic_cast<const DbOwner*>(owner);
    return o != nullptr ? o->DB() : nullptr;
}

}  // namespace

// --- TABBROWSER_VO ----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABBROWSER_VO, TABTAB)

const gui::FormSpec& TABBROWSER_VO::form() {
    return kTabbrowserForm;
}

// The grid classes are registered before buildForm, since the form's row names the class
// "bBrowser". The control is then looked up by name and used without a test, so the name here and
// in the row must stay the same. The server is handed only to PREINIT and POSTINIT.
TABBROWSER_VO::TABBROWSER_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : TABTAB(owner, id) {
    PREINIT(owner, id, server);
    grid::registerGridClasses();
    gui::buildForm(*this, kTabbrowserForm);
    browser_ = control<grid::Browser>("BROWSER");
    browser_->Editable(false);
    browser_->GridInEmptyArea(false);
    browser_->hyperLabel().name = "BROWSER";
    setCaption("tabWindow Caption");
    HYPERLABEL(gui::HyperLabel{"TABBROWSER_VO", "tabWindow Caption", {}, {}});
    POSTINIT(owner, id, server);
}

TABBROWSER_VO::~TABBROWSER_VO() = default;

// Both hooks are called from the constructor, where a derived class's version cannot be reached,
// because that part of the object does not exist yet.
void TABBROWSER_VO::PREINIT(gui::Window*, int, dbf::DbServer*) {}
void TABBROWSER_VO::POSTINIT(gui::Window*, int, dbf::DbServer*) {}

// --- TABBROWSER -------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABBROWSER, TABBROWSER_VO)

const std::vector<std::string>& TABBROWSER::columnSet(std::string_view ownerClass) {
    // The lists are static because the function returns a reference; they are built on the first
    // call and then shared by later pages.
    static const std::vector<std::string> brokers{"VERMITTNR", "ANREDE",    "VNAME", "NNAME",
                                                  "GEBDAT",    "STRASSE",   "PLZ",   "ORT",
                                                  "TELEFONA",  "VERMEMAIL1"};
    static const std::vector<std::string> insurers{"GESNR",  "GKURZ",    "GESELL",   "SPARTE",
                                                   "EIGENE", "HVFIRMA1", "HVFIRMA2", "HVSTRASSE",
                                                   "HVPLZ",  "HVORT",    "HVTEL1"};
    static const std::vector<std::string> addresses{"ADRESSNR", "ANREDE",   "VNAME",    "NNAME",
                                                    "GEBDAT",   "STRASSE",  "PLZ",      "ORT",
                                                    "TELEFONA", "TELEFONB", "TELEFONC", "TELEFOND",
                                                    "FAX",      "BERUFNR",  "BSTATUS1", "BSTATUS2"};
    if (ownerClass == "DTAVERMITTLER") return brokers;
    if (ownerClass == "DTAGESELL") return insurers;
    // Any other class name ends up here, including the empty one the constructor passes when there
    // is no owner.
    return addresses;
}

// Takes its table from the owner, not from the server argument, which is just passed on to the
// base. The columns must be bound by Use before the caption loop, which replaces the caption of
// each column in the grid's list.
TABBROWSER::TABBROWSER(gui::Window* owner, int id, dbf::DbServer* server)
    : TABBROWSER_VO(owner, id, server) {
    grid::Browser& grid = BROWSER();
    grid.CurrentMode(49);
    grid.Freeze(4);
    grid.RowHeight(18);
    dbf::DbServer* db = ownerDb(owner);
    // Rows whose key number in the order is even get the grid brush: number 6 matches, as 6 % 2 is
    // 0, and number 7 does not. The condition is added even when the owner has no table.
    grid.ColorCondition().Add(
        grid::ColorCondition(kTabbrowserEvenRows, db, std::nullopt, gridBrush()));
    const std::string ownerClass = owner != nullptr ? owner->className() : std::string();
    // A window whose table could not be opened (unreadable, held by a reorganisation) shows an
    // empty column view: its columns are the fields of an open table.
    if (db != nullptr && db->used()) grid.Use(db, columnSet(ownerClass));
    const auto* dbOwner = dynamic_cast<const DbOwner*>(owner);
    const schema::TableDecl* table = dbOwner != nullptr ? dbOwner->declaration() : nullptr;
    for (grid::Column* column : grid.ColumnList())
        column->Caption(columnCaption(table, column->source()));
    grid.Recalculate();
}

// This body runs before the base destructors, so the grid can still be reached and is detached
// from the owner's table before the page is torn down.
TABBROWSER::~TABBROWSER() {
    BROWSER().Use(static_cast<dbf::DbServer*>(nullptr));
}

// Links whatever table the owner has at this moment, even none. The record change is announced
// after linking, and only on an open table.
void TABBROWSER::LINKSERVER() {
    dbf::DbServer* db = ownerDb(owner());
    TABTAB::LINKSERVER(db);
    if (db != nullptr && db->used()) db->notify(dbf::Notification::RecordChange);
}

// --- SUBTABBROWSER_VO -------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(SUBTABBROWSER_VO, SUBWINDOW)

const gui::FormSpec& SUBTABBROWSER_VO::form() {
    return kSubForm;
}

// SUBWINDOW is given no server here, so its default of null applies; the argument goes to the two
// hooks alone.
SUBTABBROWSER_VO::SUBTABBROWSER_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : SUBWINDOW(owner, id) {
    PREINIT(owner, id, server);
    gui::buildForm(*this, kSubForm);
    setCaption("subWindow Caption");
    HYPERLABEL(gui::HyperLabel{"SUBTABBROWSER_VO", "subWindow Caption", {}, {}});
    POSTINIT(owner, id, server);
}

SUBTABBROWSER_VO::~SUBTABBROWSER_VO() = default;

void SUBTABBROWSER_VO::PREINIT(gui::Window*, int, dbf::DbServer*) {}
void SUBTABBROWSER_VO::POSTINIT(gui::Window*, int, dbf::DbServer*) {}

// The page class becomes known under this name only once the function has been called, so the call
// must come before a page is requested by that name.
void registerTabBrowser() {
    registerPageClass<TABBROWSER>("TABBROWSER");
}

}  // namespace fw
