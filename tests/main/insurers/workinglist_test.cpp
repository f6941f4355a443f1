// The working insurer list: built from the shipped list and the own insurers, never rebuilt
// over itself when a step fails (no own insurer twice), taken as it stands while someone holds
// it; the own rows written back whatever filter the list has; the agency record of a row found
// by its whole name and category, or made.

#include <algorithm>
#include <filesystem>

#include "main/insurers/workinglist.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "tests/main/insurers/insurertest.h"
#include "tests/support/filesizelimit.h"

namespace {

using instest::InsurerTest;

// Stored out of name order, "Eigenheim Vers" before "Aalener Leben", so record order and index
// order can be told apart. Their categories, Sach and LV, leave KV without an own insurer.
const std::vector<instest::OwnInsurer> kOwn = {{"7000", "EIG", "Eigenheim Vers", "Sach"},
                                               {"7001", "AAA", "Aalener Leben", "LV"}};

long countOf(const std::vector<std::string>& values, const std::string& wanted) {
    return std::count(values.begin(), values.end(), wanted);
}

// Looks at the list twice: in record order through column, which opens no index, and then in name
// order through GesTemp.ntx.
TEST_F(InsurerTest, ListHoldsTheShippedRowsThenTheOwnOnesInNameOrder) {
    build(20, kOwn);
    const insurers::BuildResult r = insurers::EIGENEEINLESEN(folder_);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.rebuilt);
    const std::vector<std::string> shipped = column("Gesell.dbf", "GESELL");
    const std::vector<std::string> list = column("GesTemp.dbf", "GESELL");
    // An ASSERT, because the comparison and the two subscripts below rely on this size.
    ASSERT_EQ(list.size(), shipped.size() + 2);
    EXPECT_TRUE(std::equal(shipped.begin(), shipped.end(), list.begin()));
    EXPECT_EQ(list[shipped.size()], "Eigenheim Vers");
    EXPECT_EQ(list[shipped.size() + 1], "Aalener Leben");

    dbf::DbServer t;
    ASSERT_TRUE(t.open(folder_ + "GesTemp.dbf"));
    ASSERT_TRUE(t.setIndex(folder_ + "GesTemp.ntx"));
    t.goTop();
    EXPECT_EQ(rt::trim(t.fieldGet("GESELL").asString()), "");  // the placeholder sorts first
    t.skip(1);
    EXPECT_EQ(rt::trim(t.fieldGet("GESELL").asString()), "Aalener Leben");
    // The EIGENE mark has to survive the copy into the list, as it tells own rows from shipped
    // ones.
    EXPECT_TRUE(t.fieldGet("EIGENE").asLogic());
}

// Builds a good list, makes the second build fail, and then builds again. After the failure the
// first list must still be there with each own insurer once, and no file whose name begins with
// "GesTemp_" may remain.
TEST_F(InsurerTest, AFailedCopyLeavesTheOldListAndNoOwnInsurerTwice) {
    build(20, kOwn);
    ASSERT_TRUE(insurers::EIGENEEINLESEN(folder_).ok);
    {
        // Holds only within this block, so the checks and the third build below run without the
        // limit.
        const testsupport::FileSizeLimit full(512);
        const insurers::BuildResult r = insurers::EIGENEEINLESEN(folder_);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("Gesellschaftsliste"), std::string::npos) << r.error;
    }
    std::vector<std::string> list = column("GesTemp.dbf", "GESELL");
    EXPECT_EQ(countOf(list, "Eigenheim Vers"), 1);
    EXPECT_EQ(countOf(list, "Aalener Leben"), 1);
    // A failed build must not stand in the way of the next one.
    ASSERT_TRUE(insurers::EIGENEEINLESEN(folder_).ok);
    list = column("GesTemp.dbf", "GESELL");
    EXPECT_EQ(countOf(list, "Eigenheim Vers"), 1);
    // No scratch file is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_NE(entry.path().filename().string().rfind("GesTemp_", 0), 0u) << entry.path();
}

TEST_F(InsurerTest, AListInUseIsTakenAsItStands) {
    build(20, kOwn);
    ASSERT_TRUE(insurers::EIGENEEINLESEN(folder_).ok);
    // Stays open during the second build; this is what makes the list count as in use.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(folder_ + "GesTemp.dbf"));
    other.goBottom();
    // A mark found in the working list only. Had the list been rebuilt from its sources, the mark
    // would be gone.
    other.fieldPut("HVORT", rt::Value("Bei anderen"));
    other.commit();
    const insurers::BuildResult r = insurers::EIGENEEINLESEN(folder_);
    // Taking over the existing list counts as success, so ok alone does not say that the list is
    // fresh; rebuilt does.
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.rebuilt);
    EXPECT_EQ(column("GesTemp.dbf", "HVORT").back(), "Bei anderen");
    other.close();
}

TEST_F(InsurerTest, WriteBackTakesEveryOwnRowWhateverTheCategoryFilter) {
    build(20, kOwn);
    ASSERT_TRUE(insurers::EIGENEEINLESEN(folder_).ok);
    dbf::DbServer list;
    ASSERT_TRUE(list.open(folder_ + "GesTemp.dbf"));
    ASSERT_TRUE(list.setIndex(folder_ + "GesTemp.ntx"));
    // Neither own insurer is in KV, so a write-back that followed the filter would save no row at
    // all.
    insurers::setCategoryFilter(list, "KV");
    list.goTop();
    // Writing back has to pass over the whole list, but the caller's row and filter must be the
    // same afterwards.
    const std::uint32_t row = list.recNo();
    std::string error;
    ASSERT_TRUE(insurers::writeBackOwnInsurers(list, folder_, error)) << error;
    EXPECT_EQ(list.recNo(), row);
    EXPECT_TRUE(list.hasFilter());
    list.close();
    // In the order of the list's rows.
    EXPECT_EQ(column("GesellEi.dbf", "GESELL"),
              (std::vector<std::string>{"Eigenheim Vers", "Aalener Leben"}));
}

TEST_F(InsurerTest, TheAgencyRecordIsFoundByTheWholeNameAndCategoryOrMade) {
    build(10);
    // The near miss: same category, and a name that begins with the wanted one. A search by
    // "Alpenland" without padding would stop at this row and return "Falsch".
    addAgency({{"GESELL", rt::Value("Alpenland Plus")},
               {"SPARTE", rt::Value("Sach")},
               {"VSORT", rt::Value("Falsch")}});
    addAgency({{"GESELL", rt::Value("Alpenland")},
               {"SPARTE", rt::Value("LV")},
               {"VSORT", rt::Value("Leben")}});
    ASSERT_TRUE(insurers::EIGENEEINLESEN(folder_).ok);
    dbf::DbServer list, agencies;
    ASSERT_TRUE(list.open(folder_ + "GesTemp.dbf"));
    ASSERT_TRUE(list.setIndex(folder_ + "GesTemp.ntx"));
    ASSERT_TRUE(agencies.open(folder_ + "GesellA.dbf"));
    ASSERT_TRUE(agencies.setIndex(folder_ + "GesellA.ntx"));
    struct Case {
        const char* sparte;
        bool made;
        const char* ort;
    };
    // For LV the record exists and is found. For Sach only "Alpenland Plus" exists, so a new
    // record is made and its VSORT is empty.
    for (const Case& c : {Case{"LV", false, "Leben"}, Case{"Sach", true, ""}}) {
        // "Alpenland" has 9 characters and gets 6 blanks before the category, so the key differs
        // from that of "Alpenland Plus" at the eleventh character.
        ASSERT_TRUE(list.seek(rt::Value(rt::padR("Alpenland", 15) + c.sparte)));
        EXPECT_EQ(insurers::GESELLAANLEGEN(list, agencies), c.made) << c.sparte;
        EXPECT_EQ(rt::trim(agencies.fieldGet("GESELL").asString()), "Alpenland");
        EXPECT_EQ(rt::trim(agencies.fieldGet("SPARTE").asString()), c.sparte);
        EXPECT_EQ(rt::trim(agencies.fieldGet("VSORT").asString()), c.ort);
        if (c.made) {
            // A record newly made takes its insurer number from the list row.
            EXPECT_EQ(agencies.fieldGet("GESNR").asString(), list.fieldGet("GESNR").asString());
        }
        // Asked again, the same record.
        EXPECT_FALSE(insurers::GESELLAANLEGEN(list, agencies));
    }
}

// Three rows agree in number, name and category and differ only in VSORT, which shows which of
// them is kept. The fourth differs in category, so it is no duplicate and must stay.
TEST_F(InsurerTest, DuplicateAgencyRecordsAreReducedToTheFirst) {
    build(10);
    for (const char* ort : {"erste", "zweite", "dritte"})
        addAgency({{"GESNR", rt::Value("12")},
                   {"GESELL", rt::Value("Elbtal")},
                   {"SPARTE", rt::Value("KV")},
                   {"VSORT", rt::Value(ort)}});
    addAgency({{"GESNR", rt::Value("12")},
               {"GESELL", rt::Value("Elbtal")},
               {"SPARTE", rt::Value("LV")},
               {"VSORT", rt::Value("Leben")}});
    ASSERT_TRUE(insurers::GESELLDOPPEL(folder_));
    // Four rows shrink to two, still in the order they were added.
    EXPECT_EQ(column("GesellA.dbf", "VSORT"), (std::vector<std::string>{"erste", "Leben"}));
    dbf::DbServer t;
    ASSERT_TRUE(t.open(folder_ + "GesellA.dbf"));
    ASSERT_TRUE(t.setIndex(folder_ + "GesellA.ntx"));
    // The index must still lead to the right row after the others are gone.
    ASSERT_TRUE(t.seek(rt::Value(rt::padR("Elbtal", 15) + "LV")));
    EXPECT_EQ(rt::trim(t.fieldGet("VSORT").asString()), "Leben");
}

}  // namespace
