#pragma once
// ToolBar: a row of picture buttons, each sending a menu item, built from a table of rows and
// attached to a Menu (whose window then receives the items, as from the menu itself).
//
// Pictures come from one strip of pictures of equal width laid side by side; picture n (from
// 1) starts at x = width * (n - 1). A row with picture 0 and item 0 is a separator. A button
// is enabled and disabled together with its menu item.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/geometry.h"

class QPixmap;
class QToolBar;

namespace gui {

class Menu;
class Window;

struct ToolBarRow {
    int picture = 0;
    int itemId = 0;
    const char* tooltip = nullptr;
};

class ToolBar {
public:
    explicit ToolBar(std::span<const ToolBarRow> rows = {});
    virtual ~ToolBar();
    ToolBar(const ToolBar&) = delete;
    ToolBar& operator=(const ToolBar&) = delete;

    void appendItem(int picture, int itemId, std::string_view tooltip = {});
    void appendSeparator();
    // The strip the pictures come from; pictureWidth: the width of one picture.
    void setStrip(const QPixmap& strip, int pictureWidth);
    void setStrip(std::string_view bitmapName, int pictureWidth);
    void setButtonSize(Size size);
    Size buttonSize() const;

    // Buttons (separators not counted), in order.
    std::size_t buttonCount() const;
    std::vector<int> itemIds() const;
    int pictureOf(int itemId) const;
    std::string tipText(int itemId) const;
    void setTipText(int itemId, std::string_view text);
    void setItemEnabled(int itemId, bool enabled);
    bool isItemEnabled(int itemId) const;
    // A button shown pressed while a state is on (a filter set, a format of the selection): the
    // program presses and releases it (CLICKITEM, UNCLICKITEM); a click runs the command and
    // leaves the button as the command puts it.
    void setItemPressed(int itemId, bool pressed);
    bool isItemPressed(int itemId) const;
    // A toolbar that belongs to a window rather than to a menu (a bar inside a document
    // window): its buttons run their items through that window (Window::runMenuItem).
    void setWindow(Window* window) { window_ = window; }
    // Clicks the button of the item as the user does; false when there is none, it is disabled
    // or the toolbar belongs to no menu with a window and to no window.
    bool click(int itemId);

    Menu* menu() const { return menu_; }
    QToolBar* widget() const;

private:
    friend class Menu;
    struct Button;
    struct Parts;
    void setMenu(Menu* menu) { menu_ = menu; }
    void applyPicture(Button& b);

    std::vector<Button> buttons_;
    std::unique_ptr<Parts> parts_;
    Menu* menu_ = nullptr;
    Window* window_ = nullptr;
};

}  // namespace gui
