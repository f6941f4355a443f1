// Dates: month arithmetic, German text and its two-digit years, leap years, the whole range, names.
#include <gtest/gtest.h>

#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"

namespace rt {
namespace {

// Builds the dates in the tables below. The parts passed here are real calendar days, so an
// expected empty date is written as Date() and not as an impossible day.
Date d(int y, int m, int day) {
    return Date::fromYmd(y, m, day);
}

// The months are added first, with carry into the year, and the day is then cut to the length of
// the month reached. 31.03.2006 less 25 months lands in February 2004, so day 31 becomes 29. An
// empty date stays empty whatever is added, and a result after year 9999 or before year 1 is empty
// too.
TEST(DateTest, AddMonthsFollowsTheMonthArithmetic) {
    struct Case {
        Date from;
        int months;
        Date expected;
    };
    const Case cases[] = {
        {d(2004, 1, 31), 1, d(2004, 2, 29)},
        {d(2005, 1, 31), 1, d(2005, 2, 28)},
        {d(2004, 2, 29), 12, d(2005, 2, 28)},
        {d(2005, 3, 31), -1, d(2005, 2, 28)},
        {d(2005, 1, 15), -13, d(2003, 12, 15)},
        {d(2005, 6, 17), 0, d(2005, 6, 17)},
        {d(2005, 8, 31), 6, d(2006, 2, 28)},
        {d(2005, 8, 31), -6, d(2005, 2, 28)},
        {d(2005, 12, 31), 2, d(2006, 2, 28)},
        {d(2005, 12, 31), -12, d(2004, 12, 31)},
        // A day cut short comes back in a longer month; a last day does not stay last.
        {d(2005, 1, 31), 2, d(2005, 3, 31)},
        {d(2005, 4, 30), 1, d(2005, 5, 30)},
        {d(2004, 2, 29), 24, d(2006, 2, 28)},
        {d(2004, 2, 29), 48, d(2008, 2, 29)},
        {d(2005, 11, 30), 3, d(2006, 2, 28)},
        {d(2006, 3, 31), -25, d(2004, 2, 29)},
        {Date(), 12, Date()},
        {Date(), 0, Date()},
        {Date(), 5, Date()},
        {d(9999, 12, 1), 1, Date()},
        {d(1, 1, 31), -1, Date()},
    };
    // Compares the yyyymmdd texts and not the dates, so a failure prints readable days and an
    // empty date shows as eight blanks.
    for (const Case& c : cases)
        EXPECT_EQ(dtos(addMonths(c.from, c.months)), dtos(c.expected))
            << dtoc(c.from) << " + " << c.months;
}

// Day, month and year are read in that order, with one or two digits for day and month, dots or
// slashes between them, and blanks or a line end around them. Text that gives no real day yields
// the empty date and no error.
TEST(DateTest, CtodReadsGermanDates) {
    // The day must be fixed because " 01.02.05" has a two-digit year: under 2026 the window is
    // 1947 to 2046, so 05 is 2005. Declared before the ScopedClock, the clock also outlives it,
    // since locals are destroyed in reverse order.
    const FixedClock day(d(2026, 3, 17), {});
    const ScopedClock fixed(day);
    struct Case {
        const char* text;
        const char* expected;  // yyyymmdd, blanks for the empty date
    };
    const Case cases[] = {
        {"14.03.2005", "20050314"},
        {"1.2.2005", "20050201"},
        {" 01.02.05", "20050201"},
        {"29.02.2000", "20000229"},
        {"29.02.1900", "        "},
        {"31.04.2005", "        "},
        {"", "        "},
        {"  .  .    ", "        "},
        {"32.01.2005", "        "},
        {"01.13.2005", "        "},
        {"abc", "        "},
        {"01.01", "        "},
        {"01.01.12345", "        "},
        {"01/06/1496", "14960601"},
        {"01.03.1968  ", "19680301"},
        {"01.03.1968\r\n", "19680301"},
        // A year with a gap is no year, never the digits up to the gap.
        {"01.03.19 8", "        "},
        {"01.03.1 68", "        "},
        {"1 5.03.1968", "        "},
        {"01.03.68x", "        "},
    };
    for (const Case& c : cases) EXPECT_EQ(dtos(ctod(c.text)), c.expected) << c.text;
}

// Two-digit years lie in the hundred years that end 20 years after today, whatever today is.
TEST(DateTest, TwoDigitYearsAreTheNearYear) {
    struct Case {
        Date today;
        const char* text;
        const char* expected;
    };
    // The rows sit on both sides of the window's edge. For 2026 the first year is 2026 + 20 - 99 =
    // 1947, so 46 gives 2046 and 47 gives 1947. One year later 47 has moved to 2047 and 48 is the
    // oldest.
    const Case cases[] = {
        {d(2026, 12, 14), "1.1.27", "20270101"},
        {d(2026, 12, 14), "010127", "        "},  // no separators: the edit places the digits
        {d(2026, 12, 14), "01.01.27", "20270101"},
        {d(2026, 12, 14), "15.3.68", "19680315"},
        {d(2026, 12, 14), "1.1.26", "20260101"},
        {d(2026, 12, 14), "31.12.46", "20461231"},
        {d(2026, 12, 14), "01.01.47", "19470101"},
        {d(2026, 12, 14), "01.01.00", "20000101"},
        {d(2026, 12, 14), "01.01.10", "20100101"},
        {d(2026, 12, 14), "01.01.5", "20050101"},
        // The window slides with the year, not with the day.
        {d(2026, 1, 1), "31.12.46", "20461231"},
        {d(2027, 1, 1), "01.01.47", "20470101"},
        {d(2027, 1, 1), "31.12.47", "20471231"},
        {d(2027, 1, 1), "01.01.48", "19480101"},
        // Across a century: in 2085 the hundred years are 2006 to 2105.
        {d(2085, 6, 1), "01.01.05", "21050101"},
        {d(2085, 6, 1), "01.01.06", "20060101"},
        {d(1999, 6, 1), "01.01.19", "20190101"},
        {d(1999, 6, 1), "01.01.20", "19200101"},
        // Four digits are the year as written.
        {d(2026, 12, 14), "01.01.1927", "19270101"},
        {d(2026, 12, 14), "01.01.2099", "20990101"},
    };
    for (const Case& c : cases) {
        // Both objects live for one pass of the loop, so a row is read under its own date.
        const FixedClock day(c.today, {});
        const ScopedClock fixed(day);
        EXPECT_EQ(dtos(ctod(c.text)), c.expected) << c.text << " on " << dtoc(c.today);
    }
    // The two helpers behind the window: 1927 would lie before the first year 1947, so 27 moves up
    // a century to 2027, while 47 already fits as 1947.
    EXPECT_EQ(firstShortYear(d(2026, 12, 14)), 1947);
    EXPECT_EQ(fullYear(27, d(2026, 12, 14)), 2027);
    EXPECT_EQ(fullYear(47, d(2026, 12, 14)), 1947);
}

// Years divisible by 100 are leap years only if 400 divides them as well: 2000 and 1600 are, 1900
// and 2100 are not.
TEST(DateTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_TRUE(isLeapYear(2004));
    EXPECT_TRUE(isLeapYear(1600));
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_FALSE(isLeapYear(2005));
    EXPECT_FALSE(isLeapYear(2100));
    EXPECT_EQ(daysInMonth(2004, 2), 29);
    EXPECT_EQ(daysInMonth(1900, 2), 28);
    EXPECT_EQ(daysInMonth(2005, 4), 30);
    // A month that does not exist has length 0, so no day number can fit into it.
    EXPECT_EQ(daysInMonth(2005, 13), 0);
    EXPECT_TRUE(d(2004, 2, 29) - d(2004, 2, 28) == 1);
    EXPECT_EQ(d(2005, 3, 1) - d(2005, 2, 28), 1);
}

TEST(DateTest, RoundTripOverTheWholeRange) {
    // Every 997th day from 1496 to 9999: parts, dtos and stod agree with each other.
    const Date first = d(1496, 1, 1), last = d(9999, 12, 31);
    // The loop relies on both ends. An empty last day would sort before the first one and the loop
    // would check nothing.
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(last.isEmpty());
    int count = 0;
    // The test for empty is needed to stop: a step past 31.12.9999 gives the empty date, which
    // sorts before last and stays empty when days are added, so the comparison alone would loop
    // forever. As 997 leaves 3 when divided by 7, successive samples also move through the seven
    // weekdays.
    for (Date x = first; !x.isEmpty() && x <= last; x += 997, ++count) {
        EXPECT_EQ(Date::fromYmd(x.year(), x.month(), x.day()), x);
        // The qualifier keeps argument-dependent lookup from considering std::stod when the
        // argument is a std::string.
        EXPECT_EQ(rt::stod(dtos(x)), x) << dtos(x);
        EXPECT_EQ(ctod(dtoc(x)), x) << dtoc(x);
        // Weekdays run from 1 to 7 and wrap: 3 is followed by 3 % 7 + 1 = 4, and 7 by 7 % 7 + 1 =
        // 1.
        EXPECT_EQ((x + 1).dow(), x.dow() % 7 + 1);
    }
    // 8504 years are about 3.1 million days, or some 3115 steps of 997. The bound shows that the
    // loop did not end early on an empty date.
    EXPECT_GT(count, 3000);
    EXPECT_EQ(dtos(first), "14960101");
    EXPECT_EQ(dtos(last), "99991231");
    EXPECT_EQ(dtos(d(1, 1, 1)), "00010101");  // leading zeros in every part
    EXPECT_EQ(dtos(d(987, 6, 5)), "09870605");
    EXPECT_TRUE((last + 1).isEmpty());
    EXPECT_TRUE((d(1, 1, 1) - 1).isEmpty());
}

// The empty date can be compared and calculated with. A difference that involves it is 0, so a
// difference of 0 does not prove that two dates are equal.
TEST(DateTest, EmptyDateSortsFirstAndConvertsToBlanks) {
    EXPECT_TRUE(Date() < d(1, 1, 1));
    EXPECT_TRUE(Date() < d(1496, 1, 1));
    EXPECT_EQ(Date(), Date());
    EXPECT_EQ(dtos(Date()), "        ");
    EXPECT_EQ(dtoc(Date()), "  .  .    ");
    EXPECT_TRUE(stod("        ").isEmpty());
    // Besides a day that exists, stod wants eight digits: "2005-3-1" has eight characters too, but
    // is refused for its dashes.
    EXPECT_TRUE(stod("20050230").isEmpty());
    EXPECT_TRUE(stod("2005").isEmpty());
    EXPECT_TRUE(stod("2005-3-1").isEmpty());
    EXPECT_TRUE((Date() + 5).isEmpty());
    EXPECT_EQ(Date() - d(2005, 1, 1), 0);
    EXPECT_EQ(Date().year(), 0);
    EXPECT_EQ(Date().dow(), 0);
    EXPECT_EQ(cmonth(Date()), "");
}

TEST(DateTest, NamesAndDayOfWeek) {
    EXPECT_EQ(d(2000, 1, 1).dow(), 7);  // a Saturday
    EXPECT_EQ(d(2005, 3, 13).dow(), 1);
    EXPECT_EQ(d(2005, 3, 14).dow(), 2);
    EXPECT_EQ(d(1496, 1, 1).dow(), 4);  // proleptic Gregorian: a Wednesday
    EXPECT_EQ(cdow(d(2005, 3, 13)), "Sonntag");
    EXPECT_EQ(cdow(d(2005, 3, 19)), "Samstag");
    EXPECT_EQ(cmonth(d(2005, 3, 1)), "März");
    EXPECT_EQ(cmonth(d(2005, 12, 1)), "Dezember");
    EXPECT_EQ(monthName(1), "Januar");
    EXPECT_EQ(monthName(13), "");
    EXPECT_EQ(dayName(0), "");
    EXPECT_EQ(dtoc(d(2005, 3, 4)), "04.03.2005");
}

// Impossible parts are not rolled over into a neighbouring month: 30.02.2005 does not become 2
// March, nor month 0 the December before.
TEST(DateTest, MakeDateAndYearEnds) {
    EXPECT_TRUE(makeDate(2005, 2, 30).isEmpty());
    EXPECT_TRUE(makeDate(2005, 13, 1).isEmpty());
    EXPECT_TRUE(makeDate(2005, 0, 1).isEmpty());
    EXPECT_TRUE(makeDate(2005, 1, 0).isEmpty());
    EXPECT_TRUE(makeDate(2005, 2, 29).isEmpty());
    EXPECT_EQ(makeDate(2004, 2, 29), d(2004, 2, 29));
    EXPECT_EQ(endOfYear(d(2005, 6, 15)), d(2005, 12, 31));
    EXPECT_EQ(endOfMonth(d(2004, 2, 3)), d(2004, 2, 29));
    EXPECT_TRUE(endOfYear(Date()).isEmpty());
}

}  // namespace
}  // namespace rt
