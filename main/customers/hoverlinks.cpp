// Clickable rectangles over the customer pages' pictures, with the hand pointer above them.
#include "main/customers/hoverlinks.h"

#include <algorithm>

#include "framework/curhand.h"
#include "platform/gui/control.h"
#include "platform/gui/cursor.h"
#include "platform/gui/window.h"

namespace customers {

// Computes link rectangles from picture positions, finds the link under a mouse position and sets
// the pointer to match. The pointer uses the same search as the action, so the hand appears
// exactly where linkAt finds a link.
gui::Rect around(const gui::Window& window, const char* first, const char* second) {
    // Both names must exist in the window. Spans of 10 to 30 and 15 to 45 give x 10 and width 35.
    const gui::Rect a = window.control(first)->geometry();
    const gui::Rect b = window.control(second)->geometry();
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x,
            std::max(a.y + a.height, b.y + b.height) - y};
}

std::optional<const char*> linkAt(const std::vector<HoverLink>& links, gui::Point position) {
    for (const HoverLink& link : links)
        if (link.rect.contains(position)) return link.action;
    return std::nullopt;
}

void showPointer(gui::Window& window, const std::vector<HoverLink>& links, gui::Point position) {
    if (linkAt(links, position)) {
        fw::CURHAND().applyTo(window);
    } else {
        window.setCursor(gui::Cursor::Arrow);
    }
}

}  // namespace customers
