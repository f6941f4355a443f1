#pragma once
// Screen metrics and placement.

#include "platform/gui/geometry.h"

namespace gui {

// Width and height of the primary screen in pixels.
int screenWidth();
int screenHeight();

// The origin that centres an item in an area: each coordinate is half the difference of the
// sizes, rounded down, and never below 0, so that an item larger than the area starts at the
// area's top-left corner instead of beyond it.
Point centredOrigin(Size area, Size item);

}  // namespace gui
