// Moves and resizes a window's recorded controls by the change of the window's size.

#include "framework/commission/layouttable.h"

#include "platform/gui/control.h"
#include "platform/gui/window.h"

namespace fwc {

void LAYOUTTABLE::add(gui::Control* control, bool followsRight, bool followsTop, bool growsWidth,
                      bool growsHeight) {
    if (control == nullptr) return;
    rows_.push_back(
        {control, control->geometry(), followsRight, followsTop, growsWidth, growsHeight});
}

void LAYOUTTABLE::recordSize(const gui::Window& window) {
    const gui::Size size = window.clientSize();
    width_ = size.width;
    height_ = size.height;
}

// recordSize must have run before the first call; otherwise the last size is still 0 and the whole
// window size counts as the change.
bool LAYOUTTABLE::apply(const gui::Window& window) {
    const gui::Size size = window.clientSize();
    const int dx = size.width - width_;
    const int dy = size.height - height_;
    width_ = size.width;
    height_ = size.height;
    if (dx == 0 && dy == 0) return false;
    applyChange(dx, dy);
    return true;
}

void LAYOUTTABLE::applyChange(int dx, int dy) {
    // The rectangle is carried on in the row and not read back from the control. Example: a width
    // going from 400 to 430 gives dx 30 and moves x from 10 to 40; back at 400, dx is -30 and x is
    // 10 again.
    for (Row& row : rows_) {
        if (row.followsRight) row.rect.x += dx;
        if (!row.followsTop) row.rect.y += dy;
        if (row.growsWidth) row.rect.width += dx;
        if (row.growsHeight) row.rect.height += dy;
        row.control->setGeometry(row.rect);
    }
}

}  // namespace fwc
