#pragma once
// ShellWindow: the program's main window — a frame with menu bar, toolbar, status bar and the
// MDI area in which the document windows (ChildAppWindow, DataWindow) live.
//
// The menu bar shows the menu of the active document window when it has one, else the
// shell's own; the toolbar follows the menu shown. When a document window closes, the one
// active before it comes to the front again: the window the user came from. The first shell
// created becomes the main window (mainWindow()), the last stop of the command dispatch;
// destroying the main window ends the program's message loop.

#include <memory>
#include <vector>

#include "platform/gui/window.h"

class QMdiArea;

namespace gui {

class StatusBar;

class ShellWindow : public Window {
public:
    explicit ShellWindow(Window* owner = nullptr);
    ~ShellWindow() override;

    const CommandTable& commands() const override { return classCommands(); }
    static const CommandTable& classCommands();

    // Switches the status bar on (creating it on first use) or off.
    void enableStatusBar(bool enable = true);
    // nullptr until the status bar was enabled once.
    StatusBar* statusBar() const { return statusBar_.get(); }

    // The document windows in the MDI area that are not destroyed, in creation order.
    std::vector<Window*> mdiChildren() const;
    // The active document window, nullptr for none.
    Window* activeChild() const;
    void cascadeChildren();
    void tileChildren();
    // Arranges the document windows one below the other, each the full width of the MDI area
    // and an equal share of its height, the active one at the top. Minimized windows stay; a
    // window of fixed size keeps its size inside the area.
    void stackChildren();
    // Arranges the document windows side by side, each the full height of the MDI area and an
    // equal share of its width, the active one at the left. Minimized windows stay; a window of
    // fixed size keeps its size inside the area. Unlike tileChildren it never makes the area
    // larger than the main window.
    void sideBySideChildren();
    // Shows in the menu bar and toolbar the menu of the active child, else the shell's own.
    // Called by the layer when a child is activated or a menu is set.
    void refreshMenu();

    void destroy() override;

    QMdiArea* mdiArea() const;

    // On: every document window opens inside the MDI area, made smaller when it would not fit
    // (Window::keepInsideArea at its first showing); a window of fixed size is made so and its
    // form scrolls (childfit.h), and it follows the area when the main window is resized. Off
    // at first.
    void setKeepChildrenInside(bool on) { keepChildrenInside_ = on; }
    bool keepsChildrenInside() const { return keepChildrenInside_; }

private:
    class AreaWatch;
    void childActivated(Window* child);
    // The area changed its size: each document window of fixed size that it cuts, or whose
    // form scrolls, is fitted to it again and kept inside it.
    void fitChildrenToArea();
    // The document windows in shares of the area: one below the other (rows) or side by side.
    void shareArea(bool rows);

    struct ShellParts;
    std::unique_ptr<ShellParts> shellParts_;
    std::unique_ptr<StatusBar> statusBar_;
    Window* lastActive_ = nullptr;
    bool keepChildrenInside_ = false;
};

// The program's main window: the first shell created and not yet deleted, or the one set.
ShellWindow* mainWindow();
void setMainWindow(ShellWindow* shell);

}  // namespace gui
