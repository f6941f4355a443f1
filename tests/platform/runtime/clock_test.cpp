// Fixed clocks installed for a scope nest and put the previous clock back.
#include <gtest/gtest.h>

#include "platform/runtime/clock.h"

namespace rt {
namespace {

TEST(ClockTest, ScopedClocksNestAndRestore) {
    const FixedClock a(Date::fromYmd(2005, 3, 14), TimeOfDay{9, 5, 7});
    FixedClock b(Date::fromYmd(1999, 12, 31), TimeOfDay{23, 59, 59});
    {
        const ScopedClock sa(a);
        EXPECT_EQ(today(), Date::fromYmd(2005, 3, 14));
        EXPECT_EQ(timeOfDay().text(), "09:05:07");
        {
            const ScopedClock sb(b);
            EXPECT_EQ(dtos(today()), "19991231");
            b.setToday(Date::fromYmd(2000, 1, 1));
            EXPECT_EQ(dtos(clock().today()), "20000101");
            EXPECT_EQ(timeOfDay().seconds(), 86399.0);
        }
        EXPECT_EQ(today(), Date::fromYmd(2005, 3, 14));
    }
    // Back on the system clock: a real date of this century and a valid time.
    EXPECT_GE(today().year(), 2020);
    const TimeOfDay now = timeOfDay();
    EXPECT_TRUE(now.hour >= 0 && now.hour < 24 && now.minute < 60 && now.second < 61);
    EXPECT_EQ(setClock(nullptr), nullptr);
}

}  // namespace
}  // namespace rt
