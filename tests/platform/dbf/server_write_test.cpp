// Writing through the table server: the files we write look like the other tool's, the record
// buffer goes out on move, commit and close and not before, shared writes take and give back
// their lock, a lock held elsewhere refuses the write through the handler, and values that do
// not fit are refused field by field.

#include "ntx_testsupport.h"
#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxindex.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

class ServerWrite : public ::testing::Test {
protected:
    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
};

std::vector<dbf::FieldSpec> kundenFields() {
    return {{"ADRESSNR", 'C', 6, 0}, {"NNAME", 'C', 30, 0}, {"VNAME", 'C', 20, 0},
            {"PLZ", 'C', 5, 0},      {"ORT", 'C', 25, 0},   {"GEBDAT", 'D', 8, 0},
            {"BETRAG", 'N', 12, 2},  {"ANZAHL", 'N', 6, 0}, {"WERBUNG", 'L', 1, 0},
            {"NOTIZ", 'M', 10, 0}};
}

// What an index file says: its header (the root's place aside), how many keys each page of each
// level holds, and the entries in order. Where the writer put each page in the file is its own
// business (the other tool writes upper pages between the leaves).
struct IndexContent {
    std::vector<std::uint8_t> header;
    std::vector<std::vector<int>> shape;
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    bool operator==(const IndexContent&) const = default;
};

IndexContent indexContent(const std::string& path) {
    IndexContent c;
    std::vector<std::uint8_t> bytes = storetest::readBytes(path);
    c.header.assign(bytes.begin(), bytes.begin() + 1024);
    std::fill(c.header.begin() + 4, c.header.begin() + 8, 0);
    c.shape = ntxtest::treeShape(bytes);
    auto index = dbf::NtxIndex::open(dbf::realFileSystem().open(path, dbf::OpenMode::ReadOnly));
    for (bool on = index->goTop(); on; on = index->next()) {
        c.entries.emplace_back(index->key(), index->recno());
    }
    return c;
}

// Rebuilding kunden.dbf record by record through the server and indexing it gives the other
// tool's files byte for byte: table (the date bytes aside), memo file and the bulk-built indexes.
TEST_F(ServerWrite, RebuiltFixtureTableAndIndexesEqualTheOtherToolsFiles) {
    servertest::copyFixtures(dir_, {"kunden.dbf", "kunden.dbt"});
    dbf::dbSettings().hideDeleted = false;
    const std::string copy = dir_.file("neu.dbf");
    ASSERT_TRUE(dbf::DbServer::create(copy, kundenFields()));
    dbf::DbServer s;
    ASSERT_TRUE(s.open(copy, false));
    ASSERT_TRUE(s.appendFrom(dir_.file("kunden.dbf")));
    for (std::uint32_t i = 50; i <= 2500; i += 50) {
        s.goTo(i);
        s.deleteRecord();
    }
    struct Case {
        const char* file;
        const char* key;
    };
    const Case cases[] = {{"kunden_name.ntx", "Upper( NNAME ) + Upper( VNAME )"},
                          {"kunden_nr.ntx", "ADRESSNR"},
                          {"kunden_plz.ntx", "PLZ + NNAME"},
                          {"kunden_geb.ntx", "GEBDAT"},
                          {"kunden_betrag.ntx", "BETRAG"},
                          {"kunden_anzahl.ntx", "ANZAHL"}};
    for (const Case& c : cases) ASSERT_TRUE(s.createIndex(dir_.file(c.file), c.key));
    ASSERT_TRUE(s.close());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(indexContent(dir_.file(c.file)) == indexContent(storetest::fixture(c.file)));
    }
    std::vector<std::uint8_t> ours = storetest::readBytes(copy);
    std::vector<std::uint8_t> theirs = storetest::readBytes(storetest::fixture("kunden.dbf"));
    ASSERT_EQ(ours.size(), theirs.size());
    for (int i = 1; i <= 3; ++i) ours[i] = theirs[i] = 0;  // last-update date
    EXPECT_EQ(ours[29], 0x02);                             // the code-page mark of a new table
    ours[29] = theirs[29];
    EXPECT_TRUE(ours == theirs);
    // The memos sit in the same blocks. Block 0 carries the other tool's own marks after the
    // next-free number, and it does not fill the last block up as we do.
    std::vector<std::uint8_t> memoOurs = storetest::readBytes(dir_.file("neu.dbt"));
    std::vector<std::uint8_t> memoTheirs = storetest::readBytes(storetest::fixture("kunden.dbt"));
    ASSERT_EQ(memoOurs.size(), (memoTheirs.size() + 511) / 512 * 512);
    EXPECT_TRUE(std::equal(memoOurs.begin(), memoOurs.begin() + 4, memoTheirs.begin()));
    EXPECT_TRUE(std::equal(memoTheirs.begin() + 512, memoTheirs.end(), memoOurs.begin() + 512));
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(ServerWrite, HeaderDateComesFromTheClock) {
    rt::FixedClock clock(rt::Date::fromYmd(2031, 7, 4), {});
    rt::ScopedClock scoped(clock);
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}});
    std::vector<std::uint8_t> bytes = storetest::readBytes(path);
    EXPECT_EQ(bytes[1], 131);
    EXPECT_EQ(bytes[2], 7);
    EXPECT_EQ(bytes[3], 4);
    EXPECT_EQ(bytes[0], 0x83);  // with memo file
}

// Each way of leaving a changed record writes it; until then a second server sees the old one.
TEST_F(ServerWrite, BufferIsWrittenOnMoveCommitUnlockAndCloseNotBefore) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}, {"B", 2}, {"C", 3}});
    using Server = std::unique_ptr<dbf::DbServer>;
    struct Case {
        const char* name;
        std::function<void(Server&)> leave;
    };
    const std::vector<Case> cases = {
        {"skip", [](Server& s) { s->skip(1); }},
        {"goTo own record", [](Server& s) { s->goTo(s->recNo()); }},
        {"goTop", [](Server& s) { s->goTop(); }},
        {"commit", [](Server& s) { s->commit(); }},
        {"unlock", [](Server& s) { s->unlock(); }},
        {"close", [](Server& s) { s->close(); }},
        {"append", [](Server& s) { s->append(); }},
        {"destructor", [](Server& s) { s.reset(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string value = "W" + std::to_string(++n);
        auto writer = std::make_unique<dbf::DbServer>();
        dbf::DbServer reader;
        ASSERT_TRUE(writer->open(path));
        ASSERT_TRUE(reader.open(path));
        writer->goTo(2);
        ASSERT_TRUE(writer->fieldPut("NAME", rt::Value(value)));
        EXPECT_EQ(writer->fieldGet("NAME").asString(), value + std::string(10 - value.size(), ' '));
        reader.goTo(2);
        EXPECT_NE(rt::trim(reader.fieldGet("NAME").asString()), value);
        c.leave(writer);
        reader.goTo(2);
        EXPECT_EQ(rt::trim(reader.fieldGet("NAME").asString()), value);
    }
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(ServerWrite, SharedWriteTakesTheRecordLockAndGivesItBack) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}, {"B", 2}});
    dbf::DbServer a, b;
    ASSERT_TRUE(a.open(path));
    ASSERT_TRUE(b.open(path));
    a.goTo(1);
    a.fieldPut("NUMMER", rt::Value(10.0));
    EXPECT_TRUE(a.commit());
    EXPECT_FALSE(a.isLocked());
    EXPECT_TRUE(b.rlock(1));  // the auto lock is gone again
    // A lock the caller took stays after the write.
    a.goTo(2);
    ASSERT_TRUE(a.rlock());
    a.fieldPut("NUMMER", rt::Value(20.0));
    a.commit();
    EXPECT_TRUE(a.isLocked(2));
    EXPECT_FALSE(b.rlock(2));
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(ServerWrite, LockHeldElsewhereRefusesTheWriteThroughTheHandler) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}, {"B", 2}});
    dbf::DbServer a, b;
    ASSERT_TRUE(a.open(path));
    ASSERT_TRUE(b.open(path));
    b.goTo(1);
    ASSERT_TRUE(b.rlock());
    a.goTo(1);
    a.fieldPut("NAME", rt::Value("NEU"));
    a.fieldPut("NOTIZ", rt::Value("ein Memo"));
    handler_.script({rt::ErrorAnswer::Retry, rt::ErrorAnswer::Default});
    EXPECT_FALSE(a.commit());
    ASSERT_EQ(handler_.seen.size(), 2u);
    const rt::ErrorObject& e = handler_.seen[0];
    EXPECT_EQ(e.genCode, rt::kGenLock);
    EXPECT_EQ(e.subSystem, "DBFNTX");
    EXPECT_TRUE(e.canRetry);
    EXPECT_TRUE(e.canDefault);
    EXPECT_EQ(e.fileName, a.path());
    EXPECT_EQ(handler_.seen[1].tries, 1);
    // Nothing was written, and the buffer shows the record as it is.
    EXPECT_EQ(rt::trim(a.fieldGet("NAME").asString()), "A");
    EXPECT_EQ(a.fieldGet("NOTIZ").asString(), "");
    b.goTo(1);
    EXPECT_EQ(rt::trim(b.fieldGet("NAME").asString()), "A");
    EXPECT_EQ(std::filesystem::file_size(dir_.file("t.dbt")), 512u);

    // A retry after the other server let go succeeds.
    handler_.seen.clear();
    a.fieldPut("NAME", rt::Value("NEU"));
    handler_.script({rt::ErrorAnswer::Retry});
    handler_.onError = [&](rt::ErrorObject&) { b.unlock(); };
    EXPECT_TRUE(a.commit());
    EXPECT_EQ(handler_.seen.size(), 1u);
    b.goTo(1);
    EXPECT_EQ(rt::trim(b.fieldGet("NAME").asString()), "NEU");
}

TEST_F(ServerWrite, OpeningAgainstAnExclusiveHolder) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}});
    {
        dbf::DbServer shared, exclusive;
        ASSERT_TRUE(shared.open(path));
        rt::setNetErr(false);
        EXPECT_FALSE(exclusive.open(path, false));  // quietly
        EXPECT_TRUE(handler_.seen.empty());
        EXPECT_TRUE(rt::netErr());
    }
    dbf::DbServer exclusive, shared;
    ASSERT_TRUE(exclusive.open(path, false));
    EXPECT_FALSE(exclusive.isShared());
    EXPECT_FALSE(shared.open(path));
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenOpen);
    EXPECT_EQ(handler_.seen[0].osCode, rt::kOsSharingViolation);
    EXPECT_TRUE(handler_.seen[0].canDefault);
    EXPECT_FALSE(shared.used());
    // Creating over the open table is refused as well.
    EXPECT_FALSE(dbf::DbServer::create(path, {{"X", 'C', 1, 0}}));
    EXPECT_EQ(handler_.seen.back().genCode, rt::kGenCreate);
    EXPECT_EQ(handler_.seen.back().osCode, rt::kOsSharingViolation);
    // A missing table: open error with "file not found".
    EXPECT_FALSE(shared.open(dir_.file("fehlt.dbf")));
    EXPECT_EQ(handler_.seen.back().osCode, rt::kOsFileNotFound);
}

// Puts that do not fit are refused through the handler and change nothing; the others are
// stored as the field's type says.
TEST_F(ServerWrite, FieldPutsByTypeAndTheirRefusals) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}});
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    struct Case {
        const char* field;
        rt::Value value;
        int genCode;         // 0: stored
        rt::Value readBack;  // what fieldGet gives afterwards
    };
    const std::vector<Case> cases = {
        {"NAME", rt::Value("Größe über"), 0, rt::Value("Größe über")},
        // Stored whole or not at all: a text longer than its field is refused.
        {"NAME", rt::Value("Größe über zehn Zeichen"), rt::kGenDataWidth, rt::Value("Größe über")},
        {"NAME", rt::Value(5.0), rt::kGenDataType, rt::Value("Größe über")},
        {"NUMMER", rt::Value(12345.678), 0, rt::Value(12345.68)},
        {"NUMMER", rt::Value(-0.005), 0, rt::Value(-0.01)},
        {"NUMMER", rt::Value(123456.0), rt::kGenDataWidth, rt::Value(-0.01)},
        {"NUMMER", rt::Value("12"), rt::kGenDataType, rt::Value(-0.01)},
        {"DATUM", rt::Value(rt::Date::fromYmd(1999, 12, 31)), 0,
         rt::Value(rt::Date::fromYmd(1999, 12, 31))},
        {"DATUM", rt::Value("19991231"), rt::kGenDataType,
         rt::Value(rt::Date::fromYmd(1999, 12, 31))},
        {"FLAG", rt::Value(true), 0, rt::Value(true)},
        {"FLAG", rt::Value(), rt::kGenDataType, rt::Value(true)},
        {"NOTIZ", rt::Value("Zeile 1\r\nÄrger"), 0, rt::Value("Zeile 1\r\nÄrger")},
        {"NOTIZ", rt::Value(1.0), rt::kGenDataType, rt::Value("Zeile 1\r\nÄrger")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + rt::toDisplayText(c.value));
        handler_.seen.clear();
        EXPECT_EQ(s.fieldPut(c.field, c.value), c.genCode == 0);
        if (c.genCode == 0) {
            EXPECT_TRUE(handler_.seen.empty());
        } else {
            ASSERT_EQ(handler_.seen.size(), 1u);
            EXPECT_EQ(handler_.seen[0].genCode, c.genCode);
        }
        rt::Value got = s.fieldGet(c.field);
        if (c.readBack.isNumber()) {
            EXPECT_DOUBLE_EQ(got.asNumber(), c.readBack.asNumber());
        } else if (c.readBack.isString() && std::string(c.field) == "NAME") {
            EXPECT_EQ(rt::trim(got.asString()), c.readBack.asString());
        } else {
            EXPECT_TRUE(rt::exactEquals(got, c.readBack)) << rt::toDisplayText(got);
        }
    }
    // Written and read again by another server; the raw bytes are code page 850.
    s.commit();
    dbf::DbServer other;
    ASSERT_TRUE(other.open(path));
    EXPECT_EQ(other.fieldGetRaw("NAME"),
              "Gr\x94\xE1"
              "e \x81"
              "ber");
    EXPECT_EQ(other.fieldGetRaw("NUMMER"), "   -0.01");
    EXPECT_EQ(other.fieldGet("NOTIZ").asString(), "Zeile 1\r\nÄrger");
    // Raw puts store bytes as they are (scrambled passwords).
    ASSERT_TRUE(s.fieldPutRaw("NAME", std::string("\x01\xFF\x7F", 3)));
    s.commit();
    other.goTo(1);
    EXPECT_EQ(other.fieldGetRaw("NAME"), std::string("\x01\xFF\x7F       ", 10));
    // Unknown fields: the handler, and nil.
    handler_.seen.clear();
    EXPECT_TRUE(s.fieldGet("GIBTESNICHT").isNil());
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenNoVariable);
}

TEST_F(ServerWrite, ReadOnlyTableRefusesWrites) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}});
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path, true, true));
    EXPECT_TRUE(s.isReadOnly());
    EXPECT_FALSE(s.rlock());
    EXPECT_FALSE(s.flock());
    EXPECT_TRUE(handler_.seen.empty());
    EXPECT_FALSE(s.fieldPut("NAME", rt::Value("X")));
    EXPECT_FALSE(s.append());
    ASSERT_FALSE(handler_.seen.empty());
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenReadOnly);
    EXPECT_EQ(s.lastRec(), 1u);
}

// Every open index follows every write; an index that is not open does not.
TEST_F(ServerWrite, OpenIndexesFollowWritesAndAppends) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"B", 2}, {"A", 1}, {"C", 3}});
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    ASSERT_TRUE(s.createIndex(dir_.file("name.ntx"), "NAME"));
    ASSERT_TRUE(s.createIndex(dir_.file("nummer.ntx"), "NUMMER"));
    ASSERT_TRUE(s.createIndex(dir_.file("offen.ntx"), "UPPER(NAME)"));
    s.clearIndexes();
    ASSERT_TRUE(s.setIndex(dir_.file("name")));
    ASSERT_TRUE(s.setIndex(dir_.file("nummer")));
    EXPECT_EQ(s.order(), 1);
    s.goTop();
    EXPECT_EQ(servertest::walkForward(s), (std::vector<std::uint32_t>{2, 1, 3}));
    // Record 2 ("A", 1) becomes ("D", -5): last by name, first by number.
    s.goTo(2);
    s.fieldPut("NAME", rt::Value("D"));
    s.fieldPut("NUMMER", rt::Value(-5.0));
    s.append();  // keys of the blank record go in at once
    s.goTop();
    EXPECT_EQ(servertest::walkForward(s), (std::vector<std::uint32_t>{4, 1, 3, 2}));
    s.setOrder(2);
    s.goTop();
    EXPECT_EQ(servertest::walkForward(s), (std::vector<std::uint32_t>{2, 4, 1, 3}));
    EXPECT_TRUE(s.seek(rt::Value(-5.0)));
    EXPECT_EQ(s.recNo(), 2u);
    s.close();

    for (const char* name : {"name.ntx", "nummer.ntx"}) {
        auto index = dbf::NtxIndex::open(
            dbf::realFileSystem().open(dir_.file(name), dbf::OpenMode::ReadOnly));
        EXPECT_EQ(index->validate(), "") << name;
        EXPECT_EQ(index->keyCount(), 4u) << name;
    }
    auto stale = dbf::NtxIndex::open(
        dbf::realFileSystem().open(dir_.file("offen.ntx"), dbf::OpenMode::ReadOnly));
    EXPECT_EQ(stale->keyCount(), 3u);
    EXPECT_TRUE(handler_.seen.empty());
}

// A key text the evaluator does not know (a function of the program) is computed by the key
// function the creator hands over, for the build and for every later write.
TEST_F(ServerWrite, KeyFunctionServesAKeyTextThatDoesNotCompile) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"b", 2}, {"a", 1}, {"c", 3}});
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    auto reversed = [](dbf::DbServer& server) {
        std::string name = rt::trim(server.fieldGet("NAME").asString());
        return rt::Value(std::string(name.rbegin(), name.rend()) + "!");
    };
    EXPECT_FALSE(s.createIndex(dir_.file("x.ntx"), "REVERSE(NAME)"));
    EXPECT_EQ(handler_.seen.size(), 1u);
    ASSERT_TRUE(s.createIndex(dir_.file("x.ntx"), "REVERSE(NAME)", reversed));
    EXPECT_EQ(s.orderInfo(dbf::OrderInfoKind::Expression).asString(), "REVERSE(NAME)");
    s.goTo(3);
    s.fieldPut("NAME", rt::Value("ab"));  // "ba!" sorts after "a!" and "b!"
    s.append();
    s.fieldPut("NAME", rt::Value("0"));
    s.goTop();
    EXPECT_EQ(servertest::walkForward(s), (std::vector<std::uint32_t>{4, 2, 1, 3}));
    EXPECT_TRUE(s.seek(rt::Value("ba")));
    EXPECT_EQ(s.recNo(), 3u);
}

TEST_F(ServerWrite, AppendLocksTheNewRecordAndReleasesTheOthers) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}, {"B", 2}});
    dbf::DbServer a, b;
    ASSERT_TRUE(a.open(path));
    ASSERT_TRUE(b.open(path));
    a.goTo(1);
    ASSERT_TRUE(a.rlock());
    ASSERT_TRUE(a.append());
    EXPECT_EQ(a.recNo(), 3u);
    EXPECT_EQ(a.lockList(), std::vector<std::uint32_t>{3});
    EXPECT_FALSE(b.rlock(3));
    EXPECT_TRUE(b.rlock(1));
    EXPECT_EQ(b.lastRec(), 3u);  // the other server sees the new count
    b.goTo(3);
    EXPECT_EQ(b.fieldGet("NAME").asString(), std::string(10, ' '));
    // rlock releases this server's other record locks.
    EXPECT_TRUE(b.rlock(2));
    EXPECT_EQ(b.lockList(), std::vector<std::uint32_t>{2});
    EXPECT_TRUE(a.rlock(1));
}

TEST_F(ServerWrite, DeletionMarksAreWrittenWithTheBufferAndHideRecords) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}, {"B", 2}, {"C", 3}});
    dbf::DbServer s, other;
    ASSERT_TRUE(s.open(path));
    ASSERT_TRUE(other.open(path));
    s.goTo(2);
    ASSERT_TRUE(s.deleteRecord());
    EXPECT_TRUE(s.deleted());
    other.goTop();
    EXPECT_EQ(servertest::walkForward(other), (std::vector<std::uint32_t>{1, 2, 3}));
    s.skip(1);
    other.goTop();
    EXPECT_EQ(servertest::walkForward(other), (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(other.countVisible(), 2u);
    EXPECT_EQ(other.lastRec(), 3u);
    s.goTo(2);
    s.recall();
    s.commit();
    other.goTop();
    EXPECT_EQ(servertest::walkForward(other), (std::vector<std::uint32_t>{1, 2, 3}));
}

// A changed memo goes to fresh blocks (the record names its old memo, whole, until the record
// itself is written); the same text put again keeps its blocks.
TEST_F(ServerWrite, MemoGoesToFreshBlocksOnlyWhenItsTextChanged) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}});
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    s.goTo(1);
    s.fieldPut("NOTIZ", rt::Value("erste Fassung"));
    ASSERT_TRUE(s.commit());
    const std::string block = s.fieldGetRaw("NOTIZ");
    const auto size = std::filesystem::file_size(dir_.file("t.dbt"));
    s.fieldPut("NOTIZ", rt::Value("erste Fassung"));
    ASSERT_TRUE(s.commit());
    EXPECT_EQ(s.fieldGetRaw("NOTIZ"), block);
    EXPECT_EQ(std::filesystem::file_size(dir_.file("t.dbt")), size);
    s.fieldPut("NOTIZ", rt::Value("zweite"));
    ASSERT_TRUE(s.commit());
    EXPECT_NE(s.fieldGetRaw("NOTIZ"), block);
    EXPECT_GT(std::filesystem::file_size(dir_.file("t.dbt")), size);
    EXPECT_EQ(s.fieldGet("NOTIZ").asString(), "zweite");
}

TEST_F(ServerWrite, PackAndZapNeedTheTableToThemselves) {
    std::string path =
        servertest::smallTable(dir_, "t.dbf", {{"D", 4}, {"A", 1}, {"C", 3}, {"B", 2}});
    dbf::DbServer s, other;
    ASSERT_TRUE(s.open(path));
    ASSERT_TRUE(s.createIndex(dir_.file("name.ntx"), "NAME"));
    s.goTo(3);
    s.deleteRecord();
    s.commit();
    ASSERT_TRUE(other.open(path));
    EXPECT_FALSE(s.pack());
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenShared);
    EXPECT_EQ(s.lastRec(), 4u);
    EXPECT_FALSE(s.zap());
    EXPECT_EQ(s.lastRec(), 4u);
    other.close();

    ASSERT_TRUE(s.pack());
    EXPECT_EQ(s.lastRec(), 3u);
    s.goTop();
    std::vector<std::string> names;
    while (!s.eof()) {
        names.push_back(rt::trim(s.fieldGet("NAME").asString()));
        s.skip(1);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "D"}));
    // The other server can open it again afterwards.
    ASSERT_TRUE(other.open(path));
    other.close();
    ASSERT_TRUE(s.zap());
    EXPECT_EQ(s.lastRec(), 0u);
    s.goTop();
    EXPECT_TRUE(s.eof());
    EXPECT_TRUE(s.bof());
    EXPECT_EQ(s.orderKeyCount(), 0u);
    EXPECT_EQ(std::filesystem::file_size(dir_.file("t.dbt")), 512u);
}

}  // namespace
