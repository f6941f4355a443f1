#pragma once
// Screen metrics for the placement of windows and the choice of the start-window layout.

namespace gui {
class Window;
}  // namespace gui

// Width and height of the primary screen in pixels. The argument is ignored (callers pass 0).
int GETSCREENX(int ignored = 0);
int GETSCREENY(int ignored = 0);

// The number of colours the screen of the window (the primary screen without one) shows: the
// colours of its palette on a screen of 8 bits or less per pixel, -1 on a screen with more
// (there is no palette to count), as the desktop's device capability answers.
int GETCOLORCOUNT(const gui::Window* window = nullptr);
// The bits per pixel of the window's screen (the primary screen without one).
int GETCOLORDEPTH(const gui::Window* window = nullptr);
