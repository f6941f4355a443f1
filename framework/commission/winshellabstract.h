#pragma once
// fwc::WINSHELLABSTRACT: the base of the commission program's multiple-document main window.
//
// Beyond the window layer's shell window it keeps
// - the registry of child windows (fw::ShellHooks: data windows register when created and
//   unregister when closed), with queries by class name, a broadcast and a refresh of the
//   peers of a window that saved;
// - the current child: the data window activated last (fwc::DTAWINDOW reports activation and
//   deactivation through SETCHILD);
// - two groups of controls enabled and disabled together (toolbar and status-bar controls);
// - the choice of the client area's background: a gradient with a caption, a tiled bitmap
//   with a caption, or a centred bitmap. The painting itself is the client-area painter's;
//   this class records the mode, caption and bitmap the painter is to draw.
//
// Class names compare exactly (the program's class names are upper case); windows and controls
// compare by identity. The registry holds pointers it does not own: a window leaves it when it
// closes or is destroyed.

#include <QPixmap>

#include <string>
#include <string_view>
#include <vector>

#include "framework/shellhooks.h"
#include "platform/gui/shellwindow.h"

namespace gui {
class Control;
class DataWindow;
}  // namespace gui

namespace fwc {

class WINSHELLABSTRACT : public gui::ShellWindow, public fw::ShellHooks {
    TARVIK_COMMANDS
public:
    // The background of the client area, as the painter draws it.
    enum class Background { Standard, Gradient, TiledBitmap, CentredBitmap };

    explicit WINSHELLABSTRACT(gui::Window* owner = nullptr);
    ~WINSHELLABSTRACT() override;

    // --- children -----------------------------------------------------------------------------
    // REGISTERCHILD appends (a window registered twice is listed twice); UNREGISTERCHILD removes
    // the first entry of that very window (fw::ShellHooks).
    // Leaves the registry; the current child is cleared when it is that window.
    void UNREGISTERCHILD(gui::Window* window) override;
    // The current child; nullptr clears it.
    void SETCHILD(gui::Window* window = nullptr);
    gui::Window* CURRENTCHILD() const { return currentChild_; }
    // Registered children; with a class name only those of exactly that class.
    int COUNTCHILD() const;
    int COUNTCHILD(std::string_view className) const;
    // The first child of the class, in registration order; nullptr when there is none or the
    // name is empty.
    gui::Window* FIRSTCHILD(std::string_view className) const;
    // The last registered child; with a class name the last child of that class; nullptr for
    // none.
    gui::Window* LASTCHILD() const;
    gui::Window* LASTCHILD(std::string_view className) const;
    // Asks every child to close; a child that refuses stays. True when no child is left.
    bool CLOSECHILDREN();
    // Runs the method (no arguments) on each child that has it, in registration order.
    void SENDTOCHILDREN(std::string_view method);
    // The window writes its pending edit; when that succeeds every other registered data
    // window with a REFRESH is refreshed with it. In either case the window shows its server's
    // current record again.
    void UPDATECHILDREN(gui::DataWindow& window);

    // --- control groups -------------------------------------------------------------------------
    void REGISTERTOOLBARCONTROL(gui::Control* control);
    void UNREGISTERTOOLBARCONTROL(gui::Control* control);
    void ENABLETOOLBARCONTROLS();
    void DISABLETOOLBARCONTROLS();
    void REGISTERSTATUSBARCONTROL(gui::Control* control);
    void UNREGISTERSTATUSBARCONTROL(gui::Control* control);
    void ENABLESTATUSBARCONTROLS();
    void DISABLESTATUSBARCONTROLS();
    const std::vector<gui::Control*>& toolbarControls() const { return toolbarControls_; }
    const std::vector<gui::Control*>& statusBarControls() const { return statusBarControls_; }

    // --- background -----------------------------------------------------------------------------
    virtual WINSHELLABSTRACT& SHELLWITHGRADIENT(std::string_view caption = "Gradient Fill");
    WINSHELLABSTRACT& SHELLWITHTEXTUREDBITMAP(std::string_view caption = "Textured Bitmaps");
    WINSHELLABSTRACT& SHELLWITHCENTREDBITMAP();
    Background background() const { return background_; }
    const std::string& backgroundCaption() const { return backgroundCaption_; }
    // The picture "bmpBackground" of the two bitmap backgrounds; null when it could not be
    // loaded (the mode is switched all the same).
    const QPixmap& backgroundBitmap() const { return backgroundBitmap_; }

    // Releases the bitmap and the lists, clears the current child, then closes the shell
    // window, which ends the program's event loop.
    void CLOSE(const gui::Event& event) override;
    void destroy() override;

protected:
    // Sets the painter's mode; the client area is repainted.
    void selectBackground(Background mode, std::string_view caption);

private:
    void releaseLists();

    gui::Window* currentChild_ = nullptr;
    std::vector<gui::Control*> toolbarControls_;
    std::vector<gui::Control*> statusBarControls_;
    Background background_ = Background::Standard;
    std::string backgroundCaption_;
    QPixmap backgroundBitmap_;
};

}  // namespace fwc
