#pragma once
// The window procedure of the splash window (module Dispatch) and the timed wait's tick
// counter and tick limit, which live at module level because the procedure does not reach the
// SPLASH object.
//
// WNDPROC handles two messages: a timer message raises the tick counter and, once the counter
// has reached the tick limit, ends the wait; the window's destruction ends the wait at once.
// Every other message is left to the default processing (which does nothing here).

#include <cstdint>
#include <functional>

namespace launcher {

class SplashWindow;

// The message numbers WNDPROC answers.
inline constexpr unsigned kWmDestroy = 0x0002;
inline constexpr unsigned kWmTimer = 0x0113;

// The tick counter: timer messages counted since the current timed wait began.
unsigned tickCount();
// The tick limit, copied from DELAY when the timed wait begins; the counter starts again at 0.
std::uint16_t tickLimit();
void beginTicks(std::uint16_t limit);

// The quit message: posted by WNDPROC, taken by the timed wait. While no wait runs it stays
// pending and ends the next wait at once.
void postQuitMessage(int exitCode);
bool takeQuitMessage();
// The running wait's way to learn of a quit message (nullptr: none runs).
void setQuitListener(std::function<void()> listener);

// Tick sources: the desktop's timer in the program; a test's source drives ticks itself.
class TickSource {
public:
    virtual ~TickSource();
    // Calls tick every intervalMs milliseconds from the event loop, until stop().
    virtual void start(int intervalMs, std::function<void()> tick) = 0;
    virtual void stop() = 0;
};
// The source in use: the installed one, else the desktop's timer.
TickSource& tickSource();
// Installs a source for its lifetime; the source must outlive the guard.
class ScopedTickSource {
public:
    explicit ScopedTickSource(TickSource& source);
    ~ScopedTickSource();
    ScopedTickSource(const ScopedTickSource&) = delete;
    ScopedTickSource& operator=(const ScopedTickSource&) = delete;

private:
    TickSource* previous_;
};

}  // namespace launcher

// The splash window's procedure; answers 0.
long WNDPROC(launcher::SplashWindow* window, unsigned message, std::uintptr_t wParam,
             std::intptr_t lParam);
