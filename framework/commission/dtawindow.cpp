// The commission data windows' base: registration with the main window, activation, closing.

#include "framework/commission/dtawindow.h"

#include <QWidget>

#include <algorithm>

#include "framework/commission/winshellabstract.h"
#include "framework/inifile.h"
#include "framework/tabstandard.h"
#include "platform/gui/screen.h"
#include "platform/gui/tabcontrol.h"

namespace fwc {

TARVIK_COMMAND_TABLE(DTAWINDOW, fw::DTAWINDOW)

namespace {

// Gives nullptr without an owner or when the owner is another kind of window, so callers must test
// the result.
WINSHELLABSTRACT* mainWindowOf(gui::Window* owner) {
    return dynamic_cast<WINSHELLABSTRACT*>(owner);
}

}  // namespace

DTAWINDOW::DTAWINDOW(gui::Window* owner, int resourceId, dbf::DbServer* server)
    : fw::DTAWINDOW(owner, resourceId, server) {}

DTAWINDOW::~DTAWINDOW() {
    // The current child is cleared only if it is still this window; otherwise destroying a
    // background window would drop the active one.
    if (WINSHELLABSTRACT* main = mainWindowOf(owner()); main && main->CURRENTCHILD() == this)
        main->SETCHILD();
}

void DTAWINDOW::ADDTABPAGES(fw::TABSTANDARD& tabs, const std::vector<PageRow>& rows,
                            int startPage) {
    if (rows.empty()) return;
    fw::detail::appendPageRows(tabs, rows);
    // Only the address is kept, so the tab control must still exist whenever the window is shown.
    startPages_.emplace_back(&tabs, startPage);
}

void DTAWINDOW::ADDTABPAGESINI(fw::TABSTANDARD& tabs, std::string_view iniFile,
                               std::string_view section) {
    const fw::INIFILE ini(iniFile);
    const std::uint32_t count = ini.GETINT(section, "Laschen");
    std::vector<PageRow> rows;
    // A gap does not end the loop: with "Laschen" 3 and no "Lasche2", entries 1 and 3 become two
    // neighbouring tabs. A count of 0 leaves rows empty, and ADDTABPAGES then records nothing.
    for (std::uint32_t i = 1; i <= count; ++i) {
        std::string line = ini.GETSTRING(section, "Lasche" + std::to_string(i));
        std::replace(line.begin(), line.end(), '\t', ' ');
        PageRow row = fw::detail::pageRowOfIni(line);
        // A missing entry names no page class: a tab for it could never show a page.
        if (!row.symbol.empty()) rows.push_back(std::move(row));
    }
    ADDTABPAGES(tabs, rows);
}

void DTAWINDOW::show(gui::ShowState state) {
    fw::DTAWINDOW::show(state);
    for (const auto& [tabs, startPage] : startPages_) {
        // Start pages count from 1, tab positions from 0. An empty symbol leaves the current tab
        // as it is.
        const std::string symbol = tabs->tabSymbol(startPage - 1);
        if (!symbol.empty()) tabs->SELECTTAB(symbol);
    }
    if (placeWhenShown_) {
        // The flag is used up by one show, so later shows do not move the window again.
        placeWhenShown_ = false;
        PLACEINAREA();
    }
}

void DTAWINDOW::ACTIVATE(const gui::Event& event) {
    fw::DTAWINDOW::ACTIVATE(event);
    if (gui::TabControl* tabs = TABCONTROL()) {
        if (auto* page = dynamic_cast<fw::DTAABSTRACT*>(tabs->currentPage())) {
            for (gui::DataWindow* sub : page->SUBFORMS()) {
                // Sub-forms in other views are skipped, as is a browse view without a widget.
                if (sub->currentView() != gui::DataWindow::View::Browse) continue;
                if (QWidget* browser = sub->browser()) browser->update();
            }
        }
    }
    if (WINSHELLABSTRACT* main = mainWindowOf(owner())) main->SETCHILD(this);
}

void DTAWINDOW::DEACTIVATE(const gui::Event& event) {
    fw::DTAWINDOW::DEACTIVATE(event);
    // Unlike the destructor, this clears without checking whose turn it is, so it relies on
    // running before the next window's ACTIVATE.
    if (WINSHELLABSTRACT* main = mainWindowOf(owner())) main->SETCHILD();
}

bool DTAWINDOW::QUERYCLOSE(const gui::Event&) {
    if (!VALID()) return false;
    // The window is only hidden here; it leaves the child list in CLOSE.
    hide();
    return true;
}

// An owner without shell hooks keeps no child list to leave.
void DTAWINDOW::leaveOwner() {
    if (fw::ShellHooks* hooks = fw::shellHooks(owner())) hooks->UNREGISTERCHILD(this);
}

void DTAWINDOW::CLOSE(const gui::Event& event) {
    leaveOwner();
    fw::DTAWINDOW::CLOSE(event);
}

void DTAWINDOW::CENTER() {
    gui::Size area{gui::screenWidth(), gui::screenHeight()};
    const gui::Size own = size();
    if (gui::Window* o = owner()) {
        area = o->clientSize();
        if (area.width < own.width || area.height < own.height) {
            o->show(gui::ShowState::Normal);
            // Showing the owner in its normal state can change its client area, so the size is
            // read again.
            area = o->clientSize();
        }
    }
    // Both directions must be strictly larger: an 800 x 400 window in an 800 x 600 area is not
    // moved.
    if (area.width > own.width && area.height > own.height)
        setOrigin(fw::detail::centerOrigin(area, own));
}

void DTAWINDOW::PLACEINAREA() {
    const gui::Size area = areaSize();
    if (area.width <= 0 || area.height <= 0) return;
    // Fitting comes before centring because it can change the size that the centre is worked out
    // from.
    keepInsideArea();
    center();
}

}  // namespace fwc
