#pragma once
// A document window of fixed size in a main window too small for it: the main window's area
// would cut off what lies beyond its edge (the lower rows under the status line), out of the
// user's reach, and a window of fixed size cannot be made smaller by the user. Such a window
// is made as large as the area, its form scrolls inside it (formscroll.h, as a dialog's does on
// a small screen) and the focused control is scrolled into sight. When the area grows again,
// the window grows with it up to its whole form, and its scroll bars go. A window that fits
// its area is left as it is, and so is one that may be resized (Window::keepInsideArea makes
// that one smaller).

#include "platform/gui/geometry.h"

namespace gui {

class Window;

// Fits a document window of fixed size to its area as told above; the window stays where it
// is (Window::keepInsideArea, which calls this, then moves it inside). Returns whether the
// window was fitted: its form scrolls now, or scrolled before.
bool fitToArea(Window& child);

// Whether the window's form lies in a scroll area (it was fitted smaller than its form once).
bool formScrolls(const Window& window);

// The size the document window takes to show its whole form, frame included: its size, or
// when it was fitted smaller, the size it had before (a main window that wants to make room
// for it asks this).
Size wholeSize(const Window& child);

}  // namespace gui
