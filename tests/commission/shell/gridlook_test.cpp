// The grids' shared footer texts.

#include "commission/shell/gridlook.h"

#include <gtest/gtest.h>

TEST(GridLook, CountTextNamesNoneOneOrMany) {
    EXPECT_EQ(prov::countText(0), "keine Vorgänge");
    EXPECT_EQ(prov::countText(1), "1 Vorgang");
    EXPECT_EQ(prov::countText(2), "2 Vorgänge");
    // Counts get no thousands separator, unlike the sums below.
    EXPECT_EQ(prov::countText(12345), "12345 Vorgänge");
}

TEST(GridLook, FooterSumHasTwoDecimalsAndNoCurrency) {
    EXPECT_EQ(prov::footerSum(0), "0,00");
    EXPECT_EQ(prov::footerSum(1234.5), "1.234,50");
    // Half a cent rounds away from zero, also below it: -0.005 gives -0,01, not 0,00.
    EXPECT_EQ(prov::footerSum(-0.005), "-0,01");
}
