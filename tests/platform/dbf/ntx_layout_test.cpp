// Key encodings and page geometry of NTX files.

#include "platform/dbf/ntx_layout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(NtxLayout, MaxKeysPerPageFollowsPageSizeAndIsEven) {
    struct Case {
        int keySize;
        int maxKeys;
    };
    // The first six are what the fixture files of another tool hold.
    const Case cases[] = {{50, 16}, {12, 44}, {6, 62},  {8, 54}, {35, 20}, {40, 18},
                          {14, 40}, {1, 90},  {256, 2}, {0, 0},  {257, 0}, {-3, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(dbf::maxKeysPerPage(c.keySize), c.maxKeys) << "key size " << c.keySize;
    }
}

TEST(NtxLayout, NumericKeysAsStoredByOtherTools) {
    struct Case {
        double value;
        int width;
        int decimals;
        const char* key;
    };
    const Case cases[] = {
        {-998.92, 12, 2, ",,,,,,##$.#*"},  // the example from the file layout notes
        {395.76, 12, 2, "000000395.76"},
        {0.0, 12, 2, "000000000.00"},
        {-5000.0, 6, 0, ",,',,,"},
        {4999.0, 6, 0, "004999"},
        {2.675, 6, 2, "002.68"},   // half away from zero on the decimal digits, not the binary
        {-2.675, 6, 2, ",,*.&$"},  // i.e. -2.68
        {-0.004, 6, 2, "000.00"},  // rounds to zero: no minus sign, no negative encoding
        {0.5, 3, 0, "001"},
        {-0.5, 4, 0, ",,,+"},
        {99.999, 6, 2, "100.00"},
        {1234567.0, 6, 0, "******"},  // too wide for the key, as its text form in the table
        {-99999.0, 6, 0, ",#####"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dbf::ntxNumericKey(c.value, c.width, c.decimals), c.key)
            << c.value << " in " << c.width << "." << c.decimals;
    }
}

TEST(NtxLayout, NumericKeysSortLikeTheirValues) {
    const std::vector<double> ascending = {-99999.99, -1000, -999.99, -10.5, -10.25,
                                           -1,        -0.01, 0,       0.01,  1,
                                           9.99,      10,    999.99,  1000,  99999.99};
    for (std::size_t i = 1; i < ascending.size(); ++i) {
        std::string lower = dbf::ntxNumericKey(ascending[i - 1], 9, 2);
        std::string higher = dbf::ntxNumericKey(ascending[i], 9, 2);
        EXPECT_LT(lower, higher) << ascending[i - 1] << " vs " << ascending[i];
        EXPECT_EQ(lower.size(), 9u);
    }
}

TEST(NtxLayout, NumericKeyRefusesImpossibleWidths) {
    EXPECT_THROW(dbf::ntxNumericKey(1, 0, 0), std::invalid_argument);
    EXPECT_THROW(dbf::ntxNumericKey(1, 5, -1), std::invalid_argument);
    EXPECT_THROW(dbf::ntxNumericKey(1, 300, 0), std::invalid_argument);
}

TEST(NtxLayout, DateKeyIsTheDtosTextOrBlanks) {
    EXPECT_EQ(dbf::ntxDateKey("20240131"), "20240131");
    EXPECT_EQ(dbf::ntxDateKey(""), "        ");
    EXPECT_LT(dbf::ntxDateKey(""), dbf::ntxDateKey("14960101"));  // empty date sorts first
}

}  // namespace
