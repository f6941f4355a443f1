// The allocation tolerance Differenz of Selvane.ini is an amount in whole cents, never negative.

#include <gtest/gtest.h>

#include "commission/shell/shellstartup.h"

namespace {

TEST(AllocationTolerance, IsReadInWholeCentsAndNeverBelowNothing) {
    struct Case {
        const char* text;
        double tolerance;
    };
    // A hand-edited file may hold more decimals than the settings window writes: they would
    // make the tolerance finer than the amounts it is compared with.
    const Case cases[] = {
        {" 0.50 ", 0.5}, {"", 0.0},      {"0.005", 0.01}, {"0.004", 0.0},
        {"1.234", 1.23}, {"-1.00", 0.0}, {"12.30", 12.3},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(prov::toleranceOfText(c.text), c.tolerance) << "'" << c.text << "'";
}

}  // namespace
