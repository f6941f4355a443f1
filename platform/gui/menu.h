#pragma once
// Menu: a menu bar with its pop-ups, built from a table of rows, with the accelerator and the
// toolbar that send the same item ids.
//
// Every item has an id and the name of the command method it runs. Choosing an item from the
// menu bar, pressing its accelerator key or clicking its toolbar button all run the command of
// that item through the window the menu belongs to (Window::runMenuItem: the window's method
// of that name, else its owner's, else the main window's; MENUCOMMAND when none has it).
// A pop-up shown with showPopup sends the chosen item to the target window's MENUCOMMAND.
//
// Rows, in menu order:
//   {.level = 0, .id = 26997, .text = "&Datei", .command = "FILE"},       a pop-up of the bar
//   {.level = 1, .id = 27002, .text = "&Interessenten und Kunden\tF3",
//    .command = "DATEIADRESSEN", .description = "Öffnen der ..."},        an item in it
//   {.level = 1},                                                          a separator
//   {.level = 1, .id = 27100, .text = "&Extras", .command = "EXTRAS"},    a sub-menu: the rows
//   {.level = 2, .id = 27101, .text = "...", .command = "..."},           below it go one level
//                                                                         deeper
// "&" marks the access key; the text after "\t" is shown as the item's key text. A row of
// level 0 or a row followed by deeper rows is a pop-up (its command is its label, "FILE").
//
// Help: in a menu with a help handler, F1 pressed while an item (or a pop-up) is highlighted in
// the open menu closes the menu and asks the handler for the help of that item (requestHelp).

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/geometry.h"

class QMenu;

namespace gui {

class Accelerator;
class ToolBar;
class Window;

namespace menuflag {
inline constexpr unsigned Checked = 1;
inline constexpr unsigned Disabled = 2;
}  // namespace menuflag

struct MenuRow {
    int level = 1;
    int id = 0;
    const char* text = nullptr;         // nullptr: separator
    const char* command = nullptr;      // method name; a pop-up's label
    const char* description = nullptr;  // status-bar text while the item is highlighted
    unsigned flags = 0;                 // menuflag::...
    const char* helpContext = nullptr;  // the help topic F1 asks for while it is highlighted
};

class Menu {
public:
    // A menu from rows; throws std::invalid_argument when a row goes more than one level
    // deeper than the row before it or an item lies outside every pop-up.
    explicit Menu(std::span<const MenuRow> rows);
    virtual ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // --- items (pop-ups included) by id ---------------------------------------------------------
    bool hasItem(int id) const;
    // Ids of the items that run commands, in menu order.
    std::vector<int> itemIds() const;
    std::string itemText(int id) const;
    void setItemText(int id, std::string_view text);
    // The command name of the item ("" for none or an unknown id).
    std::string commandName(int id) const;
    std::string description(int id) const;
    // The item's own help context ("" for none or an unknown id).
    std::string helpContext(int id) const;
    // The id of the first item with that command name (any case), 0 for none.
    int itemId(std::string_view command) const;
    void enableItem(int id) { setItemEnabled(id, true); }
    void disableItem(int id) { setItemEnabled(id, false); }
    // Greys the item for a reason: a click on it closes the menu and tells the reason in a box.
    // Greying it again keeps the reason; enabling it forgets it.
    void disableItem(int id, std::string_view why);
    std::string greyedWhy(int id) const;
    void setItemEnabled(int id, bool enabled);
    bool isItemEnabled(int id) const;
    void checkItem(int id) { setItemChecked(id, true); }
    void uncheckItem(int id) { setItemChecked(id, false); }
    void setItemChecked(int id, bool checked);
    bool isItemChecked(int id) const;

    // --- pop-ups of the menu bar (position from 0) ---------------------------------------------
    int popupCount() const;
    std::string popupText(int position) const;
    // The pop-up at whose end the shell lists its open document windows (-1: none).
    void setWindowListPopup(int position) { windowListPopup_ = position; }
    int windowListPopup() const { return windowListPopup_; }

    // --- companions
    // -------------------------------------------------------------------------------
    void setAccelerator(std::unique_ptr<Accelerator> accelerator);
    Accelerator* accelerator() const { return accelerator_.get(); }
    void setToolBar(std::unique_ptr<ToolBar> toolBar);
    ToolBar* toolBar() const { return toolBar_.get(); }

    // The window the menu belongs to (set by Window::setMenu or Control::setContextMenu).
    Window* window() const { return window_; }

    // Chooses an item as the user does from the menu bar. False for an unknown, disabled or
    // separator id and for a menu that belongs to no window.
    bool choose(int id);
    // What F1 on a highlighted item does: hands the handler the item's id and its help context,
    // else that of the nearest pop-up above it that has one, else "" (a context of blanks
    // counts as none). False for an unknown id or a menu without a handler.
    using HelpHandler = std::function<void(int itemId, const std::string& helpContext)>;
    void setHelpHandler(HelpHandler handler) { helpHandler_ = std::move(handler); }
    bool hasHelpHandler() const { return static_cast<bool>(helpHandler_); }
    bool requestHelp(int id);

    // Shows pop-up `position` (the whole menu for -1) at a screen position and returns at once.
    // asMenuCommand: the chosen item goes to target's MENUCOMMAND; otherwise it runs as if
    // chosen from the menu bar of target.
    void showPopup(Window& target, Point screenPosition, int position = -1,
                   bool asMenuCommand = true);

    // The Qt menus of the menu bar's pop-ups, in order.
    std::vector<QMenu*> popupMenus() const;

private:
    friend class Window;
    friend class Control;
    struct Item;
    struct Parts;

    void setWindow(Window* window) { window_ = window; }
    const Item* find(int id) const;
    Item* find(int id);
    void trigger(const Item& item, Window* target, bool asMenuCommand);

    std::vector<Item> items_;
    std::unique_ptr<Parts> parts_;
    std::unique_ptr<Accelerator> accelerator_;
    std::unique_ptr<ToolBar> toolBar_;
    HelpHandler helpHandler_;
    Window* window_ = nullptr;
    int windowListPopup_ = -1;
};

}  // namespace gui
