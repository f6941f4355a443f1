// prov::WINSHELL: construction, SHOW with the first start, the child list, the availability of
// the commands and the status bar. The command methods are in winshellcommands.cpp.

#include "commission/shell/winshell.h"

#include <QTimer>

#include <algorithm>

#include "commission/shell/dtastart.h"
#include "commission/shell/shellmenus.h"
#include "commission/shell/shellvariables.h"
#include "framework/brush.h"
#include "framework/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/cursor.h"
#include "platform/gui/menu.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/screen.h"
#include "platform/gui/statusbar.h"
#include "platform/os/files.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// What a command needs registered before it can do its work.
struct Requirement {
    // Spelled in capitals, because commandAvailable compares it with the upper-cased name.
    const char* command;
    // The window class or the dialog may be nullptr, which means that the command does not need
    // one.
    const char* windowClass;
    const char* dialog;
};

// A command without a line here counts as available, so a new command that depends on a registered
// window or dialog needs its own entry.
constexpr Requirement kRequirements[] = {
    {"STAMMANWENDER", "DTASTAMMANWENDER", nullptr},
    {"STAMMKONTO", "DTASTAMMKONTO", nullptr},
    {"STAMMGESELL", "DTASTAMMGESELL", nullptr},
    {"STAMMVERMITTLER", "DTASTAMMVERMITTLER", nullptr},
    {"STAMMAGENTURPROVISIONSSCHEMA", "DTAPROVSCHEMA", nullptr},
    {"ABRECHNUNGGESELLPA", "DTAPROVGESELLPA", nullptr},
    {"ABRECHNUNGGESELLPE", "DTAPROVGESELLPE", nullptr},
    {"ABRECHNUNGVERMITTLER", "DTAPROVVERMITTLERPA", nullptr},
    {"ABRECHNUNGGESELLAUS", "DTAPROVGESELLAUS", nullptr},
    {"ABRECHNUNGGESELLSEL", "DTAPROVGESELLSEL", nullptr},
    {"ABRECHNUNGGESELLZUORDNEN", "DTAPROVGESELLZUORDNEN", nullptr},
    {"EINSTELLUNGENSTORNORESERVE", nullptr, "DLGSTORNORESERVE"},
    {"SYSTEMANMELDEN", nullptr, "DLGPASSWORT"},
    {"SYSTEMREORGANISATION", nullptr, "DLGREORGANISATION"},
    {"HILFEUEBER", nullptr, "DLGABOUT"},
};

// The menu items that the full menu greys after the user's rights.
bool greyedByRights(const gui::Menu& menu, int id) {
    // The short menu is no MENDATA, so the cast yields nullptr and nothing in it is greyed for
    // rights.
    const auto* full = dynamic_cast<const MENDATA*>(&menu);
    return full != nullptr && full->greyedByRights(id);
}

}  // namespace

// Defined here so that the header needs no Qt include. The window's destructor therefore has to
// stay in this file, where the type is complete for the unique_ptr.
struct WINSHELL::Timer {
    QTimer clock;
};

WINSHELL::WINSHELL(gui::Window* owner, bool settingsAfterStart)
    : fwc::WINSHELLABSTRACT(owner),
      settingsAfterStart_(settingsAfterStart),
      timer_(std::make_unique<Timer>()) {
    applicationText_ = "Applikation: Quessa";
    versionText_ = "Version:     1.0 Rel.1";
    copyrightText_ = "Copyright © " + std::to_string(rt::today().year()) + " Quendor Software";

    // Every window of the program opens inside the window area, made smaller when it would
    // not fit, whatever is open already.
    setKeepChildrenInside(true);
    // The bar has to exist before the two items are added to it through statusBar().
    enableStatusBar(true);
    statusBar()->addItem("USER", 120);
    statusBar()->addItem("ZEIT", 0, rt::timeOfDay().text());
    // The lambda holds the bare window pointer. That works because the window owns the clock, and
    // the connection ends with the clock.
    QObject::connect(&timer_->clock, &QTimer::timeout, [this] { updateTime(); });
    timer_->clock.start(1000);

    setShortMenu();
}

WINSHELL::~WINSHELL() {
    // Stopped first, so that no tick reaches updateTime while the window is being taken down.
    timer_->clock.stop();
}

void WINSHELL::updateTime() {
    if (statusBar() != nullptr) statusBar()->setItemText("ZEIT", rt::timeOfDay().text());
}

void WINSHELL::setShortMenu() {
    // The new menu must be in place before updateCommandItems, which works on whatever menu()
    // returns.
    setMenu(std::make_unique<MENSHELL_VO>(this));
    loggedIn_ = false;
    updateCommandItems();
}

void WINSHELL::SHOW(int showMode) {
    // Minimised and maximised windows skip the sizing and keep the size and origin they had.
    if (showMode != 2 && showMode != 3) {
        // Three quarters of the screen, and at least room for the start page, as far as the
        // screen allows; centred.
        const gui::Rect screen = gui::availableScreen();
        // On a 1920 x 1080 area this gives 1440 x 810. On 1024 x 768 three quarters would be 768 x
        // 576, so the minimum of 800 x 660 applies; on 800 x 600 the outer min cuts the height to
        // 600.
        const int width = std::min(screen.width, std::max(screen.width * 3 / 4, 800));
        const int height = std::min(screen.height, std::max(screen.height * 3 / 4, 660));
        setSize({width, height});
        // The screen's own origin is added because the available area need not begin at 0, 0.
        setOrigin({screen.x + (screen.width - width) / 2, screen.y + (screen.height - height) / 2});
    }
    show(showMode == 3   ? gui::ShowState::Maximized
         : showMode == 2 ? gui::ShowState::Minimized
                         : gui::ShowState::Normal);
    {
        // The block ends the wait cursor before the login asks the user for input.
        gui::ScopedWaitCursor wait;
        FARBENDEFINIEREN();
        SYSTEMGRUNDLAGEN();
        runFirstStart();
    }
    // The login comes after the first start, which creates the tables on a new installation.
    SYSTEMANMELDEN();
    SYSTEMSTART();
    if (settingsAfterStart_) OPTIONENEINSTELLUNGEN();
}

void WINSHELL::runFirstStart() {
    const std::string steuP = programFile("SteuP.dbf");
    // Without the file, or when it cannot be opened, the first start is passed over silently and
    // the start-up goes on to the login.
    if (!os::fileExists(steuP)) return;
    dbf::DbServer table;
    if (!table.open(steuP, /*shared=*/true)) return;
    table.goTop();
    // An empty table is at its end right after goTop and starts nothing; only a row with START 0
    // does.
    if (!table.eof() && table.fieldGet("START").asNumber() == 0) {
        // The flag turns only when the creation really ran: without it the next start tries
        // again instead of leaving an installation without tables.
        if (fw::runRoutine("DATEIEN:ANLEGEN", *this)) {
            if (table.rlock(table.recNo())) {
                table.fieldPut("START", 1);
                table.commit();
                table.unlock(table.recNo());
            }
            firstStartCompleted_ = true;
            gui::infoBox(this, "Erste Anmeldung",
                         "Beim ersten Start melden Sie sich bitte mit dem\r\n"
                         "Usernamen  Admin  an. Es wird kein Passwort benötigt.");
        }
    }
    table.close();
}

// --- the child list ----------------------------------------------------------------------------

void WINSHELL::REGISTERCHILD(gui::Window* window) {
    const auto& list = registeredChildren();
    // A second registration of the same window is ignored before the base class sees it, which
    // keeps each window listed once.
    if (std::find(list.begin(), list.end(), window) != list.end()) return;
    fwc::WINSHELLABSTRACT::REGISTERCHILD(window);
}

gui::Window* WINSHELL::FINDCHILDCLASS(std::string_view className) const {
    for (gui::Window* w : registeredChildren())
        if (!w->isDestroyed() && w->className() == className) return w;
    return nullptr;
}

std::vector<gui::Window*> WINSHELL::openWindows() const {
    std::vector<gui::Window*> open;
    // A window can be both an MDI child and registered. The search in the result enters it once,
    // at the place where it was first met.
    const auto add = [&open](gui::Window* w) {
        if (w == nullptr || w->isDestroyed() || w->className() == "DTASTART") return;
        if (std::find(open.begin(), open.end(), w) == open.end()) open.push_back(w);
    };
    for (gui::Window* w : mdiChildren()) add(w);
    for (gui::Window* w : registeredChildren()) add(w);
    return open;
}

// --- availability ------------------------------------------------------------------------------

bool WINSHELL::commandAvailable(std::string_view command) const {
    // Callers may write the command in any case; the table and the test below use capitals.
    const std::string name = rt::upper(command);
    for (const Requirement& need : kRequirements) {
        if (name != need.command) continue;
        if (need.windowClass && !fw::hasWindowClass(need.windowClass)) return false;
        if (need.dialog && !fw::hasDialog(need.dialog)) return false;
    }
    // The reorganisation needs more than its dialog from the table: the routine that creates the
    // tables must be registered too.
    if (name == "SYSTEMREORGANISATION") return fw::hasRoutine("DATEIEN:ANLEGEN");
    return true;
}

void WINSHELL::updateCommandItems() {
    gui::Menu* bar = menu();
    if (bar == nullptr) return;
    for (int id : bar->itemIds()) {
        const std::string command = bar->commandName(id);
        // An item without a command name is left in the state it has.
        if (command.empty()) continue;
        // Both conditions are set together on every pass, so an item greyed earlier is enabled
        // again once its command is available and the rights allow it.
        bar->setItemEnabled(id, commandAvailable(command) && !greyedByRights(*bar, id));
    }
}

void WINSHELL::MENUINIT(const gui::Event& event) {
    fwc::WINSHELLABSTRACT::MENUINIT(event);
    // Refreshed each time a menu is about to open, so the items follow the registrations and
    // rights of that moment.
    updateCommandItems();
}

void WINSHELL::RESIZE(const gui::ResizeEvent& event) {
    fwc::WINSHELLABSTRACT::RESIZE(event);
    // With no start page open the search returns nullptr, the cast passes it on and nothing is
    // centred.
    if (auto* start = dynamic_cast<DTASTART*>(FINDCHILDCLASS("DTASTART"))) start->CENTREONOWNER();
}

// --- colours and lists -------------------------------------------------------------------------

void WINSHELL::FARBENDEFINIEREN() {
    // The FG entries are stored as COLOR and the BG entries as BRUSH; code that fetches them by
    // these keys has to expect the matching type.
    SETGLOBAL("COLORFGHEADLINE", COLOR::make({0, 0, 147}));
    SETGLOBAL("COLORFGSORTIERUNG", COLOR::make({255, 0, 0}));
    SETGLOBAL("COLORBGFOOTER", BRUSH::make({222, 222, 222}));
    SETGLOBAL("COLORFGFOOTER", COLOR::make({0, 0, 147}));
    SETGLOBAL("COLORBGKONTRASTHEADER", BRUSH::make({240, 144, 80}));
    SETGLOBAL("COLORBGKONTRASTLINE", BRUSH::make({248, 184, 128}));
}

void WINSHELL::SYSTEMGRUNDLAGEN() {
    SETGLOBAL("BUCHUNGSSPARTEN", rt::Value::array({"<alle>", "ohne Spartentrennung", "KV", "LV",
                                                   "Sach", "Invest", "Bauspar"}));
}

}  // namespace prov
