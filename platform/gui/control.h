#pragma once
// Control: the base of the controls on a window's surface (edits, buttons, lists ...).
//
// A control belongs to its owner window, which holds it from creation to its own deletion;
// the control's widget is a child of the window's surface. Every control has the id and the
// name its form gives it (the name is what the program's methods and events compare), a text
// and a value, and the common switches (enabled, shown, font, colours, tooltip).
//
// Event rules the program relies on:
// - An edit's EDITCHANGE fires whenever its text changes, also when the program sets it.
// - Clicks (BUTTONCLICK) and list selections (LISTBOXSELECT, LISTVIEWITEMCHANGED, TABSELECT)
//   fire only for the user's actions, never when the program checks a box or selects an item.
// - valueChanged() tells whether the user changed the control since the program last set it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/color.h"
#include "platform/gui/cursor.h"
#include "platform/gui/event.h"
#include "platform/gui/font.h"
#include "platform/gui/geometry.h"
#include "platform/runtime/value.h"

class QObject;
class QWidget;

namespace gui {

class Menu;
class Window;
namespace detail {
class EventBridge;
}  // namespace detail

enum class ControlKind : std::uint8_t {
    FixedText,
    SingleLineEdit,
    MultiLineEdit,
    PushButton,
    CheckBox,
    RadioButton,
    RadioButtonGroup,
    GroupBox,
    ComboBox,
    ListBox,
    ListView,
    TreeView,
    TabControl,
    ProgressBar,
    FixedIcon,
    FixedBitmap,
    CustomControl,
    RichEdit,
};

// What the program knows about a control beyond its widget: its name, caption, the
// description the status bar shows while it has the focus, and its help context.
struct HyperLabel {
    std::string name;
    std::string caption;
    std::string description;
    std::string helpContext;
};

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual ControlKind kind() const = 0;
    // The edit kinds send EDITCHANGE and EDITFOCUSCHANGE.
    bool isEdit() const;

    int id() const { return id_; }
    const std::string& name() const { return name_; }
    Window& owner() const { return *owner_; }
    QWidget* widget() const;

    // The control's text: an edit's contents, a button's or label's caption, a list's current
    // item. Setting it on a list selects the item with that text.
    virtual std::string text() const;
    virtual void setText(std::string_view text);
    // The control's value: the text unless the kind has a value of its own (a check box's
    // logical, a list's current item value, an edit's typed value).
    virtual rt::Value value() const;
    virtual void setValue(const rt::Value& value);
    bool valueChanged() const { return valueChanged_; }
    void setValueChanged(bool changed) { valueChanged_ = changed; }

    void setEnabled(bool enabled);
    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }
    // Greys the control for a reason, told where the clerk clicks: a click on the greyed control
    // shows the reason in a box, and its tooltip names it. Greying it again keeps the reason;
    // enabling it forgets it and gives the tooltip back.
    void disable(std::string_view why);
    // The reason it is greyed for ("" when it is enabled or greyed for none).
    const std::string& greyedWhy() const;
    bool isEnabled() const;
    // While held read-only (a window shows a record it must not change) the control stays
    // disabled whatever the program enables meanwhile (a page that lays itself out for a firm
    // or a person), so that it takes no change; released, it takes the state last asked for.
    // The edits of such a window are made read-only instead and are not held.
    void holdReadOnly(bool held);
    bool heldReadOnly() const { return heldReadOnly_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // The control's own flag: true for a shown control inside a hidden window.
    bool isVisible() const;

    void setFont(const Font& font);
    Font font() const;
    // nullopt: the default colour of the kind.
    void setTextColor(std::optional<Color> color);
    void setBackground(std::optional<Color> color);
    std::optional<Color> textColor() const { return textColor_; }
    std::optional<Color> background() const { return background_; }

    void setFocus();
    bool hasFocus() const { return focused_; }

    // Pixels of the owner's surface.
    Rect geometry() const;
    void setGeometry(const Rect& rect);
    Point origin() const { return geometry().origin(); }
    Size size() const { return geometry().size(); }

    void setToolTip(std::string_view text);
    std::string toolTip() const;
    HyperLabel& hyperLabel() { return hyperLabel_; }
    const HyperLabel& hyperLabel() const { return hyperLabel_; }
    void setCursor(Cursor cursor);

    // A menu shown on a right click; its items go to the owner window like its own menu's.
    void setContextMenu(std::unique_ptr<Menu> menu);
    Menu* contextMenu() const { return contextMenu_.get(); }

    // --- the control's own events ---------------------------------------------------------
    virtual void FOCUSCHANGE(const FocusChangeEvent& event);
    // Before the control handles the key; consume() keeps it from the control.
    virtual void KEYDOWN(KeyEvent& event);
    virtual void KEYUP(KeyEvent& event);
    // A mouse button pressed over the control. Default: a right click opens the context menu.
    virtual void MOUSEBUTTONDOWN(const MouseEvent& event);

protected:
    // The control takes the widget (made without parent) and puts it on the owner's surface.
    Control(Window& owner, int id, std::string_view name, QWidget* widget);

    // Context object for the control's signal connections; it goes before the widget does, so
    // that no signal reaches a control being deleted.
    QObject* context() const;
    // A part of the control that takes the focus or keys itself (the edit of a combo box).
    void watch(QObject* part);
    // Puts another widget (made without parent) in the control's place; the old one goes.
    void replaceWidget(QWidget* widget);

    // What the kinds report to the owner window.
    void notifyButtonClick();
    void notifyEditChange(bool byUser);
    void notifyListBoxSelect();
    void notifyListBoxClick();
    void notifyTabSelect();
    void notifyTreeViewSelectionChanged();
    enum class ListViewNotice { ItemChanged, ColumnClick, DoubleClick };
    void notifyListView(ListViewNotice notice, int item, int column, bool selected);

    // True while the program sets the control (list selections then send nothing).
    bool settingByProgram() const { return programSet_ > 0; }
    // Marks a program change for its lifetime.
    class ProgramSet {
    public:
        explicit ProgramSet(Control& c) : c_(c) { ++c_.programSet_; }
        ~ProgramSet() { --c_.programSet_; }
        ProgramSet(const ProgramSet&) = delete;
        ProgramSet& operator=(const ProgramSet&) = delete;

    private:
        Control& c_;
    };

private:
    friend class Window;
    friend class detail::EventBridge;
    void focusChanged(bool gotFocus);

    Window* owner_;
    int id_;
    std::string name_;
    struct Parts;
    std::unique_ptr<Parts> parts_;
    HyperLabel hyperLabel_;
    std::unique_ptr<Menu> contextMenu_;
    std::optional<Color> textColor_;
    std::optional<Color> background_;
    bool valueChanged_ = false;
    bool focused_ = false;
    bool heldReadOnly_ = false;
    // The state the program asked for while the control was held read-only.
    bool enabledAskedFor_ = true;
    int programSet_ = 0;
};

}  // namespace gui
