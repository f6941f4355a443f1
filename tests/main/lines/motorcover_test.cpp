// The motor cover lists and the DM/euro pairs of cover sums and deductibles.

#include "main/lines/motorcover.h"

#include <gtest/gtest.h>

#include "main/schema/tabledecl.h"
#include "main/shell/funwaehrung.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace {

// "1.022.583,76" as a number.
double euroAmount(std::string text) {
    // The points go before the comma becomes one: "1.022.583,76" turns into "1022583,76" and then
    // into "1022583.76". In the other order the new decimal point would be dropped as well.
    text = rt::strTran(text, ".", "");
    return rt::val(rt::strTran(text, ",", "."));
}

TEST(MotorCover, ClassListsHoldTheYearsWithTheirSpacing) {
    const std::vector<std::string> liability = lines::liabilityClasses();
    // This must stop the test on a shorter list, because the indexes read below go up to 32. The
    // year classes start at index 8 with SF1, so n years sit at n + 7 and SF25 at 32.
    ASSERT_EQ(liability.size(), 33u);
    EXPECT_EQ(liability[0], " ");
    EXPECT_EQ(liability[1], "M   Schadenklasse M");
    EXPECT_EQ(liability[2], "S    Schadenklasse S");
    EXPECT_EQ(liability[3], "0     normal");
    EXPECT_EQ(liability[7], "SF 1/2 Zweitwagen(Partn.)");
    EXPECT_EQ(liability[8], "SF1  1 Kalenderjahr");
    EXPECT_EQ(liability[9], "SF2  2 Kalenderjahre");
    EXPECT_EQ(liability[32], "SF25  25 Kalenderjahre");

    const std::vector<std::string> ownDamage = lines::ownDamageClasses();
    ASSERT_EQ(ownDamage.size(), 31u);
    std::vector<std::string> expected = liability;
    // Takes out indexes 1 and 2, the M and S classes, which leaves 33 - 2 = 31 entries. The
    // leading blank stays, and from "0" on both lists must agree text for text.
    expected.erase(expected.begin() + 1, expected.begin() + 3);
    EXPECT_EQ(ownDamage, expected);
}

TEST(MotorCover, EveryPickTextFitsItsField) {
    const schema::TableDecl& motor = schema::declaredTable("VKFZ.dbf");
    const auto texts = [](std::span<const char* const> list) {
        return std::vector<std::string>(list.begin(), list.end());
    };
    const std::pair<const char*, std::vector<std::string>> lists[] = {
        {"HSFRKlasse", lines::liabilityClasses()},
        {"FSFRKlasse", lines::ownDamageClasses()},
        {"HProzent", texts(lines::liabilityPercentages())},
        {"FProzent", texts(lines::ownDamagePercentages())},
        {"KaskoTyp", texts(lines::previousCoverTypes())},
        {"KaskoGrund", texts(lines::newCoverTypes())},
        {"IUnfArt", texts(lines::occupantKinds())},
        {"Decksumme", texts(lines::dmCoverSums())},
        {"SBVK", texts(lines::dmDeductibles())},
    };
    for (const auto& [field, entries] : lists) {
        const schema::FieldDecl* decl = motor.findField(field);
        // A field name missing from the declaration has to end the test here, since decl->len is
        // read for each entry below.
        ASSERT_NE(decl, nullptr) << field;
        for (const std::string& entry : entries) {
            EXPECT_LE(rt::length(entry), std::size_t(decl->len)) << field << ": " << entry;
            // A converted text must fit as well.
            const std::string euro = std::string_view(field) == "Decksumme"
                                         ? lines::coverSumIn(entry, true)
                                         : lines::deductibleIn(entry, true);
            // A text without a pair converts to an empty one and "ohne" to itself, so the limit
            // matters for texts that stand for an amount: "1 Mio" has five characters, its euro
            // text "511.291,88" ten.
            EXPECT_LE(rt::length(euro), std::size_t(decl->len)) << field << ": " << euro;
        }
    }
    EXPECT_EQ(lines::liabilityPercentages().size(), 20u);
    EXPECT_EQ(lines::ownDamagePercentages().size(), 18u);
    for (const char* p : lines::liabilityPercentages()) EXPECT_EQ(rt::length(p), 4u) << p;
    for (const char* p : lines::ownDamagePercentages()) EXPECT_EQ(rt::length(p), 4u) << p;
}

TEST(MotorCover, EuroTextsAreTheDmAmountsConverted) {
    // The DM amount each text stands for.
    const std::pair<const char*, double> sums[] = {{"1 Mio", 1e6},     {"2 Mio", 2e6},
                                                   {"3 Mio", 3e6},     {"5 Mio", 5e6},
                                                   {"7,5 Mio", 7.5e6}, {"10 Mio", 1e7}};
    for (const auto& [dm, amount] : sums) {
        const std::string euro = lines::coverSumIn(dm, true);
        EXPECT_DOUBLE_EQ(euroAmount(euro), DEM2EURO(amount)) << dm << " -> " << euro;
        // The way back must return the stored text itself: "1.022.583,76" leads to "2 Mio", not to
        // a computed amount in figures.
        EXPECT_EQ(lines::coverSumIn(euro, false), dm);
    }
    for (const char* dm : {"300", "650", "1000", "1500", "2000", "5000", "10000"}) {
        const std::string euro = lines::deductibleIn(dm, true);
        // euroAmount strips points, so the comparison after this one would also accept "5.112,92".
        // Only this line holds the deductibles to the ungrouped form "5112,92".
        EXPECT_EQ(euro.find('.'), std::string::npos) << euro;
        EXPECT_DOUBLE_EQ(euroAmount(euro), DEM2EURO(rt::val(dm))) << dm << " -> " << euro;
        EXPECT_EQ(lines::deductibleIn(euro, false), dm);
    }
}

TEST(MotorCover, PairsMatchWholeTextsOnly) {
    // Each text goes through both conversions in the same direction, and an empty expectation
    // means that there is no pair. So "10000" is a deductible but no cover sum, and "511.291,88"
    // finds its partner only on the way back to DM.
    struct Case {
        const char* text;
        bool toEuro;
        const char* sum;         // coverSumIn
        const char* deductible;  // deductibleIn
    };
    const Case cases[] = {
        {"1 Mio", true, "511.291,88", ""},
        {"2 Mio     ", true, "1.022.583,76", ""},  // trailing blanks of a stored field
        {"10000", true, "", "5112,92"},
        {"ohne", true, "", "ohne"},
        {"gesetzlich", true, "gesetzlich", ""},
        {"unbegrenzt", false, "unbegrenzt", ""},
        {"750", true, "", ""},  // typed into a free-entry deductible: no pair
        {" 1 Mio", true, "", ""},
        {"1 mio", true, "", ""},
        {"", true, "", ""},
        {"1022.583,76", false, "2 Mio", ""},  // the grouping older rows carry
        {"1.022.583,76", false, "2 Mio", ""},
        {"5112,92", false, "", "10000"},
        {"511.291,88", true, "", ""},  // already euro
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines::coverSumIn(c.text, c.toEuro), c.sum) << '"' << c.text << '"';
        EXPECT_EQ(lines::deductibleIn(c.text, c.toEuro), c.deductible) << '"' << c.text << '"';
    }
}

}  // namespace
