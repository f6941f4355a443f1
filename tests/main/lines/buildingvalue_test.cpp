// The insured value of a residential building and the replacement factor it is computed with.

#include "main/lines/buildingvalue.h"

#include <gtest/gtest.h>

namespace {

// The setting counts only if it reads as a number above zero; blanks around it and a missing
// leading zero do no harm. Empty, "abc", "0.00" and "-1.50" all give the stored factor, even when
// that is 0.
TEST(BuildingValueTest, FactorComesFromTheSettingsOrFallsBackToTheStoredOne) {
    struct Case {
        const char* setting;
        double stored;
        double factor;
        bool fromSettings;
    } const cases[] = {{"1.5", 0, 1.5, true},       {"17.35", 12.0, 17.35, true},
                       {" 16.80 ", 0, 16.8, true},  {".75", 0, 0.75, true},
                       {"", 16.8, 16.8, false},     {"", 0, 0, false},
                       {"   ", 12.5, 12.5, false},  {"abc", 12.5, 12.5, false},
                       {"0.00", 12.5, 12.5, false}, {"-1.50", 12.5, 12.5, false}};
    for (const Case& c : cases) {
        const lines::ReplacementFactor f = lines::replacementFactor(c.setting, c.stored);
        // The quotation marks in the message make a setting of blanks visible.
        EXPECT_DOUBLE_EQ(f.factor, c.factor) << '"' << c.setting << '"';
        EXPECT_EQ(f.fromSettings, c.fromSettings) << '"' << c.setting << '"';
    }
}

// The product is rounded to whole cents. For the largest case, 999999999.99 x 99.99 is
// 99989999999.0001, which becomes 99989999999.00. A zero on either side gives 0.
TEST(BuildingValueTest, InsuredValueIsTheProductInCents) {
    struct Case {
        double value1914;
        double factor;
        double value;
    } const cases[] = {
        {20000, 1.5, 30000},
        {0, 17.35, 0},
        {20000, 0, 0},
        {20000.10, 1.5, 30000.15},     // no binary artefact below the cent
        {12345.67, 16.83, 207777.63},  // 207777.6261 rounds up
        {12345.67, 16.81, 207530.71},  // 207530.7127 rounds down
        {999999999.99, 99.99, 99989999999.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(lines::insuredValue(c.value1914, c.factor), c.value)
            << c.value1914 << " x " << c.factor;
}

}  // namespace
