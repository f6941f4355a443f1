#pragma once
// Window: the base of every window of the program — shell, document, data and dialog
// windows, and the plain window that stands in for a tab page not created yet.
//
// Ownership. A window is created with its owner (the window it belongs to) and appears in the
// owner's children() until it is deleted. A window made with new and handed to the layer with
// deleteWhenDestroyed() is deleted by the layer after destroy() (once the current event has
// been handled), or when its owner is deleted; any other window is deleted by whoever made it
// (a modal dialog on the stack), and its owner's deletion only detaches it.
//
// Life. show() shows the window; close() asks QUERYCLOSE, then sends CLOSE and calls
// destroy(); the user's close box, Alt+F4 and Escape in a dialog take the same road. destroy()
// hides the window for good; the controls keep their values until the object is deleted, so
// that a caller can still read a dialog's fields after it ended.
//
// Structure (Qt). The frame is what the desktop or the shell shows (a top-level widget, an MDI
// sub-window, a dialog, the main window). Inside it the client area holds the surface, the
// widget that the controls are children of; a data window's client area also holds the browse
// view. Positions of controls are pixels of the surface, top-down.
//
// Events reach the virtual methods named as the program names them (BUTTONCLICK, EDITCHANGE
// ...). Each default does what the rest of the layer relies on and is documented below; an
// override that wants that behaviour calls the base first. Where Qt hands an event or a signal
// to the layer, the program's work runs through rt::runFromLoop: an error the user aborts ends
// that work there and never travels into Qt.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/commandtable.h"
#include "platform/gui/cursor.h"
#include "platform/gui/event.h"
#include "platform/gui/fieldtie.h"
#include "platform/gui/geometry.h"

class QWidget;

namespace gui {

class Control;
class Menu;
class ShellWindow;

namespace detail {
struct WindowParts;
class EventBridge;
enum class FrameKind { TopLevel, MdiChild, Embedded, Dialog, Shell };
}  // namespace detail

// Where a window lives.
enum class Placement {
    Automatic,  // owner is a shell: MDI child; no owner: top-level; other owner: embedded
    TopLevel,   // a window of its own on the desktop
    MdiChild,   // a document window in the MDI area of the first shell up the owner chain
    Embedded,   // part of its owner's client area (a tab page, a sub-form); hidden until placed
};

enum class ShowState { Normal, Maximized, Minimized };

class Window {
public:
    explicit Window(Window* owner = nullptr, Placement placement = Placement::Automatic);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // --- owner, children, class ---------------------------------------------------------------
    Window* owner() const { return owner_; }
    // Windows created with this one as owner and not deleted yet, in creation order.
    const std::vector<Window*>& children() const { return children_; }
    // The first shell window up the owner chain (the window itself is not tested).
    ShellWindow* shell() const;
    // The placement in effect (never Automatic).
    Placement placement() const;

    virtual const CommandTable& commands() const { return classCommands(); }
    static const CommandTable& classCommands();
    // The name of the window's class as the program spells it ("WINDOW", "DTAADRESS").
    const std::string& className() const { return commands().className(); }
    // The window's class or one of its bases is called className (any case).
    bool isA(std::string_view className) const { return commands().isA(className); }

    // --- life ---------------------------------------------------------------------------------
    // Hands the window (made with new) to the layer; see the ownership note above.
    void deleteWhenDestroyed() { deleteWhenDestroyed_ = true; }
    bool isDestroyed() const { return destroyed_; }
    virtual void show(ShowState state = ShowState::Normal);
    virtual void hide();
    // The window is shown (its own flag; a shown window inside a hidden owner counts as shown).
    bool isVisible() const;
    // QUERYCLOSE, then CLOSE and destroy(). Returns false when QUERYCLOSE refused.
    bool close();
    // Ends the window: hides it for good and, for a window handed over with
    // deleteWhenDestroyed(), deletes it once the current event is handled. Safe to call twice.
    virtual void destroy();
    // Brings the window to the front and activates it.
    void toTop();

    // --- caption and geometry (pixels) --------------------------------------------------------
    std::string caption() const;
    void setCaption(std::string_view caption);
    // Outer size, frame included.
    Size size() const;
    void setSize(Size size);
    // Size of the client area (the form's size).
    Size clientSize() const;
    void setClientSize(Size size);
    // Top-left corner of the frame in the area the window lives in: the screen for top-level
    // windows and dialogs, the MDI area for MDI children, the owner's client area for embedded
    // ones.
    Point origin() const;
    void setOrigin(Point origin);
    Size areaSize() const;
    // Centres the window in its area, never beyond the area's top-left corner (centredOrigin).
    void center();
    // Keeps the window inside its area (the main window's area for a document window), so that
    // no part of it lies outside: a window larger than the area is first made as large as the
    // area in that direction (when it may be resized; a document window of fixed size is made
    // so and its form scrolls, childfit.h); then a window reaching beyond the area is moved
    // back into it as far as needed, never beyond the area's top-left corner. A window inside
    // its area stays where it is.
    void keepInsideArea();
    // While false, the user's close box and Alt+F4 do nothing (close() from code still works).
    void setCloseEnabled(bool enabled) { closeEnabled_ = enabled; }
    bool isCloseEnabled() const { return closeEnabled_; }
    // A window that is not resizable keeps its current size; the user cannot drag its border.
    void setResizable(bool resizable);
    bool isResizable() const { return resizable_; }
    void setEnabled(bool enabled);
    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }
    bool isEnabled() const;
    void setCursor(Cursor cursor);
    void setFocus();

    // --- controls -----------------------------------------------------------------------------
    // Takes the control (made for this window) and keeps it in creation order.
    Control& addControl(std::unique_ptr<Control> control);
    Control* control(int id) const;
    // By name, any case.
    Control* control(std::string_view name) const;
    template <class T>
    T* control(std::string_view name) const {
        return dynamic_cast<T*>(control(name));
    }
    std::vector<Control*> controls() const;
    // The control that has or last had the keyboard focus in this window (nullptr: none).
    Control* currentControl() const { return currentControl_; }
    void setCurrentControl(Control* control) { currentControl_ = control; }

    // --- menu and commands --------------------------------------------------------------------
    // The window's menu; while the window is the active child of a shell, the shell shows it
    // (with its toolbar), and its accelerators act while the focus is inside the window.
    void setMenu(std::unique_ptr<Menu> menu);
    Menu* menu() const { return menu_.get(); }
    // The window's class answers the command name.
    bool hasCommand(std::string_view name) const { return commands().find(name) != nullptr; }
    // Runs the method of that name on this window, else on its owner, and so on up the owner
    // chain, else on the main window. Before it runs, the window writes the control being
    // edited (commitEdits); when that is refused, no command runs. While it runs, the activation
    // stack names it as CLASS:NAME of the window that runs it ("WINSHELL:DATEIENDE"), as it does
    // a button's method and the event methods the controls send. Returns whether a method ran.
    bool runCommand(std::string_view name);
    // The menu item's command: by name as runCommand, else MENUCOMMAND of this window.
    // menu: the menu the item belongs to; nullptr for this window's menu.
    void runMenuItem(int itemId, Menu* menu = nullptr);

    // While one lives, the window's controls send it no events (a form being built).
    class QuietEvents {
    public:
        explicit QuietEvents(Window& window) : window_(window) { ++window_.quiet_; }
        ~QuietEvents() { --window_.quiet_; }
        QuietEvents(const QuietEvents&) = delete;
        QuietEvents& operator=(const QuietEvents&) = delete;

    private:
        Window& window_;
    };
    bool eventsQuiet() const { return quiet_ > 0; }

    // The keyboard mode of data pages and entry dialogs: Return moves from a single-line edit or
    // a closed drop-down list to the next field, the arrow keys down and up move from a
    // single-line edit to the next and the previous field (instead of pressing the default
    // button). It holds for the window's own controls and those of the pages embedded in it.
    void setFieldKeys(bool on) { fieldKeys_ = on; }
    bool fieldKeys() const { return fieldKeys_; }
    // Whether the mode holds for this window's controls: its own setting, or that of the window
    // it is embedded in.
    bool fieldKeysInEffect() const;

    // The controls its form ties to table fields (FormSpec::fields), for tieToFields and
    // putTiedTexts (fieldput.h).
    void setFieldTies(FieldTies ties) { fieldTies_ = ties; }
    FieldTies fieldTies() const { return fieldTies_; }

    // --- Qt -----------------------------------------------------------------------------------
    QWidget* frameWidget() const;
    QWidget* clientWidget() const;
    QWidget* surface() const;
    // The window that a widget belongs to (the innermost), nullptr for none.
    static Window* of(const QWidget* widget);

    // --- events -------------------------------------------------------------------------------
    // Answers whether the window may close. Default: true.
    virtual bool QUERYCLOSE(const Event& event);
    // The window is closing (after QUERYCLOSE agreed). Default: nothing.
    virtual void CLOSE(const Event& event);
    virtual void RESIZE(const ResizeEvent& event);
    // The window's frame was moved (also when it is first placed). Default: nothing.
    virtual void MOVE(const Event& event);
    virtual void ACTIVATE(const Event& event);
    virtual void DEACTIVATE(const Event& event);
    // A push button, check box or radio button was clicked by the user. Default: runs the
    // window's method named after the control (PSHOK); a window without one that is embedded
    // in its owner (a sub-form, a page) passes the click on to the owner's BUTTONCLICK.
    virtual void BUTTONCLICK(const ControlEvent& event);
    // An edit's text changed, by the user or by the program.
    virtual void EDITCHANGE(const ControlEvent& event);
    // An edit got or lost the focus.
    virtual void EDITFOCUSCHANGE(const FocusChangeEvent& event);
    // The user chose an item of a list box or combo box (not when the program selects one).
    virtual void LISTBOXSELECT(const ControlEvent& event);
    // The user double-clicked an item of a list box.
    virtual void LISTBOXCLICK(const ControlEvent& event);
    // The user selected a tab (not when the program selects one).
    virtual void TABSELECT(const ControlEvent& event);
    virtual void LISTVIEWITEMCHANGED(const ListViewEvent& event);
    virtual void LISTVIEWCOLUMNCLICK(const ListViewEvent& event);
    virtual void LISTVIEWMOUSEBUTTONDOUBLECLICK(const ListViewEvent& event);
    virtual void TREEVIEWSELECTIONCHANGED(const ControlEvent& event);
    // A menu item that no method answered by name, or an item chosen from a pop-up menu shown
    // with Menu::showPopup. Default: nothing.
    virtual void MENUCOMMAND(const MenuCommandEvent& event);
    // A pop-up of the window's menu is about to open.
    virtual void MENUINIT(const Event& event);
    // Mouse events over the window's own surface (not over controls that take the mouse).
    virtual void MOUSEBUTTONDOWN(const MouseEvent& event);
    virtual void MOUSEBUTTONUP(const MouseEvent& event);
    virtual void MOUSEBUTTONDOUBLECLICK(const MouseEvent& event);
    virtual void MOUSEMOVE(const MouseEvent& event);
    // Keys that reach the window: those its controls leave alone, and all keys while no
    // control has the focus.
    virtual void KEYDOWN(KeyEvent& event);
    virtual void KEYUP(KeyEvent& event);
    // The window's frame got or lost the keyboard focus (control: nullptr).
    virtual void FOCUSCHANGE(const FocusChangeEvent& event);

protected:
    Window(Window* owner, detail::FrameKind kind);
    // Writes the value of the control being edited where it belongs; called before a command
    // runs. A data window writes it into its server's record buffer. False when an entry was
    // refused (the user was told, and the entry stays for correcting): the command does not run.
    virtual bool commitEdits() { return true; }
    // A control of the window lost the focus (after its events ran).
    virtual void controlFocusLost(Control& control);

    detail::WindowParts& parts() const { return *parts_; }

private:
    friend class Control;
    friend class detail::EventBridge;

    void create(detail::FrameKind kind);
    // Takes the window's widgets out of the widgets of a window that is being deleted.
    void detachWidgets();
    void frameCloseRequested();
    void controlFocusChanged(Control& control, bool gotFocus);
    void removeChild(Window* child);
    // Writes the control being edited, of this window and of the window inside it that has the
    // focus, for the command of that name; false when an entry was refused.
    bool writeEditing(std::string_view command);
    // runCommand once the edits are written.
    bool runWritten(std::string_view name);

    Window* owner_;
    std::vector<Window*> children_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::unique_ptr<Menu> menu_;
    Control* currentControl_ = nullptr;
    std::unique_ptr<detail::WindowParts> parts_;
    int quiet_ = 0;
    bool deleteWhenDestroyed_ = false;
    bool destroyed_ = false;
    bool closing_ = false;
    bool closeEnabled_ = true;
    bool resizable_ = true;
    bool shownBefore_ = false;
    bool fieldKeys_ = false;
    FieldTies fieldTies_{};
};

}  // namespace gui
