#pragma once
// Hover links of the customer window's pages and panels: rectangles of the window that holds
// them, each over the picture(s) it acts on, with the command its left click runs. Pictures
// take no mouse input, so the holder's own mouse events drive them: a move sets the hand
// pointer over a link and the arrow elsewhere and remembers the position; a left button down
// acts on the link under the remembered position (the first in the list that contains it).
//
// The rectangles are computed from the pictures as the form placed them, so they stay over the
// pictures whatever the font, the scaling or the size of the form.

#include <optional>
#include <vector>

#include "platform/gui/geometry.h"

namespace gui {
class Window;
}

namespace customers {

struct HoverLink {
    gui::Rect rect;
    const char* action;
};

// The smallest rectangle around the two controls of the window (one picture in two variants).
gui::Rect around(const gui::Window& window, const char* first, const char* second);

// The action of the first link that contains the position, nothing when none does.
std::optional<const char*> linkAt(const std::vector<HoverLink>& links, gui::Point position);

// The pointer of the window for a mouse at the position: the hand over a link, else the arrow.
void showPointer(gui::Window& window, const std::vector<HoverLink>& links, gui::Point position);

}  // namespace customers
