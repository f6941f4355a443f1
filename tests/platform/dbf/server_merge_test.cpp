// Two servers on one shared record, neither holding its lock: each changes some fields of the
// record it read, and the second write must not put back the stale values of the fields the
// first one changed. A field both changed keeps the first writer's value and is reported.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

class ServerMerge : public ::testing::Test {
protected:
    // Two records; the servers stand on the second, which neither holds locked.
    void prepare() {
        path_ = dir_.file("merge.dbf");
        ASSERT_TRUE(dbf::DbServer::create(path_, {{"NAME", 'C', 10, 0},
                                                  {"ORT", 'C', 10, 0},
                                                  {"BETRAG", 'N', 8, 2},
                                                  {"NOTIZ", 'M', 10, 0}}));
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path_, true));
        for (const char* name : {"Anna", "Bert"}) {
            ASSERT_TRUE(s.append());
            s.fieldPut("NAME", rt::Value(name));
            s.fieldPut("ORT", rt::Value("Bonn"));
            s.fieldPut("BETRAG", rt::Value(10.0));
            s.fieldPut("NOTIZ", rt::Value("alt"));
            ASSERT_TRUE(s.commit());
        }
        ASSERT_TRUE(s.close());
        ASSERT_TRUE(first_.open(path_, true));
        ASSERT_TRUE(second_.open(path_, true));
        ASSERT_TRUE(first_.createIndex(dir_.file("mergname.ntx"), "NAME"));
        ASSERT_TRUE(second_.setIndex(dir_.file("mergname.ntx")));
        first_.goTo(2);
        second_.goTo(2);
    }

    std::string stored(const char* field) {
        dbf::DbServer reader;
        EXPECT_TRUE(reader.open(path_, true));
        reader.goTo(2);
        const rt::Value v = reader.fieldGet(field);
        if (v.isNumber()) return rt::germanStr(v.asNumber(), 8, 2);
        return rt::alltrim(v.isString() ? v.asString() : std::string());
    }

    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
    std::string path_;
    dbf::DbServer first_;
    dbf::DbServer second_;
};

struct MergeCase {
    const char* what;
    std::function<void(dbf::DbServer&)> firstPuts;
    std::function<void(dbf::DbServer&)> secondPuts;
    std::vector<std::pair<const char*, const char*>> expected;  // field, stored text
    std::vector<const char*> conflicts;                         // fields the second one lost
};

void mergePut(dbf::DbServer& s, const char* field, const char* text) {
    s.fieldPut(field, rt::Value(text));
}

TEST_F(ServerMerge, EachWriterKeepsItsOwnFieldsAndAFieldBothChangedIsReported) {
    const std::vector<MergeCase> cases = {
        {"different fields",
         [](auto& s) { mergePut(s, "ORT", "Köln"); },
         [](auto& s) { mergePut(s, "NAME", "Berta"); },
         {{"NAME", "Berta"}, {"ORT", "Köln"}, {"NOTIZ", "alt"}},
         {}},
        {"a number and a memo",
         [](auto& s) { mergePut(s, "NOTIZ", "neu von eins"); },
         [](auto& s) { s.fieldPut("BETRAG", rt::Value(12.5)); },
         {{"BETRAG", "   12,50"}, {"NOTIZ", "neu von eins"}, {"NAME", "Bert"}},
         {}},
        {"the same field to the same value",
         [](auto& s) { mergePut(s, "ORT", "Köln"); },
         [](auto& s) {
             mergePut(s, "ORT", "Köln");
             mergePut(s, "NAME", "Berta");
         },
         {{"NAME", "Berta"}, {"ORT", "Köln"}},
         {}},
        {"the same field to other values",
         [](auto& s) { mergePut(s, "ORT", "Köln"); },
         [](auto& s) {
             mergePut(s, "ORT", "Mainz");
             mergePut(s, "NAME", "Berta");
         },
         {{"NAME", "Berta"}, {"ORT", "Köln"}},
         {"ORT"}},
        {"both wrote the memo",
         [](auto& s) { mergePut(s, "NOTIZ", "eins"); },
         [](auto& s) { mergePut(s, "NOTIZ", "zwei"); },
         {{"NOTIZ", "eins"}},
         {"NOTIZ"}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        c.firstPuts(first_);
        c.secondPuts(second_);
        ASSERT_TRUE(first_.commit());
        ASSERT_TRUE(second_.commit());
        for (const auto& [field, text] : c.expected) EXPECT_EQ(stored(field), text) << field;
        std::vector<std::string> lost;
        for (const dbf::WriteConflict& conflict : second_.takeWriteConflicts())
            lost.push_back(conflict.field);
        EXPECT_EQ(lost, std::vector<std::string>(c.conflicts.begin(), c.conflicts.end()));
        EXPECT_TRUE(first_.takeWriteConflicts().empty());
        EXPECT_TRUE(second_.takeWriteConflicts().empty()) << "taken once";
        // The buffer shows what the file holds now.
        for (const auto& [field, text] : c.expected) {
            const rt::Value v = second_.fieldGet(field);
            if (!v.isString()) continue;
            EXPECT_EQ(rt::alltrim(v.asString()), text) << field;
        }
        first_.close();
        second_.close();
    }
}

// The value the second writer could not store is handed back, so that it can be shown.
TEST_F(ServerMerge, AConflictCarriesTheValueThatWasNotWritten) {
    prepare();
    mergePut(first_, "ORT", "Köln");
    mergePut(second_, "ORT", "Mainz");
    second_.fieldPut("BETRAG", rt::Value(7.0));
    ASSERT_TRUE(first_.commit());
    ASSERT_TRUE(second_.commit());
    const std::vector<dbf::WriteConflict> lost = second_.takeWriteConflicts();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(rt::alltrim(lost[0].mine.asString()), "Mainz");
    EXPECT_EQ(stored("BETRAG"), "    7,00");
}

// The index follows the merged record: the key the other writer gave stays findable, and the
// deletion mark one writer set survives the other's change of a field.
TEST_F(ServerMerge, KeysAndDeletionMarksOfTheOtherWriterSurvive) {
    prepare();
    mergePut(first_, "NAME", "Berta");
    mergePut(second_, "ORT", "Mainz");
    ASSERT_TRUE(first_.commit());
    ASSERT_TRUE(second_.commit());
    ASSERT_TRUE(second_.seek(rt::Value("Berta")));
    EXPECT_EQ(second_.recNo(), 2u);
    EXPECT_FALSE(second_.seek(rt::Value("Bert ")));

    first_.goTo(1);
    second_.goTo(1);
    ASSERT_TRUE(first_.deleteRecord());
    mergePut(second_, "ORT", "Trier");
    ASSERT_TRUE(first_.commit());
    ASSERT_TRUE(second_.commit());
    dbf::DbServer reader;
    ASSERT_TRUE(reader.open(path_, true));
    reader.goTo(1);
    EXPECT_TRUE(reader.deleted());
    EXPECT_EQ(rt::alltrim(reader.fieldText("ORT")), "Trier");
}

}  // namespace
