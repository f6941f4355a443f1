// Appending the records of another table by field name, with the value conversions between
// field types, and copying the visible records into a new table; the working hook that long
// copies and index builds call as they go.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxindex.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

class ServerCopy : public ::testing::Test {
protected:
    void SetUp() override {
        source_ = dir_.file("quelle.dbf");
        ASSERT_TRUE(dbf::DbServer::create(source_, {{"C_N", 'C', 10, 0},
                                                    {"N_C", 'N', 8, 2},
                                                    {"D_C", 'D', 8, 0},
                                                    {"C_D", 'C', 10, 0},
                                                    {"L_C", 'L', 1, 0},
                                                    {"C_L", 'C', 3, 0},
                                                    {"M_C", 'M', 10, 0},
                                                    {"C_M", 'C', 20, 0},
                                                    {"N_N", 'N', 10, 3},
                                                    {"C_C", 'C', 30, 0},
                                                    {"NUR_QUELLE", 'C', 4, 0}}));
        target_ = dir_.file("ziel.dbf");
        ASSERT_TRUE(dbf::DbServer::create(target_, {{"C_N", 'N', 10, 2},
                                                    {"N_C", 'C', 10, 0},
                                                    {"D_C", 'C', 8, 0},
                                                    {"C_D", 'D', 8, 0},
                                                    {"L_C", 'C', 1, 0},
                                                    {"C_L", 'L', 1, 0},
                                                    {"M_C", 'C', 20, 0},
                                                    {"C_M", 'M', 10, 0},
                                                    {"N_N", 'N', 5, 1},
                                                    {"C_C", 'C', 6, 0},
                                                    {"NUR_ZIEL", 'C', 5, 0}}));
    }
    // Appends one source record with these values (by field name).
    void addSource(dbf::DbServer& s, const std::vector<std::pair<const char*, rt::Value>>& values) {
        ASSERT_TRUE(s.append());
        for (const auto& [field, value] : values) ASSERT_TRUE(s.fieldPut(field, value)) << field;
    }
    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
    std::string source_, target_;
};

TEST_F(ServerCopy, AppendFromConvertsByFieldName) {
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(source_));
        addSource(s, {{"C_N", rt::Value("  12.5xyz")},
                      {"N_C", rt::Value(-3.25)},
                      {"D_C", rt::Value(rt::Date::fromYmd(2024, 2, 29))},
                      {"C_D", rt::Value("19991231")},
                      {"L_C", rt::Value(true)},
                      {"C_L", rt::Value("T")},
                      {"M_C", rt::Value("Ein Memo über mehr als zwanzig Zeichen")},
                      {"C_M", rt::Value("Kurzer Text")},
                      {"N_N", rt::Value(12.345)},
                      {"C_C", rt::Value("Müller-Lüdenscheidt")},
                      {"NUR_QUELLE", rt::Value("weg")}});
        // Values that do not fit their target: too wide, no number, no date, no memo.
        addSource(s, {{"C_N", rt::Value("abc")},
                      {"C_D", rt::Value("kein Datum")},
                      {"C_L", rt::Value("F")},
                      {"N_N", rt::Value(123456.789)}});
        // A marked record is not visible and does not come over.
        addSource(s, {{"C_C", rt::Value("gelöscht")}});
        s.deleteRecord();
    }
    dbf::DbServer t;
    ASSERT_TRUE(t.open(target_));
    ASSERT_TRUE(t.createIndex(dir_.file("ziel.ntx"), "C_C"));
    servertest::RecordingClient client;
    t.registerClient(&client);
    ASSERT_TRUE(t.appendFrom(source_));
    EXPECT_LE(client.log.size(), 1u);  // no notification per record
    ASSERT_EQ(t.lastRec(), 2u);
    // The number too wide for N_N went to the handler; by default the field stays empty.
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenDataWidth);

    struct Case {
        std::uint32_t recno;
        const char* field;
        std::string raw;  // the target field's bytes
    };
    const std::vector<Case> cases = {
        {1, "C_N", "     12.50"},
        {1, "N_C", "-3.25     "},
        {1, "D_C", "20240229"},
        {1, "C_D", "19991231"},
        {1, "L_C", "T"},
        {1, "C_L", "T"},
        {1, "M_C",
         "Ein Memo \x81"
         "ber mehr a"},
        {1, "N_N", " 12.3"},
        {1, "C_C", "M\x81ller"},
        {1, "NUR_ZIEL", "     "},
        {2, "C_N", "      0.00"},
        {2, "N_C", "          "},  // an empty number stays empty
        {2, "C_D", "        "},
        {2, "C_L", "F"},
        {2, "L_C", "F"},
        {2, "N_N", "     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " of " + std::to_string(c.recno));
        t.goTo(c.recno);
        EXPECT_EQ(t.fieldGetRaw(c.field), c.raw);
    }
    t.goTo(1);
    EXPECT_EQ(t.fieldGet("C_M").asString(), "Kurzer Text");
    t.goTo(2);
    EXPECT_EQ(t.fieldGet("C_M").asString(), "");
    // The open index followed every appended record.
    EXPECT_EQ(t.orderKeyCount(), 2u);
    t.close();
    auto index = dbf::NtxIndex::open(
        dbf::realFileSystem().open(dir_.file("ziel.ntx"), dbf::OpenMode::ReadOnly));
    EXPECT_EQ(index->validate(), "");
    EXPECT_TRUE(index->seek("M\x81ller"));
}

TEST_F(ServerCopy, AppendFromAnOpenServerTakesItsVisibleRecordsAndChosenFields) {
    dbf::DbServer s;
    ASSERT_TRUE(s.open(source_));
    for (const char* name : {"eins", "zwei", "drei", "vier"}) {
        addSource(s, {{"C_C", rt::Value(name)}, {"C_N", rt::Value("7")}});
    }
    s.goTo(2);
    s.deleteRecord();
    s.setFilter("C_C <> 'drei'");
    ASSERT_TRUE(s.createIndex(dir_.file("q.ntx"), "C_C"));
    s.goTo(4);
    dbf::DbServer t;
    ASSERT_TRUE(t.open(target_));
    ASSERT_TRUE(t.appendFrom(s, {"C_C"}));
    // In the source's order, without the marked and the filtered records; only C_C comes over.
    std::vector<std::string> got;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        got.push_back(rt::trim(t.fieldGet("C_C").asString()));
        EXPECT_EQ(t.fieldGetRaw("C_N"), std::string(10, ' '));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"eins", "vier"}));
    EXPECT_EQ(s.recNo(), 4u);  // the source stays where it was
}

TEST_F(ServerCopy, CopyToWritesTheVisibleRecordsIntoANewTable) {
    dbf::DbServer s;
    ASSERT_TRUE(s.open(source_));
    for (const char* name : {"eins", "zwei", "drei"}) {
        addSource(s, {{"C_C", rt::Value(name)}, {"M_C", rt::Value(std::string("Memo ") + name)}});
    }
    s.goTo(2);
    s.deleteRecord();
    const std::string copy = dir_.file("kopie.dbf");
    ASSERT_TRUE(s.copyTo(copy, {"M_C", "C_C"}));
    dbf::DbServer c;
    ASSERT_TRUE(c.open(copy));
    ASSERT_EQ(c.fCount(), 2);
    EXPECT_EQ(c.fieldName(1), "M_C");
    EXPECT_EQ(c.lastRec(), 2u);
    c.goBottom();
    EXPECT_EQ(rt::trim(c.fieldGet("C_C").asString()), "drei");
    EXPECT_EQ(c.fieldGet("M_C").asString(), "Memo drei");
    // Copying over a table that is open elsewhere is refused.
    EXPECT_FALSE(s.copyTo(copy));
    ASSERT_FALSE(handler_.seen.empty());
    EXPECT_EQ(handler_.seen[0].osCode, rt::kOsSharingViolation);
}

}  // namespace

namespace {

// A record or memo write that fails during the append must make appendFrom report false, so
// that a rebuild never deletes its backup copy believing the new table complete.
TEST(ServerCopyFaults, AppendFromReportsAFailedWrite) {
    servertest::Settings settings;
    servertest::Handler handler;  // answers Default: the failing operation gives up
    servertest::TempDir dir;
    const std::string source = servertest::smallTable(
        dir, "quelle.dbf", {{"Anna", 1.0}, {"Bernd", 2.0}, {"Clara", 3.0}, {"Dora", 4.0}});
    const std::string target = dir.file("ziel.dbf");
    ASSERT_TRUE(dbf::DbServer::create(target, {{"NAME", 'C', 10, 0}, {"NUMMER", 'N', 8, 2}}));

    bool sawFalse = false;
    for (int n = 1; n <= 24; ++n) {
        dbf::FaultyFileSystem faulty;
        dbf::DbServer to(&faulty);
        ASSERT_TRUE(to.open(target));
        ASSERT_TRUE(to.zap());
        faulty.failWriteNumber(n);
        const std::size_t errorsBefore = handler.seen.size();
        const bool ok = to.appendFrom(source);
        if (handler.seen.size() > errorsBefore) {
            EXPECT_FALSE(ok) << "write " << n << " failed but appendFrom reported success";
            sawFalse = sawFalse || !ok;
        }
        faulty.clearFaults();
        to.close();
    }
    EXPECT_TRUE(sawFalse);
}

}  // namespace

namespace {

// The program has one thread: a long copy or index build must hand its working hook a turn
// every few dozen records, not once at the end, so that the caller's windows stay alive.
TEST(ServerCopyWorking, LongCopiesAndIndexBuildsCallTheHookAsTheyGo) {
    servertest::Settings settings;
    servertest::Handler handler;
    servertest::TempDir dir;
    constexpr int kRecords = 2000;
    std::vector<std::pair<std::string, double>> rows;
    for (int i = 0; i < kRecords; ++i) rows.emplace_back("N" + std::to_string(i), i);
    const std::string source = servertest::smallTable(dir, "quelle.dbf", rows);
    const std::string target = dir.file("ziel.dbf");

    struct Case {
        const char* operation;
        std::function<bool(dbf::DbServer& hooked, const std::string& other)> run;
    };
    const std::vector<Case> cases = {
        {"appendFrom",
         [&](dbf::DbServer& hooked, const std::string&) { return hooked.appendFrom(source); }},
        {"copyTo",
         [&](dbf::DbServer& hooked, const std::string& other) { return hooked.copyTo(other); }},
        {"createIndex",
         [&](dbf::DbServer& hooked, const std::string& other) {
             return hooked.createIndex(other, "NAME");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        const std::string operation = c.operation;
        ASSERT_TRUE(dbf::DbServer::create(target, {{"NAME", 'C', 10, 0}, {"NUMMER", 'N', 8, 2}}));
        const std::string other =
            operation == "copyTo" ? dir.file("kopie.dbf") : dir.file("name.ntx");
        int calls = 0;
        {
            dbf::DbServer hooked;
            ASSERT_TRUE(hooked.open(operation == "appendFrom" ? target : source, false));
            hooked.setWorkingHook([&calls] { ++calls; });
            ASSERT_TRUE(c.run(hooked, other));
        }
        EXPECT_GE(calls, kRecords / 100);
        EXPECT_LE(calls, kRecords / 32);
        // Every record arrived, or was indexed, with the hook as without it.
        dbf::DbServer result;
        ASSERT_TRUE(result.open(operation == "appendFrom" ? target
                                : operation == "copyTo"   ? other
                                                          : source));
        if (operation == "createIndex") {
            ASSERT_TRUE(result.setIndex(other));
        }
        EXPECT_EQ(result.countVisible(), static_cast<std::uint32_t>(kRecords));
    }
    EXPECT_TRUE(handler.seen.empty());
}

}  // namespace
