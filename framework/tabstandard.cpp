// The data windows' tab control, which makes each page of its registered class on first use.
#include "framework/tabstandard.h"

#include <QTabWidget>

#include <map>
#include <memory>
#include <utility>

#include "platform/gui/form.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

// Keeps one program-wide map from class names to page factories, and a tab control that fills its
// tabs from it on demand. A tab appended without a page gets a plain window; selecting it looks
// its symbol up in the map, makes the page and puts it in that window's place before the tab is
// selected. A factory must therefore be registered before its tab is first selected. Names are
// trimmed and put in capitals on writing and on reading, so both meet on the same key.
std::map<std::string, PageFactory>& pageClasses() {
    // Built on the first call, so a registration made during static initialisation finds the map
    // ready.
    static std::map<std::string, PageFactory> classes;
    return classes;
}

}  // namespace

void registerPageClass(std::string_view className, PageFactory factory) {
    pageClasses()[rt::upper(rt::alltrim(className))] = std::move(factory);
}

bool isPageClassRegistered(std::string_view className) {
    return pageClasses().count(rt::upper(rt::alltrim(className))) > 0;
}

void registerTabStandard() {
    gui::registerControlClass("TABSTANDARD", [](gui::Window& window, const gui::ControlRow& row) {
        return std::make_unique<TABSTANDARD>(window, row.id, row.name != nullptr ? row.name : "");
    });
}

TABSTANDARD::TABSTANDARD(gui::Window& owner, int id, std::string_view name)
    : gui::TabControl(owner, id, name) {
    // Any new selection ends a page recorded with the CURRENTPAGE assign.
    QObject::connect(static_cast<QTabWidget*>(widget()), &QTabWidget::currentChanged, context(),
                     [this] { recordedPage_ = nullptr; });
}

TABSTANDARD::~TABSTANDARD() = default;

bool TABSTANDARD::isPlaceholder(const gui::Window* page) {
    return page != nullptr && page->className() == "WINDOW";
}

void TABSTANDARD::APPENDTAB(std::string_view symbol, std::string_view caption, gui::Window* page,
                            int image) {
    if (page == nullptr) {
        page = new gui::Window(&owner(), gui::Placement::Embedded);
        page->deleteWhenDestroyed();
    }
    appendTab(symbol, caption, page, image);
}

bool TABSTANDARD::CREATEPAGE(std::string_view symbol, gui::Window* owner) {
    const int index = tabIndex(symbol);
    if (index < 0) return false;
    const auto it = pageClasses().find(rt::upper(rt::alltrim(symbol)));
    // An empty factory counts as not registered, because calling an empty std::function would
    // throw.
    if (it == pageClasses().end() || !it->second) return false;
    gui::Window* page = it->second(owner, 0);
    if (page == nullptr) return false;
    page->deleteWhenDestroyed();
    // The page goes behind its tab before pageMade_ runs, so the callback can already find it
    // through GETPAGESYM.
    setPage(tabSymbol(index), page);
    if (pageMade_) pageMade_(*page);
    return true;
}

void TABSTANDARD::onPageMade(std::function<void(gui::Window&)> prepare) {
    pageMade_ = std::move(prepare);
}

void TABSTANDARD::SELECTTAB(std::string_view symbol) {
    const gui::Window* page = GETPAGESYM(symbol);
    // The result is not needed: when no page can be made, the tab is still selected with what it
    // had.
    if (page == nullptr || isPlaceholder(page)) CREATEPAGE(symbol, &owner());
    selectTab(symbol);
}

gui::Window* TABSTANDARD::GETPAGESYM(std::string_view symbol) const {
    return page(symbol);
}

gui::Window* TABSTANDARD::GETPAGENUM(int number) const {
    // Numbers count from 1 and positions from 0, so number 1 asks for position 0.
    return pageAt(number - 1);
}

std::vector<TabPageEntry> TABSTANDARD::PAGES() const {
    std::vector<TabPageEntry> list;
    for (int i = 0; i < tabCount(); ++i) {
        const std::string symbol = tabSymbol(i);
        list.push_back({symbol, tabCaption(symbol), pageAt(i)});
    }
    return list;
}

gui::Window* TABSTANDARD::CURRENTPAGE() const {
    return recordedPage_ != nullptr ? recordedPage_ : currentPage();
}

// Recording nullptr makes the selected tab's page the current one again at once.
void TABSTANDARD::CURRENTPAGE(gui::Window* page) {
    recordedPage_ = page;
}

gui::Window* TABSTANDARD::SELECTPAGE(std::string_view symbol) {
    SELECTTAB(symbol);
    return GETPAGESYM(symbol);
}

std::string TABSTANDARD::SELECTEDSYMBOL() const {
    return rt::upper(selectedTab());
}

bool TABSTANDARD::FORWARD(gui::Window* page, std::string_view method) {
    if (page == nullptr || !page->hasCommand(method)) return false;
    return page->runCommand(method);
}

void TABSTANDARD::REFRESHLISTPAGE() const {
    gui::Window* page = CURRENTPAGE();
    // Only the deleting command is tested for; a page that has it is expected to have the building
    // one too.
    if (page == nullptr || !page->hasCommand("DELETELISTVIEWITEMS")) return;
    page->runCommand("DELETELISTVIEWITEMS");
    page->runCommand("BUILDLISTVIEWITEMS");
}

}  // namespace fw
