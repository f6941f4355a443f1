// The calendar window: day planner, resubmissions and to-dos over three day-keyed tables.
#include "main/calendar/dtatermin.h"

#include "framework/mendata.h"
#include "framework/tabstandard.h"
#include "main/calendar/calendarrules.h"
#include "main/calendar/dtatermin1.h"
#include "main/calendar/tabtodo.h"
#include "main/calendar/tabwv.h"
#include "main/reports/dlgdrucktermin.h"
#include "main/shell/iconclasses.h"
#include "main/shell/programvariables.h"
#include "platform/gui/menu.h"
#include "platform/gui/screen.h"

namespace {

// The single tab control fills the form: 421 wide like the window, and 1 + 216 = 217 high.
// Changing the form's size means changing this row too.
constexpr gui::ControlRow kDtaterminRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::TabControl,
     .name = "TABCONTROL",
     .x = 0,
     .y = 1,
     .width = 421,
     .height = 216,
     .className = "TABSTANDARD"},
};

constexpr gui::FormSpec kDtaterminForm{.name = "dtaTermin_vo",
                                       .caption = "Termine",
                                       .width = 421,
                                       .height = 217,
                                       .font = {"MS Sans Serif", 8},
                                       .controls = kDtaterminRows};

}  // namespace

// --- DTATERMIN_VO --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTATERMIN_VO, fw::DTAWINDOW)

const gui::FormSpec& DTATERMIN_VO::form() {
    return kDtaterminForm;
}

// The tab class is registered before buildForm because the form's only row asks for its control by
// the class name TABSTANDARD. The menu is set here as well, so the derived constructor can already
// disable items in it.
DTATERMIN_VO::DTATERMIN_VO(gui::Window* owner, int id) : fw::DTAWINDOW(owner, id) {
    fw::registerTabStandard();
    gui::buildForm(*this, kDtaterminForm);
    setMenu(std::make_unique<fw::MENDATA>(this));
    ATARVIK().applyTo(*this);
}

// --- DTATERMIN -----------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTATERMIN, DTATERMIN_VO, {"DATENSATZSUCHEN", &DTATERMIN::DATENSATZSUCHEN},
                     {"FENSTERSCHLIESSEN", &DTATERMIN::FENSTERSCHLIESSEN},
                     {"GOBOTTOM", &DTATERMIN::GOBOTTOM}, {"GOTOP", &DTATERMIN::GOTOP},
                     {"SKIPNEXT", &DTATERMIN::SKIPNEXT}, {"SKIPPREVIOUS", &DTATERMIN::SKIPPREVIOUS},
                     {"DATENSATZDRUCKEN", &DTATERMIN::DATENSATZDRUCKEN},
                     {"DATEITEXTVERARBEITUNG", &DTATERMIN::DATEITEXTVERARBEITUNG})

DTATERMIN::DTATERMIN(gui::Window* owner, int id) : DTATERMIN_VO(owner, id) {
    // Centred only with an owner and on a screen wider than 640 pixels; at exactly 640 the window
    // stays where it was put.
    if (owner != nullptr && gui::screenWidth() > 640) CENTER();
    if (gui::Menu* m = menu()) {
        for (int item : {fw::mendata::DATENSATZNEU, fw::mendata::DATEIFILTER,
                         fw::mendata::DATENSATZLOESCHEN, fw::mendata::DATEISELEKTION})
            m->disableItem(item);
    }
    SETNONRESIZE();

    // The tables are opened before the pages are built, since each page's constructor is handed
    // references to them.
    const std::string folder = shell::programFolders().addressFolder();
    calendar::openDeclared(days_, folder, "Datermin.dbf");
    calendar::openDeclared(resubmissions_, folder, "Datwv.dbf");
    calendar::openDeclared(todos_, folder, "Datodo.dbf");

    fw::TABSTANDARD& tabs = TABCONTROL();
    // All three pages get the same days_ table, so they share one current day; resubmissions and
    // to-dos add their own table beside it.
    plan_ = new DTATERMIN1(this, 0, days_);
    plan_->deleteWhenDestroyed();
    tabs.APPENDTAB("DTATERMIN1", "  Termine  ", plan_);
    wv_ = new TABWV(this, 0, days_, resubmissions_);
    wv_->deleteWhenDestroyed();
    tabs.APPENDTAB("TABWV", "  Wiedervorlagen  ", wv_);
    todo_ = new TABTODO(this, 0, days_, todos_);
    todo_->deleteWhenDestroyed();
    tabs.APPENDTAB("TABTODO", "  Todo  ", todo_);
    tabs.setTipText("DTATERMIN1", " Termine eingeben ");

    // Every page is attached and the first tab selected before the record change is announced, so
    // the announcement finds all three in place.
    plan_->use(&days_);
    wv_->use(&days_);
    todo_->use(&days_);
    tabs.SELECTTAB("DTATERMIN1");
    days_.notify(dbf::Notification::RecordChange);
}

// Covers a window deleted without destroy(): the pages let go of days_ before it ends with this
// object. Nothing is saved on this path; saving belongs to destroy().
DTATERMIN::~DTATERMIN() {
    if (!closed_) {
        if (plan_ != nullptr) plan_->use(nullptr);
        if (wv_ != nullptr) wv_->use(nullptr);
        if (todo_ != nullptr) todo_->use(nullptr);
    }
}

fw::TABSTANDARD& DTATERMIN::TABCONTROL() const {
    return *control<fw::TABSTANDARD>("TABCONTROL");
}

// Search and the record moves below go to the planner page whichever tab is in front; they act on
// the day table the other pages share.
void DTATERMIN::DATENSATZSUCHEN() {
    if (plan_ != nullptr) plan_->DATENSATZSUCHEN();
}

void DTATERMIN::FENSTERSCHLIESSEN() {
    destroy();
}

void DTATERMIN::GOBOTTOM() {
    if (plan_ != nullptr) plan_->goBottom();
}

void DTATERMIN::GOTOP() {
    if (plan_ != nullptr) plan_->goTop();
}

void DTATERMIN::SKIPNEXT() {
    if (plan_ != nullptr) plan_->SKIPNEXT();
}

void DTATERMIN::SKIPPREVIOUS() {
    if (plan_ != nullptr) plan_->skip(-1);
}

void DTATERMIN::DATENSATZDRUCKEN() {
    int result = 0;
    {
        // The inner block ends the dialog before printing starts, so its result and both dates are
        // taken out first. An empty first date prints nothing.
        reports::DLGDRUCKTERMIN dialog(this);
        dialog.show();
        result = dialog.result();
        print1_ = dialog.DDRUCKTERMIN1();
        print2_ = dialog.DDRUCKTERMIN2();
    }
    if (print1_.isEmpty() || plan_ == nullptr) return;
    // The day is saved first so that entries still held by the page are in the table when printing
    // begins.
    plan_->saveDay();
    plan_->DATENSATZDRUCKEN(print1_, print2_, result);
}

void DTATERMIN::destroy() {
    if (!closed_) {
        // Set before any work, so a second call skips the saving and closing, and the destructor
        // does not detach the pages again.
        closed_ = true;
        // The pages write what they hold before the tables go, the text of an edit that still
        // has the focus included.
        if (plan_ != nullptr) {
            // Control contents are taken over first, then the day is saved; the other way round
            // the last typed text would miss the save.
            plan_->writeControls();
            plan_->saveDay();
        }
        if (wv_ != nullptr) wv_->saveFocusedEdit();
        if (todo_ != nullptr) todo_->saveFocusedEdit();
        // Detaching comes after the saves, which still need the table, and before the closes, so
        // no page stays attached to a closed table.
        if (plan_ != nullptr) plan_->use(nullptr);
        if (wv_ != nullptr) wv_->use(nullptr);
        if (todo_ != nullptr) todo_->use(nullptr);
        days_.close();
        resubmissions_.close();
        todos_.close();
    }
    DTATERMIN_VO::destroy();
}
