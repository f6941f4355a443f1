#pragma once
// CURHAND: the mouse pointer in the shape of a hand with raised index finger, which pages and
// dialogs show while the mouse is over a picture or text that acts as a link. One picture of
// 32 x 32 pixels in 16 colours, hot spot at the fingertip (12, 1); drawn in code and known to
// the window layer's pictures as "CURHAND".

#include <QCursor>
#include <QPixmap>

#include "platform/gui/geometry.h"

namespace gui {
class Window;
}  // namespace gui

namespace fw {

class CURHAND {
public:
    static constexpr gui::Point kHotSpot{12, 1};

    CURHAND();

    const QCursor& cursor() const { return cursor_; }
    QPixmap pixmap() const { return cursor_.pixmap(); }
    gui::Point hotSpot() const { return kHotSpot; }
    // Makes the pointer the one shown over the window's own surface (its controls keep theirs);
    // the window's gui::Window::setCursor sets another again.
    void applyTo(gui::Window& window) const;

private:
    QCursor cursor_;
};

}  // namespace fw
