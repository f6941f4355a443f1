#pragma once
// Screen metrics and placement.

#include <optional>

#include "platform/gui/geometry.h"

namespace gui {

// Width and height of the primary screen in pixels.
int screenWidth();
int screenHeight();
// The part of the primary screen that windows may cover: the screen less the desktop's panels
// and docks.
Rect availableScreen();

// The origin that centres an item in an area: each coordinate is half the difference of the
// sizes, rounded down, and never below 0, so that an item larger than the area starts at the
// area's top-left corner instead of beyond it.
Point centredOrigin(Size area, Size item);

// For tests: while it lives, the functions above report a primary screen of that size, all of
// it available, whatever the display is.
class ScopedScreenSize {
public:
    explicit ScopedScreenSize(Size size);
    ~ScopedScreenSize();
    ScopedScreenSize(const ScopedScreenSize&) = delete;
    ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;

private:
    std::optional<Size> previous_;
};

}  // namespace gui
