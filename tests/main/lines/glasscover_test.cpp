// The glass computations: premium by value and rate, pane area, the pane basis, and pick texts
// that fit their fields.

#include "main/lines/glasscover.h"

#include <gtest/gtest.h>

#include "main/schema/tabledecl.h"
#include "platform/runtime/strings.h"

namespace {

// Checks the glass calculations as plain function calls, with no dialog and no table opened, and
// then the pick lists against the declared fields of VGlas.dbf. The calculations run through cases
// with ordinary values, zeros, negatives and rounding. The last two tests belong together: the
// basis text that isPaneBasis accepts must also be an entry of the list.
TEST(GlassCover, PremiumIsValuePerMilleTimesRateRoundedToCents) {
    struct Case {
        double value, rate, premium;
    };
    // 333.33 * 1.5 / 1000 = 0.499995 gives 0.50; a negative value gives 0, not a negative premium.
    const Case cases[] = {
        {2000.00, 1.5000, 3.00}, {2500.00, 2.5000, 6.25},        {0.00, 9.9999, 0.00},
        {-100.00, 2.0000, 0.00}, {1000.00, 0.0000, 0.00},        {333.33, 1.5000, 0.50},
        {1234.56, 1.2345, 1.52}, {9999999.99, 9.9999, 99999.00},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(lines::glassPremium(c.value, c.rate), c.premium)
            << c.value << " x " << c.rate;
}

TEST(GlassCover, AreaNeedsBothMeasuresAboveZero) {
    struct Case {
        double height, width, area;
    };
    const Case cases[] = {
        {1.25, 3.20, 4.00}, {1.33, 2.11, 2.81},  {2.00, 0.00, 0.00},
        {0.00, 2.00, 0.00}, {-1.00, 2.00, 0.00}, {0.05, 0.05, 0.00},  // 0.0025 rounds to 0.00
        {0.10, 0.05, 0.01},                                           // 0.005 rounds up
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(lines::paneArea(c.height, c.width), c.area)
            << c.height << " x " << c.width;
}

// The text has to match from its start: an addition behind it is accepted, a leading blank or a
// shortened text is not.
TEST(GlassCover, OnlyThePaneAreaBasisPricesByPanes) {
    EXPECT_TRUE(lines::isPaneBasis("qm Scheibenfläche"));
    EXPECT_TRUE(lines::isPaneBasis("qm Scheibenfläche (alt)"));
    for (const char* basis : {"", " ", "Wert der Scheiben", "Wohnfläche/qm Betriebsfläche",
                              "qm Scheibe", " qm Scheibenfläche"})
        EXPECT_FALSE(lines::isPaneBasis(basis)) << basis;
}

TEST(GlassCover, PickListsBeginWithABlankAndFitTheirFields) {
    const schema::TableDecl& glass = schema::declaredTable("VGlas.dbf");
    const std::pair<const char*, std::span<const char* const>> lists[] = {
        {"Form", lines::glassForms()},
        {"Berechnung", lines::glassBases()},
        {"Art", lines::glassKinds()},
    };
    for (const auto& [field, entries] : lists) {
        const schema::FieldDecl* decl = glass.findField(field);
        // Stops the test here if the field is not declared, since decl is dereferenced below.
        ASSERT_NE(decl, nullptr) << field;
        ASSERT_FALSE(entries.empty());
        EXPECT_STREQ(entries.front(), " ") << field;
        for (const char* entry : entries)
            EXPECT_LE(rt::length(entry), std::size_t(decl->len)) << field << ": " << entry;
    }
    // Entry 1, right after the blank, is the text isPaneBasis accepts; reworded in the list alone,
    // it might no longer count as the pane basis.
    EXPECT_EQ(lines::glassBases().size(), 12u);
    EXPECT_STREQ(lines::glassBases()[1], "qm Scheibenfläche");
}

}  // namespace
