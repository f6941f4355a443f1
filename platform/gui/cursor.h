#pragma once
// Mouse pointers: the shapes the program uses, and the wait pointer for long operations.

namespace gui {

enum class Cursor { Arrow, Wait, Hand, IBeam, Cross, SizeAll };

// Shows the wait pointer over the whole program from construction to destruction. Nested
// guards keep the wait pointer until the outermost one ends.
class ScopedWaitCursor {
public:
    ScopedWaitCursor();
    ~ScopedWaitCursor();
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};

// Sets the wait pointer over the whole program (on) or restores the normal one (off), for
// code that switches it in one method and back in another. Calls pair like the guard's.
void setWaitCursor(bool on);

// The pointer the program shows over all windows now: Wait while a wait pointer is set,
// Arrow otherwise.
Cursor applicationCursor();

}  // namespace gui
