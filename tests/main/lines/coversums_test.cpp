// The liability page's cover texts: the DM/euro pairs, the conversion both ways and the euro
// text form.

#include "main/lines/coversums.h"

#include <gtest/gtest.h>

#include "main/shell/funwaehrung.h"

namespace {

using lines::coverToDm;
using lines::coverToEuro;
using lines::liabilityCoverPairs;

// Every euro text is its DM amount converted and written with German separators, and every
// DM text of the pairs is offered by the field's DM list.
TEST(CoverSums, PairsAreTheConvertedAmountsOfTheDmLists) {
    const struct {
        const char* field;
        const std::vector<std::string>& list;
    } fields[] = {{"DECKSUMME", lines::liabilityDmCovers()},
                  {"MIETSCHAD", lines::liabilityDmRented()},
                  {"BAUHERREN", lines::liabilityDmBuilder()}};
    for (const auto& f : fields) {
        const auto pairs = liabilityCoverPairs(f.field);
        ASSERT_FALSE(pairs.empty()) << f.field;
        for (const lines::CoverPair& pair : pairs) {
            if (pair.amount > 0) {
                EXPECT_EQ(pair.euro, lines::euroText(DEM2EURO(pair.amount))) << pair.dm;
            } else {
                EXPECT_STREQ(pair.euro, pair.dm);
            }
            EXPECT_NE(std::find(f.list.begin(), f.list.end(), pair.dm), f.list.end())
                << f.field << " " << pair.dm;
        }
    }
    EXPECT_TRUE(liabilityCoverPairs("SB").empty());
}

TEST(CoverSums, EuroTextGroupsEveryThreeDigits) {
    const struct {
        double amount;
        const char* text;
    } cases[] = {{0, "0,00"},           {5.5, "5,50"},           {153.39, "153,39"},
                 {1022.58, "1.022,58"}, {25564.59, "25.564,59"}, {1022583.76, "1.022.583,76"},
                 {-1234.5, "-1.234,50"}};
    for (const auto& c : cases) EXPECT_EQ(lines::euroText(c.amount), c.text) << c.amount;
}

TEST(CoverSums, ConversionFollowsThePairsAndEmptiesTheRest) {
    const struct {
        const char* field;
        const char* dm;    // stored in a DM contract
        const char* euro;  // after the switch to euro
        const char* back;  // after switching back to DM
    } cases[] = {
        {"DECKSUMME", "7,5 Mio        ", "3.834.689,11", "7,5 Mio"},
        {"DECKSUMME", "1 Mio", "511.291,88", "1 Mio"},
        {"DECKSUMME", "10 Mio", "5.112.918,81", "10 Mio"},
        {"DECKSUMME", "unbegrenzt", "unbegrenzt", "unbegrenzt"},
        {"DECKSUMME", "4 Mio", "", ""},  // typed by hand, no pair
        {"DECKSUMME", "", "", ""},
        {"MIETSCHAD", "500.000", "255.645,94", "500.000"},
        {"MIETSCHAD", "50.000", "25.564,59", "50.000"},
        {"MIETSCHAD", "2 Mio", "1.022.583,76", "2 Mio"},
        {"MIETSCHAD", "  ", "", ""},
        {"BAUHERREN", "unbegrenzt", "unbegrenzt", "unbegrenzt"},
        {"BAUHERREN", "60.000", "30.677,51", "60.000"},
    };
    for (const auto& c : cases) {
        const auto pairs = liabilityCoverPairs(c.field);
        const std::string euro = coverToEuro(pairs, c.dm);
        EXPECT_EQ(euro, c.euro) << c.field << " '" << c.dm << "'";
        EXPECT_EQ(coverToDm(pairs, euro), c.back) << c.field << " '" << euro << "'";
    }
}

// Rows converted earlier hold the euro texts with one thousands point; they still go back.
TEST(CoverSums, EarlierEuroTextsGoBackToDm) {
    EXPECT_EQ(coverToDm(liabilityCoverPairs("DECKSUMME"), "1022.583,76    "), "2 Mio");
    EXPECT_EQ(coverToDm(liabilityCoverPairs("MIETSCHAD"), "1533.875,64"), "3 Mio");
    // A euro text from the lookup table that has no pair.
    EXPECT_EQ(coverToDm(liabilityCoverPairs("DECKSUMME"), "2.000.000"), "");
}

}  // namespace
