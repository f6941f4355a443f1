#pragma once
// Runs the application's events until none is left, within a bound: a window whose layout posts
// its next relayout for ever, or a timer that fires at every turn, fails the test instead of
// hanging it.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimerEvent>

#include <map>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace testsupport {

// What one settling saw.
struct Settled {
    bool dry = false;  // a round delivered nothing new: the loop ran dry
    int rounds = 0;
    int events = 0;       // delivered in all rounds
    std::string busiest;  // the receiver's class and the event type delivered most
};

namespace detail {

// Counts what the application delivers in one round. Past the round's bound it swallows
// everything, so that a cycle inside a single round ends too.
class RoundCounter final : public QObject {
public:
    RoundCounter(int bound, std::set<std::pair<const QObject*, int>>& ticked)
        : bound_(bound), ticked_(ticked) {}

    int delivered = 0;
    bool fresh = false;  // something else than a timer that ticked in an earlier round
    std::set<std::pair<const QObject*, int>> ticks;
    std::map<std::string, int> kinds;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (delivered >= bound_) return true;
        ++delivered;
        if (event->type() == QEvent::Timer) {
            const auto tick = std::make_pair(static_cast<const QObject*>(target),
                                             static_cast<const QTimerEvent*>(event)->timerId());
            ticks.insert(tick);
            if (ticked_.count(tick) > 0) fresh = true;
        } else {
            fresh = true;
        }
        ++kinds[std::string(target->metaObject()->className()) + " " +
                std::to_string(int(event->type()))];
        return false;
    }

private:
    int bound_;
    std::set<std::pair<const QObject*, int>>& ticked_;
};

}  // namespace detail

// Up to maxRounds rounds of the application's events (deferred deletes included). A round that
// delivers nothing, or only the first tick of a timer, ends it: the loop ran dry. A timer that
// ticks again in the next round keeps it running, as does any other event.
inline Settled settleEvents(int maxRounds = 40, int maxEventsPerRound = 20000) {
    Settled settled;
    std::set<std::pair<const QObject*, int>> ticked;
    std::map<std::string, int> kinds;
    for (settled.rounds = 1; settled.rounds <= maxRounds; ++settled.rounds) {
        detail::RoundCounter counter(maxEventsPerRound, ticked);
        QCoreApplication::instance()->installEventFilter(&counter);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::instance()->removeEventFilter(&counter);
        settled.events += counter.delivered;
        for (const auto& [kind, count] : counter.kinds) kinds[kind] += count;
        ticked.insert(counter.ticks.begin(), counter.ticks.end());
        if (!counter.fresh) {
            settled.dry = true;
            break;
        }
    }
    int most = 0;
    for (const auto& [kind, count] : kinds) {
        if (count <= most) continue;
        most = count;
        settled.busiest = kind + " x" + std::to_string(count);
    }
    return settled;
}

// For EXPECT_TRUE / ASSERT_TRUE: the events ran dry within the bound.
inline ::testing::AssertionResult eventsRunDry(int maxRounds = 40) {
    const Settled s = settleEvents(maxRounds);
    if (s.dry) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the events did not run dry in " << maxRounds << " rounds (" << s.events
           << " events; most often " << s.busiest << ")";
}

}  // namespace testsupport
