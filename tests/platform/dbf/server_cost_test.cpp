// What the hot paths cost in calls to the file system (counted, not timed): a move over cached
// index pages reads the index header's change counter and the record, nothing else; a locked
// update reads the change marker and its record once each, under the lock, and on a RAM disk
// writes nothing but its record; a durable change syncs only the files it wrote; appends to an
// exclusive table go out in blocks; a block that cannot be written is reported and leaves the
// table as sound as before.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxindex.h"
#include "platform/runtime/error.h"

#include <gtest/gtest.h>

#include <sys/vfs.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

class ServerCost : public ::testing::Test {
protected:
    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
    dbf::FaultyFileSystem fs_;
};

TEST_F(ServerCost, MovesOverCachedPagesCostOneHeaderCheckAndOneRecordRead) {
    std::vector<std::pair<std::string, double>> rows;
    rows.reserve(500);
    for (int i = 0; i < 500; ++i) rows.emplace_back("N" + std::to_string((i * 37) % 500), i);
    std::string path = servertest::smallTable(dir_, "t.dbf", rows);
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path));
        ASSERT_TRUE(s.createIndex(dir_.file("name.ntx"), "NAME"));
    }
    dbf::DbServer s(&fs_);
    ASSERT_TRUE(s.open(path));
    ASSERT_TRUE(s.setIndex(dir_.file("name.ntx")));
    for (s.goTop(); !s.eof(); s.skip(1)) {
    }  // every page is cached now
    s.goTop();
    fs_.resetCounters();
    for (int i = 0; i < 100; ++i) s.skip(1);
    EXPECT_EQ(fs_.counters().reads, 200u);
    EXPECT_EQ(fs_.counters().locks, 0u);
    EXPECT_EQ(fs_.counters().writes, 0u);
    fs_.resetCounters();
    for (int i = 0; i < 100; ++i) s.seek(rt::Value("N" + std::to_string(i)));
    EXPECT_EQ(fs_.counters().reads, 200u);
    EXPECT_EQ(fs_.counters().locks, 0u);
    // Another program's change makes the next move read the changed pages, under a lock.
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(path));
        ASSERT_TRUE(other.setIndex(dir_.file("name.ntx")));
        other.goTo(1);
        other.fieldPut("NAME", rt::Value("A0"));
    }
    fs_.resetCounters();
    s.goTop();
    EXPECT_EQ(s.recNo(), 1u);
    EXPECT_GT(fs_.counters().locks, 0u);
}

TEST_F(ServerCost, ALockedUpdateReadsTheRecordOnceUnderItsLock) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}, {"B", 2}, {"C", 3}});
    dbf::DbServer s(&fs_);
    ASSERT_TRUE(s.open(path));
    dbf::DbServer other;
    ASSERT_TRUE(other.open(path));
    // The first change of a server claims its slot in the change marker; count from the second.
    s.goTo(1);
    ASSERT_TRUE(s.rlock());
    s.fieldPut("NUMMER", rt::Value(10.0));
    s.unlock();
    fs_.resetCounters();
    s.goTo(2);
    EXPECT_EQ(fs_.counters().reads, 0u);
    // Another workstation changes the record between the move and the lock: the lock's read
    // is the one the update starts from, so that change is kept.
    other.goTo(2);
    other.fieldPut("NAME", rt::Value("ANDERS"));
    ASSERT_TRUE(other.commit());
    // The lock reads the change marker once (a writer that died is repaired before the record
    // is read), then the record.
    ASSERT_TRUE(s.rlock());
    EXPECT_EQ(fs_.counters().reads, 2u);
    EXPECT_EQ(s.fieldGet("NAME").asString().substr(0, 6), "ANDERS");
    s.fieldPut("NUMMER", rt::Value(20.0));
    s.unlock();
    // The write under the lock held reads the marker once more (a writer that died since the
    // lock may have left an index half changed), not the record.
    EXPECT_EQ(fs_.counters().reads, 3u);
    other.goTo(2);
    EXPECT_EQ(other.fieldGet("NAME").asString().substr(0, 6), "ANDERS");
    EXPECT_EQ(other.fieldGet("NUMMER").asNumber(), 20.0);
    // A move without a lock reads the record at its first use, once.
    fs_.resetCounters();
    s.goTo(3);
    EXPECT_FALSE(s.deleted());
    EXPECT_EQ(s.fieldGet("NUMMER").asNumber(), 3.0);
    EXPECT_EQ(fs_.counters().reads, 1u);
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(ServerCost, ADurableChangeSyncsTheFilesItWroteAndAnUnchangedRecordNothing) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}, {"B", 2}, {"C", 3}});
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path));
        ASSERT_TRUE(s.createIndex(dir_.file("name.ntx"), "NAME"));
        ASSERT_TRUE(s.createIndex(dir_.file("num.ntx"), "NUMMER"));
        ASSERT_TRUE(s.createIndex(dir_.file("both.ntx"), "NAME+STR(NUMMER,5)"));
    }
    dbf::dbSettings().durable = true;
    dbf::DbServer s(&fs_);
    ASSERT_TRUE(s.open(path));
    for (const char* index : {"name.ntx", "num.ntx", "both.ntx"})
        ASSERT_TRUE(s.setIndex(dir_.file(index)));
    // The first change claims the server's slot of the change marker; count from the second.
    s.goTo(1);
    s.fieldPut("NAME", rt::Value("AA"));
    ASSERT_TRUE(s.commit());

    struct Case {
        const char* what;
        const char* field;
        rt::Value value;
        std::uint64_t syncs;  // marker, table and the indexes whose keys changed
    };
    const Case cases[] = {
        {"a key of two indexes", "NUMMER", rt::Value(7.0), 4},
        {"a key of two indexes again", "NAME", rt::Value("BB"), 4},
        {"the value the record holds", "NAME", rt::Value("BB"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs_.resetCounters();
        s.goTo(2);
        s.fieldPut(c.field, c.value);
        ASSERT_TRUE(s.commit());
        EXPECT_EQ(fs_.counters().syncs, c.syncs);
        if (c.syncs == 0) {
            EXPECT_EQ(fs_.counters().writes, 0u);
        }
    }
    // What was written is there for another server.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(path));
    ASSERT_TRUE(other.setIndex(dir_.file("both.ntx")));
    ASSERT_TRUE(other.seek(rt::Value("BB")));
    EXPECT_EQ(other.fieldGet("NUMMER").asNumber(), 7.0);
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(ServerCost, ExclusiveAppendsGoOutInBlocks) {
    std::string path = dir_.file("t.dbf");
    ASSERT_TRUE(dbf::DbServer::create(path, {{"NAME", 'C', 10, 0}, {"NUMMER", 'N', 8, 2}}));
    dbf::DbServer s(&fs_);
    ASSERT_TRUE(s.open(path, false));
    fs_.resetCounters();
    for (int i = 1; i <= 1000; ++i) {
        ASSERT_TRUE(s.append());
        s.fieldPut("NAME", rt::Value("R" + std::to_string(i)));
        s.fieldPut("NUMMER", rt::Value(double(i)));
    }
    // 1000 records of 19 bytes fit one block: nothing written yet but the change marker's slot
    // (its index list and its dirty mark, once), and all of them readable.
    EXPECT_EQ(fs_.counters().writes, 2u);
    EXPECT_EQ(s.lastRec(), 1000u);
    s.goTo(500);
    EXPECT_EQ(s.fieldGet("NUMMER").asNumber(), 500.0);
    s.fieldPut("NUMMER", rt::Value(-1.0));
    s.goTo(1);
    ASSERT_TRUE(s.close());
    // The block, the count, the slot marked clean; nothing per record.
    EXPECT_LE(fs_.counters().writes, 5u);
    dbf::DbServer check;
    ASSERT_TRUE(check.open(path));
    EXPECT_EQ(check.lastRec(), 1000u);
    check.goTo(500);
    EXPECT_EQ(check.fieldGet("NUMMER").asNumber(), -1.0);
    check.goBottom();
    EXPECT_EQ(check.fieldGet("NAME").asString(), "R1000     ");
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(ServerCost, ABlockThatCannotBeWrittenIsReportedAndTakenBack) {
    std::string path = servertest::smallTable(dir_, "t.dbf", {{"A", 1}, {"B", 2}});
    dbf::DbServer s(&fs_);
    ASSERT_TRUE(s.open(path, false));
    for (int i = 0; i < 5; ++i) s.append();
    fs_.failWriteNumber(1);
    s.close();
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenClose);
    EXPECT_EQ(handler_.seen[0].osCode, rt::kOsIoDevice);  // EIO, no longer "Zugriff verweigert"
    // The table holds what it held before, and takes appends again.
    dbf::DbServer again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.lastRec(), 2u);
    ASSERT_TRUE(again.append());
    EXPECT_EQ(again.recNo(), 3u);
}

// On a RAM disk the pages of an index that the change read through the index's view stay
// writable there: a locked update writes its record and nothing else, its index pages (each
// changed for the first time here), the index header and the marker's marks going into views.
TEST(ServerCostRamDisk, ALockedUpdateWritesNothingButItsRecord) {
    constexpr unsigned long kTmpfs = 0x01021994UL;
    struct statfs shm {};
    if (::statfs("/dev/shm", &shm) != 0 || static_cast<unsigned long>(shm.f_type) != kTmpfs)
        GTEST_SKIP() << "no RAM disk at /dev/shm";
    servertest::Settings settings;
    servertest::Handler handler;
    TempDir dir("ramdisk", "/dev/shm");
    const std::string path = dir.file("lang.dbf");
    // Keys of 60 bytes: a dozen to an index page, so that the updates change some sixty pages,
    // each of them for the first time.
    ASSERT_TRUE(dbf::DbServer::create(path, {{"SCHLUESSEL", 'C', 60, 0}}));
    constexpr int kRows = 600;
    auto key = [](int i, const char* tail) {
        char text[16];
        std::snprintf(text, sizeof text, "K%05d%s", i, tail);
        return std::string(text);
    };
    {
        dbf::DbServer build;
        ASSERT_TRUE(build.open(path, false));
        for (int i = 1; i <= kRows; ++i) {
            ASSERT_TRUE(build.append());
            build.fieldPut(1, rt::Value(key(i, "")));
        }
        ASSERT_TRUE(build.createIndex(dir.file("lang.ntx"), "SCHLUESSEL"));
    }
    // The header of one field (32 + 32 + 2 bytes), the records of the flag and the key.
    constexpr std::uint64_t header = 66;
    constexpr std::uint64_t length = 61;
    // Records within one page of the file: none needs an image kept before its write.
    auto withinAPage = [&](int i) {
        const std::uint64_t from = header + static_cast<std::uint64_t>(i - 1) * length;
        return from / 4096 == (from + length - 1) / 4096;
    };
    auto updateEveryFourth = [&](dbf::DbServer& server, const char* tail) {
        int updates = 0;
        for (int i = 3; i <= kRows; i += 4) {
            if (!withinAPage(i)) continue;
            EXPECT_TRUE(server.goTo(static_cast<std::uint32_t>(i)) && server.rlock());
            // The key keeps its place in the order: the change is one page's.
            server.fieldPut(1, rt::Value(key(i, tail)));
            EXPECT_TRUE(server.unlock());
            ++updates;
        }
        return updates;
    };
    {
        // The bulk build fills its pages: another server's updates split them first.
        dbf::DbServer other;
        ASSERT_TRUE(other.open(path));
        ASSERT_TRUE(other.setIndex(dir.file("lang.ntx")));
        updateEveryFourth(other, "a");
    }
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    ASSERT_TRUE(s.setIndex(dir.file("lang.ntx")));
    // The first change claims a slot, the first lock after it reads the marker once.
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(s.goTo(static_cast<std::uint32_t>(i)) && s.rlock());
        s.fieldPut(1, rt::Value(key(i, "a")));
        ASSERT_TRUE(s.unlock());
    }
    const std::uint64_t before = servertest::systemCalls("syscw:");
    const int updates = updateEveryFourth(s, "b");
    EXPECT_GE(updates, 140);
    EXPECT_EQ(servertest::systemCalls("syscw:") - before, static_cast<std::uint64_t>(updates));
    s.close();
    auto index = dbf::NtxIndex::open(
        dbf::realFileSystem().open(dir.file("lang.ntx"), dbf::OpenMode::ReadOnly));
    EXPECT_EQ(index->validate(), "");
    EXPECT_TRUE(handler.seen.empty());
}

}  // namespace
