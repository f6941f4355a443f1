#pragma once
// TABSTANDARD: the tab control of the data windows, whose pages are created only when their
// tab is selected for the first time.
//
// A tab's symbol is at the same time the class name of its page (tab TABVERTRAEGE shows a page
// of class TABVERTRAEGE). APPENDTAB without a page puts a placeholder behind the tab: a plain
// gui::Window (class name "WINDOW") owned by the control's owner. SELECTTAB replaces the
// placeholder with a new page of the tab's class, made with the control's owner and the number
// 0, and selects the tab; later selections show the same page. The user's click reaches
// SELECTTAB through the owning data window's TABSELECT (DTAWINDOW).
//
// Page classes are found by name in a registry the program fills at start-up
// (registerPageClass). Pages and placeholders are made with new and handed to the window layer:
// they are deleted with their owner window. A placeholder that a page replaced stays until
// then, hidden.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/tabcontrol.h"

namespace fw {

// Makes a page of a class on its owner; id: the number the tab control passes (0).
using PageFactory = std::function<gui::Window*(gui::Window* owner, int id)>;

// Registers the page class under its name (any case); a later registration of the same name
// replaces the earlier one.
void registerPageClass(std::string_view className, PageFactory factory);
template <class Page>
void registerPageClass(std::string_view className) {
    registerPageClass(
        className, [](gui::Window* owner, int id) -> gui::Window* { return new Page(owner, id); });
}
bool isPageClassRegistered(std::string_view className);

// Lets a form row that names the class "TABSTANDARD" make one (gui::registerControlClass).
// Call once at start-up; calling it again does no harm.
void registerTabStandard();

// One entry of the page list: the tab's symbol, caption and page (nullptr: none).
struct TabPageEntry {
    std::string symbol;
    std::string caption;
    gui::Window* page = nullptr;
};

class TABSTANDARD : public gui::TabControl {
public:
    TABSTANDARD(gui::Window& owner, int id, std::string_view name = {});
    ~TABSTANDARD() override;

    // A placeholder stands behind the tab (a page of exactly the class "WINDOW").
    static bool isPlaceholder(const gui::Window* page);

    // When page is nullptr, a placeholder is made and appended in its place. image: picture of
    // the control's image list, from 1; 0 for none.
    void APPENDTAB(std::string_view symbol, std::string_view caption, gui::Window* page = nullptr,
                   int image = 0);
    // Creates the page of the tab (a new object of the class its symbol names, with the owner
    // and 0) and puts it behind the tab in place of what was there. Nothing happens for a
    // symbol that is no tab; a class that is not registered leaves the placeholder (false).
    bool CREATEPAGE(std::string_view symbol, gui::Window* owner);
    // Creates the tab's page when it has none or only a placeholder, then selects the tab,
    // which shows the page.
    void SELECTTAB(std::string_view symbol);

    // The page behind the tab of the symbol (a placeholder included), nullptr when none.
    gui::Window* GETPAGESYM(std::string_view symbol) const;
    // The page of the tab at that number, from 1.
    gui::Window* GETPAGENUM(int number) const;
    // The tabs in order.
    std::vector<TabPageEntry> PAGES() const;

    // The page of the selected tab, or the one recorded with the assign until the selection
    // changes next.
    gui::Window* CURRENTPAGE() const;
    // Records the window as the current page without showing or hiding anything.
    void CURRENTPAGE(gui::Window* page);

    // A symbol of the control's own; nothing in the framework reads it.
    const std::string& CURRENTTAB() const { return currentTab_; }
    void CURRENTTAB(std::string_view symbol) { currentTab_ = std::string(symbol); }

    // What the data windows with pages do with them: select a tab and answer its page (made
    // on demand), the selected tab's symbol in capitals, and a command run on a page only
    // when the page itself has it (false for no page or no such method).
    gui::Window* SELECTPAGE(std::string_view symbol);
    std::string SELECTEDSYMBOL() const;
    static bool FORWARD(gui::Window* page, std::string_view method);
    // A list page in front (contracts, documents) builds its list again.
    void REFRESHLISTPAGE() const;

    // Runs for every page made from now on, once it stands behind its tab, so that the window
    // owning the control prepares its pages alike whenever they are made.
    void onPageMade(std::function<void(gui::Window&)> prepare);

private:
    std::string currentTab_;
    gui::Window* recordedPage_ = nullptr;
    std::function<void(gui::Window&)> pageMade_;
};

}  // namespace fw
