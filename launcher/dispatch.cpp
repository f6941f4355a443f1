// The splash window's message procedure and the tick counter that ends the launcher's wait.
#include "launcher/dispatch.h"

#include <QTimer>

#include <memory>

namespace launcher {
namespace {

// One set per process, shared by WNDPROC and SPLASH::WAITDELAY: timer messages raise counter,
// reaching limit sets quitPending, and quitListener wakes the event loop that is waiting. Nothing
// here locks, so callers must stay on one thread.
struct Ticks {
    unsigned counter = 0;
    std::uint16_t limit = 0;
    bool quitPending = false;
    std::function<void()> quitListener;
};

Ticks& ticks() {
    static Ticks t;
    return t;
}

class TimerTickSource final : public TickSource {
public:
    void start(int intervalMs, std::function<void()> tick) override {
        // A timer left from an earlier start is destroyed by this assignment, and its connection
        // goes with it, so two never tick together.
        timer_ = std::make_unique<QTimer>();
        QObject::connect(timer_.get(), &QTimer::timeout, std::move(tick));
        timer_->start(intervalMs);
    }
    void stop() override { timer_.reset(); }

private:
    std::unique_ptr<QTimer> timer_;
};

TickSource*& installedSource() {
    static TickSource* source = nullptr;
    return source;
}

}  // namespace

unsigned tickCount() {
    return ticks().counter;
}

std::uint16_t tickLimit() {
    return ticks().limit;
}

// A pending quit is deliberately left alone here: a window that closed before the wait must still
// end it.
void beginTicks(std::uint16_t limit) {
    ticks().limit = limit;
    ticks().counter = 0;
}

void postQuitMessage(int exitCode) {
    (void)exitCode;
    // Set before the listener runs, so a quit posted while no loop is listening is kept for
    // takeQuitMessage.
    ticks().quitPending = true;
    if (ticks().quitListener) ticks().quitListener();
}

// Reading also clears, so several posts before one take count as a single quit.
bool takeQuitMessage() {
    const bool pending = ticks().quitPending;
    ticks().quitPending = false;
    return pending;
}

void setQuitListener(std::function<void()> listener) {
    ticks().quitListener = std::move(listener);
}

TickSource::~TickSource() = default;

TickSource& tickSource() {
    static TimerTickSource timer;
    return installedSource() != nullptr ? *installedSource() : timer;
}

// The previous source is remembered so that guards can nest; they must end in reverse order.
ScopedTickSource::ScopedTickSource(TickSource& source) : previous_(installedSource()) {
    installedSource() = &source;
}

ScopedTickSource::~ScopedTickSource() {
    installedSource() = previous_;
}

}  // namespace launcher

long WNDPROC(launcher::SplashWindow* window, unsigned message, std::uintptr_t wParam,
             std::intptr_t lParam) {
    (void)window;
    (void)wParam;
    (void)lParam;
    switch (message) {
        case launcher::kWmTimer:
            ++launcher::ticks().counter;
            // "Reached", not "equal": a limit of 0 ends the wait at the first tick.
            if (launcher::ticks().counter >= launcher::ticks().limit) launcher::postQuitMessage(0);
            return 0;
        case launcher::kWmDestroy:
            launcher::postQuitMessage(0);
            return 0;
        default:
            return 0;
    }
}
