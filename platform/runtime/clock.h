#pragma once
// The one clock of the program: every read of today's date and of the time of day goes through
// rt::clock(), so that tests can fix both.

#include <string>

#include "platform/runtime/date.h"

namespace rt {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Seconds since midnight, with the milliseconds as fraction.
    double seconds() const { return hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0; }
    // "hh:mm:ss" in 24 hours.
    std::string text() const;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

class Clock {
public:
    virtual ~Clock();
    virtual Date today() const = 0;
    virtual TimeOfDay now() const = 0;
};

// The computer's local date and time.
class SystemClock final : public Clock {
public:
    Date today() const override;
    TimeOfDay now() const override;
};

// A clock that shows what it is set to, for tests. Not advanced by itself.
class FixedClock final : public Clock {
public:
    FixedClock() = default;
    FixedClock(Date today, TimeOfDay now) : today_(today), now_(now) {}
    Date today() const override { return today_; }
    TimeOfDay now() const override { return now_; }
    void set(Date today, TimeOfDay now) {
        today_ = today;
        now_ = now;
    }
    void setToday(Date today) { today_ = today; }
    void setNow(TimeOfDay now) { now_ = now; }

private:
    Date today_;
    TimeOfDay now_;
};

// The current clock: the system clock unless a test installed another.
const Clock& clock();
// Installs c (not owned; it must outlive its installation) and returns the previous one;
// nullptr restores the system clock.
const Clock* setClock(const Clock* c);

// Today's date and the time of day of the current clock.
Date today();
TimeOfDay timeOfDay();

// Installs a clock for the lifetime of this object and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(const Clock& c) : previous_(setClock(&c)) {}
    ~ScopedClock() { setClock(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* previous_;
};

}  // namespace rt
