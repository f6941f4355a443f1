// Profession codes: the lookup of a status pair in each code table, and the status-B entries
// of a group.

#include "main/customers/professioncodes.h"

#include <gtest/gtest.h>

namespace {

using customers::GETBERUFNR;

// The 60 family rows and 15 child rows turn up again below, where a blank group name makes
// statusBEntries return one entry for each row.
TEST(ProfessionCodes, TablesHoldTheirRows) {
    EXPECT_EQ(customers::masterProfessionCodes().size(), 61u);
    EXPECT_EQ(customers::familyProfessionCodes().size(), 60u);
    EXPECT_EQ(customers::childProfessionCodes().size(), 15u);
}

TEST(ProfessionCodes, Lookup) {
    // The cases hold pointers to these locals, so the three tables must stay alive until the loop
    // has ended.
    const auto master = customers::masterProfessionCodes();
    const auto family = customers::familyProfessionCodes();
    const auto children = customers::childProfessionCodes();
    struct Case {
        const char* a;
        const char* b;
        const customers::ProfessionTable* table;
        const char* code;
    };
    // Blanks around either status are ignored, so "  Beamter  " with " Bayern  " still gives EB,
    // but case counts: "beamter" finds nothing. A miss comes back as an empty string, not as an
    // error. The empty pair is such a miss in the family table, while the master table has a code
    // for it, "_".
    const Case cases[] = {
        {"Beamter", "Bayern", &family, "EB"},
        {"Beamter", "", &family, "E"},
        {"Beamter", "   ", &family, "E"},
        {"  Beamter  ", " Bayern  ", &family, "EB"},
        {"beamter", "Bayern", &family, ""},
        {"Selbständiger", "Selbständiger", &family, "DA"},
        {"Hausfrau", "Beamtenanwärter", &family, "HB"},
        {"Beamtenanwärter", "", &family, "F"},
        {"Angest.öff.Dienst", "", &family, "B"},
        {"", "", &family, ""},
        {"", "", &master, "_"},
        {"Student", "", &children, "J"},
        {"Student", "Student Beihilfe", &children, "JC"},
        {"Beamter", "Bayern", &children, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GETBERUFNR(c.a, c.b, *c.table), c.code) << c.a << " / " << c.b;
}

TEST(ProfessionCodes, StatusBEntriesOfAGroup) {
    const auto family = customers::familyProfessionCodes();
    // The first entry is a single space, not an empty string. The size is asserted first because
    // front, [1] and back need a filled vector.
    const auto beamter = customers::statusBEntries("Beamter", family);
    ASSERT_EQ(beamter.size(), 19u);
    EXPECT_EQ(beamter.front(), " ");
    EXPECT_EQ(beamter[1], "Baden-Württemberg");
    EXPECT_EQ(beamter.back(), "Bund");
    EXPECT_EQ(customers::statusBEntries("Azubi", family), std::vector<std::string>{" "});
    EXPECT_EQ(customers::statusBEntries("  ", family).size(), 60u);
    EXPECT_EQ(customers::statusBEntries("", customers::childProfessionCodes()).size(), 15u);
}

}  // namespace
