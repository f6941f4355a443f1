// Top-level data windows: registration with the main window, placement, tab pages from rows.
#include "framework/dtawindow.h"

#include <algorithm>

#include <utility>

#include "framework/inifile.h"
#include "framework/shellhooks.h"
#include "framework/tabstandard.h"
#include "platform/gui/screen.h"
#include "platform/gui/shellwindow.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace fw {

// --- page rows ---------------------------------------------------------------------------------

PageRow::PageRow(std::string symbol_, std::string caption_)
    : symbol(std::move(symbol_)), caption(std::move(caption_)), length_(2) {}

// The length counts the columns the caller passed, not the filled ones: a row built here with
// std::nullopt still has length 3.
PageRow::PageRow(std::string symbol_, std::string caption_, std::optional<int> image_)
    : symbol(std::move(symbol_)), caption(std::move(caption_)), image(image_), length_(3) {}

PageRow::PageRow(std::string symbol_, std::string caption_, std::optional<int> image_,
                 std::optional<std::string> tooltip_)
    : symbol(std::move(symbol_)),
      caption(std::move(caption_)),
      image(image_),
      tooltip(std::move(tooltip_)),
      length_(4) {}

// Takes a plain character pointer so that a null one becomes a tooltip that is not set; building a
// std::string from it would be undefined. The length is 4 either way.
PageRow::PageRow(std::string symbol_, std::string caption_, std::optional<int> image_,
                 const char* tooltip_)
    : PageRow(std::move(symbol_), std::move(caption_), image_,
              tooltip_ != nullptr ? std::optional<std::string>(tooltip_) : std::nullopt) {}

// --- the window --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTAWINDOW, DTAABSTRACT)

DTAWINDOW::DTAWINDOW(gui::Window* owner, int resourceId, dbf::DbServer* server)
    : DTAABSTRACT(owner, resourceId, server) {
    // Stays null when the owner offers no hooks; the window is then never registered and
    // unregister() has nothing to do.
    registeredWith_ = shellHooks(owner);
    if (registeredWith_ != nullptr) registeredWith_->REGISTERCHILD(this);
}

DTAWINDOW::~DTAWINDOW() {
    unregister();
}

// The owner is asked again rather than trusted from creation: while the owner itself is being
// deleted it no longer offers its hooks, and a detached window has no owner at all.
void DTAWINDOW::unregister() {
    if (registeredWith_ == nullptr) return;
    // Cleared before the call, so that destroy() followed by the destructor unregisters the window
    // only once.
    registeredWith_ = nullptr;
    if (ShellHooks* hooks = shellHooks(owner())) hooks->UNREGISTERCHILD(this);
}

void DTAWINDOW::ACTIVATE(const gui::Event& event) {
    DTAABSTRACT::ACTIVATE(event);
}

void DTAWINDOW::DEACTIVATE(const gui::Event& event) {
    DTAABSTRACT::DEACTIVATE(event);
}

void DTAWINDOW::destroy() {
    // Comes before the base's teardown because unregister() reaches the hooks through owner().
    unregister();
    DTAABSTRACT::destroy();
}

// Answers true without reading VALID(), unlike the base, so the flag holds a close back only
// through the greyed close command. The window is already hidden when the answer is given.
bool DTAWINDOW::QUERYCLOSE(const gui::Event&) {
    hide();
    return true;
}

void DTAWINDOW::MENUINIT(const gui::Event&) {
    setCloseEnabled(VALID());
}

void DTAWINDOW::VALID(bool valid) {
    DTAABSTRACT::VALID(valid);
    // A shell that owns the window has its own close command greyed or enabled along with this
    // one; any other owner is left alone.
    if (auto* shell = dynamic_cast<gui::ShellWindow*>(owner())) shell->setCloseEnabled(valid);
}

// --- placement ---------------------------------------------------------------------------------

void DTAWINDOW::CENTER() {
    gui::Window* o = owner();
    if (o == nullptr) {
        setOrigin(detail::centerOrigin({gui::screenWidth(), gui::screenHeight()}, size()));
        return;
    }
    gui::Size area = o->clientSize();
    const gui::Size own = size();
    // An owner too small to hold the window, a minimised one for instance, is shown at normal size
    // and measured again. If it is still too small, centerOrigin puts 0 on that axis.
    if (area.width < own.width || area.height < own.height) {
        o->show(gui::ShowState::Normal);
        area = o->clientSize();
    }
    setOrigin(detail::centerOrigin(area, own));
    // The owner's client area may be larger than the area a document window lives in.
    keepInsideArea();
}

void DTAWINDOW::CENTER2() {
    gui::Point at = detail::center2Origin({gui::screenWidth(), gui::screenHeight()}, size());
    // A document window's origin counts in the main window's area, which is smaller than the
    // screen unless the main window is maximised: keep the window inside that area as far as it
    // fits, so that its right and lower edges are not cut off.
    if (gui::Window* o = owner(); o != nullptr && placement() != gui::Placement::TopLevel) {
        const gui::Size area = o->clientSize();
        const gui::Size own = size();
        // The inner min keeps the right edge inside, the outer max wins when the window is wider
        // than the area. With x 560 and width 800, an area of 1200 gives 400, and one of 700 gives
        // 0 instead of -100.
        at.x = std::max(0, std::min(at.x, area.width - own.width));
        at.y = std::max(0, std::min(at.y, area.height - own.height));
    }
    setOrigin(at);
    if (placement() != gui::Placement::TopLevel) keepInsideArea();
}

// The argument is passed on as it is: true makes the window resizable, false fixes its size.
void DTAWINDOW::SETNONRESIZE(bool resizable) {
    setResizable(resizable);
}

// --- tab pages ---------------------------------------------------------------------------------

void DTAWINDOW::ADDTABPAGES(TABSTANDARD& tabs, const std::vector<PageRow>& rows) {
    if (rows.empty()) return;
    detail::appendPageRows(tabs, rows);
    // startTabIndex_ counts from 1 over the rows of this call, not over tabs the control already
    // had; a value outside them selects nothing here.
    if (startTabIndex_ >= 1 && startTabIndex_ <= int(rows.size()))
        tabs.SELECTTAB(rows[std::size_t(startTabIndex_ - 1)].symbol);
}

void DTAWINDOW::ADDTABPAGESINI(TABSTANDARD& tabs, std::string_view iniFile,
                               std::string_view section) {
    const INIFILE ini(iniFile);
    const std::uint32_t count = ini.GETINT(section, "Laschen");
    std::vector<PageRow> rows;
    // Dropped lines close the gap: when Lasche2 of three names no class, Lasche3 becomes row 2,
    // and a startTabIndex_ of 2 selects it.
    for (std::uint32_t i = 1; i <= count; ++i) {
        PageRow row = detail::pageRowOfIni(ini.GETSTRING(section, "Lasche" + std::to_string(i)));
        // A missing line names no page class: a tab for it could never show a page.
        if (!row.symbol.empty()) rows.push_back(std::move(row));
    }
    ADDTABPAGES(tabs, rows);
}

void DTAWINDOW::TABSELECT(const gui::ControlEvent& event) {
    DTAABSTRACT::TABSELECT(event);
    auto* tabs = dynamic_cast<TABSTANDARD*>(event.control);
    if (tabs == nullptr) return;
    const gui::Window* page = tabs->currentPage();
    // A tab that already has its real page is left as it is; only a missing page or a placeholder
    // sends the selected tab through SELECTTAB.
    if (page == nullptr || TABSTANDARD::isPlaceholder(page)) tabs->SELECTTAB(tabs->selectedTab());
}

// --- functions ---------------------------------------------------------------------------------

std::string TOKEN(std::string_view text, int position, std::string_view delimiter) {
    // An empty delimiter would be found at the same place again and again, and the counting loop
    // below would never end; the whole text counts as field 1.
    if (delimiter.empty()) return position <= 1 ? std::string(text) : std::string();
    std::size_t fields = 1;
    for (std::size_t at = text.find(delimiter); at != std::string_view::npos;
         at = text.find(delimiter, at + delimiter.size()))
        ++fields;
    // Guarantees that each find in the loop below succeeds. "A;B;;D" split at ";" has 4 fields:
    // position 3 gives an empty field, position 5 returns empty here, and 0 or less yields "A".
    if (position > 0 && fields < std::size_t(position)) return {};
    std::string_view rest = text;
    for (int i = 1; i < position; ++i) rest.remove_prefix(rest.find(delimiter) + delimiter.size());
    return std::string(rest.substr(0, rest.find(delimiter)));
}

namespace detail {

namespace {

// An item as large as the area or larger starts at 0, so no origin becomes negative.
int half(int area, int item) {
    return area > item ? (area - item) / 2 : 0;
}

}  // namespace

gui::Point center2Origin(gui::Size screen, gui::Size window) {
    const int x = half(screen.width, window.width);
    // On screens up to 600 high the window goes to the top instead of the middle: 640 x 480 lands
    // at (80, 1) on 800 x 600, but at (192, 144) on 1024 x 768.
    if (screen.height <= 600) return {x, 1};
    return {x, half(screen.height, window.height)};
}

gui::Point centerOrigin(gui::Size area, gui::Size window) {
    return {half(area.width, window.width), half(area.height, window.height)};
}

void appendPageRows(TABSTANDARD& tabs, const std::vector<PageRow>& rows) {
    if (rows.empty()) return;
    // The first row decides for all: when it has two columns, images and tooltips of later rows
    // are ignored.
    const bool images = rows.front().length() > 2;
    const bool tooltips = rows.front().length() > 3;
    for (const PageRow& row : rows) {
        tabs.APPENDTAB(row.symbol, row.caption, nullptr, 0);
        if (images && row.image) tabs.setTabImage(row.symbol, *row.image);
        if (tooltips && row.tooltip) tabs.setTipText(row.symbol, *row.tooltip);
    }
}

PageRow pageRowOfIni(std::string_view line) {
    // Such a row has length 4 with image and tooltip set, even when the line has fewer fields. An
    // empty first field gives the empty symbol by which ADDTABPAGESINI drops the row.
    return PageRow(rt::alltrim(TOKEN(line, 1)), rt::alltrim(TOKEN(line, 2)),
                   int(rt::val(TOKEN(line, 3))), rt::alltrim(TOKEN(line, 4)));
}

}  // namespace detail

}  // namespace fw
