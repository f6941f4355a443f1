// The computer's local clock, and the switch that lets tests put a fixed clock in its place.
#include "platform/runtime/clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace rt {
namespace {

// Answers date and time reads through one atomic pointer to the current clock, where null stands
// for the built-in system clock. A read loads the pointer once and calls that clock; installing
// swaps the pointer and hands back the old value, so nested installations unwind in reverse order.
const SystemClock kSystemClock;
std::atomic<const Clock*> gClock{nullptr};  // nullptr: the system clock

struct LocalNow {
    std::tm tm{};
    int millisecond = 0;
};

LocalNow localNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    LocalNow r;
    localtime_r(&t, &r.tm);
    // The milliseconds since the epoch, cut to those within the second: 1700000000123 gives 123.
    r.millisecond = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return r;
}

}  // namespace

std::string TimeOfDay::text() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour % 100, minute % 100, second % 100);
    return buf;
}

Clock::~Clock() = default;

Date SystemClock::today() const {
    const LocalNow n = localNow();
    return Date::fromYmd(n.tm.tm_year + 1900, n.tm.tm_mon + 1, n.tm.tm_mday);
}

TimeOfDay SystemClock::now() const {
    const LocalNow n = localNow();
    return TimeOfDay{n.tm.tm_hour, n.tm.tm_min, n.tm.tm_sec, n.millisecond};
}

const Clock& clock() {
    const Clock* c = gClock.load();
    return c ? *c : kSystemClock;
}

const Clock* setClock(const Clock* c) {
    // The system clock is stored as null, whether passed by address or as nullptr.
    return gClock.exchange(c == &kSystemClock ? nullptr : c);
}

Date today() {
    return clock().today();
}
TimeOfDay timeOfDay() {
    return clock().now();
}

}  // namespace rt
