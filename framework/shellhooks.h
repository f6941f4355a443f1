#pragma once
// ShellHooks: what the framework's windows ask of the program's main window.
//
// The main window (WINSHELL) is a gui::ShellWindow that also derives from ShellHooks; the
// framework reaches it by casting a window's owner (DTAWINDOW registers itself when its owner
// is one), or through GETSHELL. The list kept here is the program-wide list of open data
// windows: the main window's commands look for an open window of a class in it
// (FINDCHILDCLASS) instead of opening a second one, other windows walk it to refresh their
// peers, and the reorganisation counts its entries.
//
// The list holds pointers it does not own. A window takes itself out when it is destroyed
// (DTAWINDOW does, in destroy() and in its destructor); a window that registers itself by hand
// must do the same.

#include <string_view>
#include <vector>

namespace gui {
class Window;
}  // namespace gui

namespace fw {

class STDDATAWINDOW;

class ShellHooks {
public:
    ShellHooks() = default;
    virtual ~ShellHooks();
    ShellHooks(const ShellHooks&) = delete;
    ShellHooks& operator=(const ShellHooks&) = delete;

    // Appends the window to the list; a window that is in it already is appended again (and
    // then needs as many UNREGISTERCHILD calls to leave it). nullptr is ignored.
    virtual void REGISTERCHILD(gui::Window* window);
    // Removes the first entry that is this very window; nothing when it is not in the list.
    virtual void UNREGISTERCHILD(gui::Window* window);
    // The first registered window whose class name (gui::Window::className) equals the name,
    // in any case; nullptr when there is none.
    virtual gui::Window* FINDCHILDCLASS(std::string_view className) const;
    // The list in registration order.
    const std::vector<gui::Window*>& registeredChildren() const { return children_; }

    // The open-file command's viewer: a STDDATAWINDOW on the file with the main window as
    // owner, switched to its browse view and shown. The viewer is handed to the window layer
    // (deleted after it is destroyed). Returns it.
    virtual STDDATAWINDOW* NEWDATAWINDOW(std::string_view fileName);

    // Shows the help of a help context. The program's main window has no help display: the
    // default shows nothing and answers false.
    virtual bool showHelp(std::string_view helpContext);

private:
    std::vector<gui::Window*> children_;
};

// The hooks of a window (the main window itself), nullptr when it offers none.
ShellHooks* shellHooks(gui::Window* window);

}  // namespace fw
