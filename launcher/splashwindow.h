#pragma once
// The splash window: a top-level window without frame or title bar that stays above the other
// windows and shows a picture surface. What is drawn onto the surface (canvas()) stays until it
// is drawn over; the rest of the window is white.
//
// The window's end (destroy(), also by the desktop's close command) is the window message
// WM_DESTROY to WNDPROC, which ends the launcher's timed wait at once.

#include <QImage>

#include <string_view>

#include "platform/gui/geometry.h"
#include "platform/gui/window.h"

namespace launcher {

class SplashWindow : public gui::Window {
public:
    // className: the window class name of the build ("HelloWin"), kept as the frame's object
    // name; title: shown in the task list only.
    SplashWindow(std::string_view className, std::string_view title, const gui::Rect& rect);

    const std::string& windowClassName() const { return className_; }
    // The picture surface, as large as the window.
    QImage& canvas();
    // Shows what was drawn onto the canvas.
    void updateCanvas();

    void destroy() override;

private:
    std::string className_;
    QWidget* canvasWidget_;
};

}  // namespace launcher
