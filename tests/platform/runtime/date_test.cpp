// Dates: month arithmetic, German text with the epoch, leap years, the whole range, names.
#include <gtest/gtest.h>

#include "platform/runtime/date.h"

namespace rt {
namespace {

Date d(int y, int m, int day) {
    return Date::fromYmd(y, m, day);
}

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
    for (const Case& c : cases)
        EXPECT_EQ(dtos(addMonths(c.from, c.months)), dtos(c.expected))
            << dtoc(c.from) << " + " << c.months;
}

TEST(DateTest, CtodReadsGermanDatesWithTheEpoch) {
    struct Case {
        const char* text;
        const char* expected;  // yyyymmdd, blanks for the empty date
    };
    const Case cases[] = {
        {"14.03.2005", "20050314"},
        {"1.2.2005", "20050201"},
        {" 01.02.05", "20050201"},
        {"01.01.10", "19100101"},
        {"31.12.99", "19991231"},
        {"01.01.09", "20090101"},
        {"01.01.00", "20000101"},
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
    };
    for (const Case& c : cases) EXPECT_EQ(dtos(ctod(c.text)), c.expected) << c.text;
    EXPECT_EQ(dtos(ctod("01.01.05", 1900)), "19050101");
}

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
    EXPECT_EQ(daysInMonth(2005, 13), 0);
    EXPECT_TRUE(d(2004, 2, 29) - d(2004, 2, 28) == 1);
    EXPECT_EQ(d(2005, 3, 1) - d(2005, 2, 28), 1);
}

TEST(DateTest, RoundTripOverTheWholeRange) {
    // Every 997th day from 1496 to 9999: parts, dtos and stod agree with each other.
    const Date first = d(1496, 1, 1), last = d(9999, 12, 31);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(last.isEmpty());
    int count = 0;
    for (Date x = first; !x.isEmpty() && x <= last; x += 997, ++count) {
        EXPECT_EQ(Date::fromYmd(x.year(), x.month(), x.day()), x);
        EXPECT_EQ(rt::stod(dtos(x)), x) << dtos(x);
        EXPECT_EQ(ctod(dtoc(x)), x) << dtoc(x);
        EXPECT_EQ((x + 1).dow(), x.dow() % 7 + 1);
    }
    EXPECT_GT(count, 3000);
    EXPECT_EQ(dtos(first), "14960101");
    EXPECT_EQ(dtos(last), "99991231");
    EXPECT_TRUE((last + 1).isEmpty());
    EXPECT_TRUE((d(1, 1, 1) - 1).isEmpty());
}

TEST(DateTest, EmptyDateSortsFirstAndConvertsToBlanks) {
    EXPECT_TRUE(Date() < d(1, 1, 1));
    EXPECT_TRUE(Date() < d(1496, 1, 1));
    EXPECT_EQ(Date(), Date());
    EXPECT_EQ(dtos(Date()), "        ");
    EXPECT_EQ(dtoc(Date()), "  .  .    ");
    EXPECT_TRUE(stod("        ").isEmpty());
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
