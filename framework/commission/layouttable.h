#pragma once
// LAYOUTTABLE: the resizable windows' list of their controls with position, size and four
// flags. The window records its controls once (after its form is built) and applies the change
// of its size on every repaint or resize; the changes add up from one pass to the next, so a
// window made smaller and larger again gets its controls back where they were.
//
// Flags: followsRight moves the control right by the width change; followsTop keeps its
// distance to the top edge (otherwise to the bottom edge: it moves down by the height change);
// growsWidth / growsHeight widen / heighten it by the change.

#include <vector>

#include "platform/gui/geometry.h"

namespace gui {
class Control;
class Window;
}  // namespace gui

namespace fwc {

class LAYOUTTABLE {
public:
    struct Row {
        gui::Control* control = nullptr;
        gui::Rect rect;
        bool followsRight = false;
        bool followsTop = true;
        bool growsWidth = false;
        bool growsHeight = false;
    };

    // Records the control's current position and size with its flags (a null control is
    // skipped).
    void add(gui::Control* control, bool followsRight, bool followsTop, bool growsWidth,
             bool growsHeight);
    // Remembers the window's size as the size of the last layout.
    void recordSize(const gui::Window& window);
    // Applies the change of the window's size since the last layout to every row, gives each
    // control its new position and size and remembers the new size. False when the size did
    // not change (nothing moved).
    bool apply(const gui::Window& window);
    // The same for a change given directly.
    void applyChange(int dx, int dy);

    const std::vector<Row>& rows() const { return rows_; }
    void clear() { rows_.clear(); }

private:
    std::vector<Row> rows_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace fwc
