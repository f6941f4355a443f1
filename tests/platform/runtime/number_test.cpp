// Rounding on the decimal value, str and val, and cent sums that stay exact over long sums.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "platform/runtime/number.h"

namespace rt {
namespace {

TEST(NumberTest, RoundWorksOnTheDecimalValue) {
    struct Case {
        double x;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {400 / 1.95583, 2, 204.52},
        {0.005, 2, 0.01},
        {1.005, 2, 1.01},
        {-2.675, 2, -2.68},
        {2.675, 2, 2.68},
        {1.015, 2, 1.02},
        {0.285, 2, 0.29},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {0.4999, 0, 0},
        {1.95583, 2, 1.96},
        {1234.5678, -2, 1200},
        {9.995, 2, 10},
        {-0.004, 2, 0},
        {0.1 + 0.2, 1, 0.3},
        {1e20, 2, 1e20},
        {123.456, 5, 123.456},
        {0, 2, 0},
        {999999999.995, 2, 1000000000},
        {9999999.5, 0, 10000000},
        {-99999.995, 2, -100000},
        {12345678.5, 0, 12345679},
        {0.0000005, 6, 0.000001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(round(c.x, c.decimals), c.expected) << c.x << " to " << c.decimals;
    EXPECT_FALSE(std::signbit(round(-0.004, 2)));
    // The conversion rate of the currency helpers: 1.95583 DEM is one euro and back.
    EXPECT_EQ(round(1.95583 / 1.95583, 2), 1.0);
    EXPECT_EQ(round(1.0 * 1.95583, 2), 1.96);
}

// Every value with one digit more than kept, halfway ones included, rounds as decimal
// arithmetic on whole numbers says: half away from zero. The range goes past twenty million
// units of the last kept digit, beyond the sizes where rounding can take a quicker way.
TEST(NumberTest, RoundAgreesWithWholeNumberArithmetic) {
    for (int decimals : {0, 2, 3}) {
        const double unit = std::pow(10.0, decimals + 1);
        for (std::int64_t i = -200000000; i <= 200000000;
             i += (i > -20000 && i < 20000) ? 1 : 997) {
            const std::int64_t kept = (i >= 0 ? i + 5 : i - 5) / 10;
            const double expected = double(kept) / std::pow(10.0, decimals);
            const double x = double(i) / unit;
            ASSERT_EQ(round(x, decimals), expected) << i << " to " << decimals;
        }
    }
}

TEST(NumberTest, StrRightAlignsAndOverflowsToAsterisks) {
    struct Case {
        double n;
        int len, dec;
        const char* expected;
    };
    const Case cases[] = {
        {12.5, 10, 2, "     12.50"},
        {-1.005, 8, 2, "   -1.01"},
        {123456, 5, 0, "*****"},
        {0.5, 3, 0, "  1"},
        {-0.001, 6, 2, "  0.00"},
        {42, 10, 0, "        42"},
        {-99, 3, 0, "-99"},
        {-100, 3, 0, "***"},
        {7, 0, 0, ""},
        {1e300, 10, 2, "**********"},
        {-998.92, 12, 2, "     -998.92"},
    };
    for (const Case& c : cases) EXPECT_EQ(str(c.n, c.len, c.dec), c.expected) << c.n;
    EXPECT_EQ(str(42), "        42");
    EXPECT_EQ(ntrim(12), "12");
    EXPECT_EQ(ntrim(12.5), "12.5");
    EXPECT_EQ(ntrim(-0.125), "-0.125");
    EXPECT_EQ(ntrim(1.005, 2), "1.01");
}

// str() writes common amounts without the decimal text of round(); whatever way it takes, the
// text must be the rounded value as printf writes it.
TEST(NumberTest, StrMatchesTheRoundedValueOverManyAmounts) {
    auto reference = [](double n, int len, int dec) {
        double r = round(n, dec);
        if (r == 0.0) r = 0.0;
        char buf[400];
        const int w = std::snprintf(buf, sizeof buf, "%*.*f", len, dec, r);
        return w > len ? std::string(std::size_t(len), '*') : std::string(buf);
    };
    std::uint64_t seed = 12345;
    auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 11;
    };
    for (int i = 0; i < 200000; ++i) {
        const int dec = static_cast<int>(next() % 6);
        const int len = 1 + static_cast<int>(next() % 16);
        double n;
        switch (i % 4) {
            case 0:  // cents and thousandths, exactly halfway ones included
                n = static_cast<double>(static_cast<std::int64_t>(next() % 20000001) - 10000000) /
                    (i % 8 == 0 ? 1000.0 : 100.0);
                break;
            case 1:  // results of arithmetic, as a conversion leaves them
                n = static_cast<double>(next() % 1000000) / 1.95583;
                break;
            case 2:  // whole numbers and large values up to the limit of the quick way
                n = static_cast<double>(next() % 2000000000000ULL) / (i % 3 == 0 ? 1.0 : 7.0);
                break;
            default:  // anything from tiny to huge
                n = std::ldexp(static_cast<double>(next() % 1000000) - 500000.0,
                               static_cast<int>(next() % 80) - 60);
        }
        ASSERT_EQ(str(n, len, dec), reference(n, len, dec)) << n << " " << len << " " << dec;
    }
}

TEST(NumberTest, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"  12.50abc", 12.5}, {"-3", -3},   {"abc", 0},  {"", 0},
        {"1,5", 1},           {" .5", 0.5}, {"+7", 7},   {"- 7", 0},
        {"12.3.4", 12.3},     {"0042", 42}, {"  -0", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(val(c.text), c.expected) << c.text;
    EXPECT_FALSE(std::signbit(val("-0")));
}

// Field texts of every width and number of decimals, up to more digits than a double holds
// exactly, read as the C library reads them.
TEST(NumberTest, ValReadsFieldTextsAsStrtodDoes) {
    std::uint64_t seed = 4711;
    auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 11;
    };
    for (int i = 0; i < 300000; ++i) {
        const int digits = 1 + static_cast<int>(next() % 19);
        const int decimals = static_cast<int>(next() % std::uint64_t(digits));
        std::string text = i % 3 == 0 ? "-" : "";
        for (int d = 0; d < digits; ++d) {
            if (d == digits - decimals && decimals > 0) text.push_back('.');
            text.push_back(char('0' + next() % 10));
        }
        const std::string field = std::string(next() % 4, ' ') + text;
        double expected = std::strtod(text.c_str(), nullptr);
        if (expected == 0.0) expected = 0.0;
        ASSERT_EQ(val(field), expected) << field;
        ASSERT_EQ(std::signbit(val(field)), std::signbit(expected)) << field;
    }
}

TEST(NumberTest, GermanTextsShowTheDecimalCommaAndReadBothMarks) {
    struct Shown {
        double n;
        int dec;
        bool thousands;
        const char* expected;
    } shown[] = {
        {604.52, 2, false, "604,52"},
        {0, 2, false, "0,00"},
        {80, 2, false, "80,00"},
        {-1148.845, 2, true, "-1.148,85"},  // rounded half away from zero
        {1234567.891, 2, true, "1.234.567,89"},
        {123456, 0, true, "123.456"},
        {1.95583, -1, false, "1,95583"},
        {12, -1, true, "12"},
    };
    for (const Shown& c : shown)
        EXPECT_EQ(germanNumber(c.n, c.dec, c.thousands), c.expected) << c.n;

    EXPECT_EQ(germanStr(500, 12, 2), "      500,00");
    EXPECT_EQ(germanStr(-7.5, 6, 1), "  -7,5");
    EXPECT_EQ(germanStr(123456, 5, 0), "*****");

    struct Read {
        const char* text;
        double expected;
    } read[] = {
        {"1.234,56", 1234.56}, {"1234,56", 1234.56}, {"1234.56", 1234.56}, {" -0,5", -0.5},
        {"1,95583", 1.95583},  {"1.95583", 1.95583}, {"12,5 %", 12.5},     {"", 0},
    };
    for (const Read& c : read) EXPECT_DOUBLE_EQ(germanVal(c.text), c.expected) << c.text;

    EXPECT_TRUE(fitsWidth(999999.99, 9, 2));
    EXPECT_FALSE(fitsWidth(1000000, 9, 2));
    EXPECT_FALSE(fitsWidth(-100000, 9, 2) && fitsWidth(-1000000, 9, 2));
}

// Amounts read the same wherever they are shown: with the thousands point whenever they have
// decimals, and never cut for it, so that "1148,85" never stands beside "1.334,49".
TEST(NumberTest, AmountsAreGroupedAlikeAndNeverCut) {
    struct Amount {
        double n;
        int dec;
        int len;
        const char* shown;
        const char* padded;
    } amounts[] = {
        {1148.845, 2, 10, "1.148,85", "  1.148,85"},
        {30000, 2, 9, "30.000,00", "30.000,00"},
        {999999.99, 2, 9, "999.999,99", "999.999,99"},  // the field's width is no limit
        {-1234567.5, 2, 13, "-1.234.567,50", "-1.234.567,50"},
        {604.5, 2, 8, "604,50", "  604,50"},
        {0, 2, 6, "0,00", "  0,00"},
        {1234.5678, 3, 10, "1.234,568", " 1.234,568"},
        {2026, 0, 6, "2026", "  2026"},  // whole numbers: years, counts, numbers
        {123456, 0, 4, "123456", "123456"},
        {1234.5, -1, 8, "1.234,5", " 1.234,5"},
        {12345, -1, 6, "12345", " 12345"},
    };
    for (const Amount& c : amounts) {
        EXPECT_EQ(germanAmount(c.n, c.dec), c.shown) << c.n;
        EXPECT_EQ(germanAmountStr(c.n, c.len, c.dec), c.padded) << c.n;
    }
    // What is shown reads back as the amount it stands for.
    for (const Amount& c : amounts) {
        const auto typed = readTypedNumber(germanAmount(c.n, c.dec));
        ASSERT_TRUE(typed.has_value()) << c.shown;
        EXPECT_DOUBLE_EQ(typed->value, c.dec < 0 ? c.n : round(c.n, c.dec)) << c.shown;
    }
}

// The counts a printout adds up keep every digit, grouped as the amounts beside them.
TEST(NumberTest, CountsKeepEveryDigitInGroupsOfThree) {
    const struct {
        std::int64_t n;
        const char* shown;
    } counts[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {200000, "200.000"},
        {1234567, "1.234.567"},
        {-1234567, "-1.234.567"},
        {123456789012, "123.456.789.012"},
        {INT64_MIN, "-9.223.372.036.854.775.808"},
    };
    for (const auto& c : counts) EXPECT_EQ(germanCount(c.n), c.shown) << c.n;
}

// What a clerk types into a number field: read as meant, or no number at all, never a
// different number.
TEST(NumberTest, TypedNumbersAreReadAsMeantOrNotAtAll) {
    struct Typed {
        const char* text;
        double value;
        int decimals;
    } read[] = {
        {"1.234,56", 1234.56, 2},
        {"1234,56", 1234.56, 2},
        {"1234.50", 1234.5, 1},
        {" -12,5 ", -12.5, 1},
        {"+7", 7, 0},
        {"\xE2\x88\x92"
         "1.234,56",
         -1234.56, 2},
        {"1.234.567,8", 1234567.8, 1},
        {"1.234.567", 1234567, 0},
        {",5", 0.5, 1},
        {"12,", 12, 0},
        {"12,-", 12, 0},
        {"1.234,--", 1234, 0},
        {"-12,-", -12, 0},
        {"12,500", 12.5, 1},
        {"1.234", 1.234, 3},
        {"", 0, 0},
        {"   ", 0, 0},
        {"-0,00", 0, 0},
        {"007", 7, 0},
    };
    for (const Typed& c : read) {
        const std::optional<TypedNumber> n = readTypedNumber(c.text);
        ASSERT_TRUE(n.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(n->value, c.value) << c.text;
        EXPECT_EQ(n->decimals, c.decimals) << c.text;
    }
    EXPECT_FALSE(std::signbit(readTypedNumber("-0,00")->value));
    EXPECT_TRUE(readTypedNumber("-3")->negative);

    for (const char* text :
         {"abc",  "12,5,5", "1.23,5",     "12.5.5", "1..2",   "12 EUR", "1e5",
          "-",    ",",      ".",          "--1",    "1 234",  "12,5 %", "1.234,5.6",
          "0x10", "12-",    "1.2345.678", "12,-5",  "12,---", ",-",     "12.-"})
        EXPECT_FALSE(readTypedNumber(text).has_value()) << text;
}

TEST(NumberTest, CentSumStaysExactOverLongSums) {
    CentSum sum;
    double naive = 0;
    for (int i = 0; i < 100000; ++i) {
        sum.add(0.1);
        naive += 0.1;
    }
    EXPECT_EQ(sum.cents(), 1000000);
    EXPECT_EQ(sum.total(), 10000.0);
    EXPECT_NE(naive, 10000.0);  // what the sum guards against
    sum.subtract(9999.99);
    EXPECT_EQ(sum.total(), 0.01);
    EXPECT_EQ(toCents(-2.675), -268);
    EXPECT_EQ(fromCents(-268), -2.68);
}

}  // namespace
}  // namespace rt
