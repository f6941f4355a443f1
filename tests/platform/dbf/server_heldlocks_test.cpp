// A run of writes that holds a table's append lock and its indexes' locks
// (holdWriteLocks … releaseWriteLocks): the writes between take no locks of their own but each
// record's, another process appends and reads through the same indexes between the stretches
// without losing a row, and a writer killed while it holds them leaves a table that the next
// open repairs and that takes writes again.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxindex.h"
#include "platform/runtime/error.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using servertest::TempDir;

const char* const kHeldIndexFiles[] = {"nummer.ntx", "name.ntx", "beides.ntx"};
const char* const kHeldIndexKeys[] = {"NUMMER", "UPPER(NAME)", "NAME+STR(NUMMER,8)"};

// An empty shared table with three indexes; each record carries its number twice (NUMMER and in
// NAME), so that a record written only in part shows.
std::string heldTable(const TempDir& dir) {
    std::string path = dir.file("held.dbf");
    EXPECT_TRUE(dbf::DbServer::create(path, {{"NAME", 'C', 12, 0}, {"NUMMER", 'N', 8, 0}}));
    dbf::DbServer s;
    EXPECT_TRUE(s.open(path));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(s.createIndex(dir.file(kHeldIndexFiles[i]), kHeldIndexKeys[i]));
    return path;
}

bool openHeld(dbf::DbServer& s, const TempDir& dir) {
    if (!s.open(dir.file("held.dbf"))) return false;
    for (const char* index : kHeldIndexFiles)
        if (!s.setIndex(dir.file(index))) return false;
    return true;
}

bool appendNumbered(dbf::DbServer& s, const std::string& prefix, int number) {
    if (!s.append()) return false;
    s.fieldPut("NAME", rt::Value(prefix + std::to_string(number)));
    s.fieldPut("NUMMER", rt::Value(double(number)));
    const std::uint32_t recno = s.recNo();
    return s.commit() && s.unlock(recno);
}

// Every record is whole (its name ends in its number; an append the writer did not get to fill
// is blank), and every index holds exactly the records' keys as a sound tree. Returns the names.
std::vector<std::string> checkWhole(const TempDir& dir) {
    std::vector<std::string> names;
    dbf::DbServer s;
    EXPECT_TRUE(openHeld(s, dir));
    s.setOrder(0);
    std::vector<std::uint32_t> byNumber, byName;
    for (s.goTop(); !s.eof(); s.skip(1)) {
        const std::string name = s.fieldTrimmed("NAME");
        const auto number = static_cast<long>(s.fieldGet("NUMMER").asNumber());
        const bool blank = name.empty() && number == 0;
        EXPECT_TRUE(blank || (name.size() > 1 && name.substr(1) == std::to_string(number)))
            << "record " << s.recNo() << ": " << name << " / " << number;
        names.push_back(name);
    }
    for (int order = 1; order <= 3; ++order) {
        SCOPED_TRACE(kHeldIndexFiles[order - 1]);
        s.setOrder(order);
        std::uint32_t seen = 0;
        for (s.goTop(); !s.eof(); s.skip(1)) ++seen;
        EXPECT_EQ(seen, names.size());
        auto index = dbf::NtxIndex::open(dbf::realFileSystem().open(
            dir.file(kHeldIndexFiles[order - 1]), dbf::OpenMode::ReadOnly));
        EXPECT_EQ(index->validate(), "");
        EXPECT_EQ(index->keyCount(), names.size());
    }
    return names;
}

TEST(ServerHeldLocks, AStretchOfAppendsTakesOnlyTheRecordLocks) {
    servertest::Settings settings;
    servertest::Handler handler;
    TempDir dir;
    heldTable(dir);
    dbf::FaultyFileSystem fs;
    dbf::DbServer s(&fs);
    ASSERT_TRUE(openHeld(s, dir));
    constexpr int kRows = 100;
    fs.resetCounters();
    for (int i = 1; i <= kRows; ++i) ASSERT_TRUE(appendNumbered(s, "A", i));
    const std::uint64_t eachOnItsOwn = fs.counters().locks;

    fs.resetCounters();
    ASSERT_TRUE(s.holdWriteLocks());
    for (int i = kRows + 1; i <= 2 * kRows; ++i) ASSERT_TRUE(appendNumbered(s, "A", i));
    s.releaseWriteLocks();
    const std::uint64_t held = fs.counters().locks;
    // Per row: the new record's lock and its release; the held locks once for the stretch.
    EXPECT_LE(held, 2u * kRows + 10u);
    EXPECT_GE(eachOnItsOwn, 8u * kRows);
    s.close();
    EXPECT_EQ(checkWhole(dir).size(), 2u * kRows);
    EXPECT_TRUE(handler.seen.empty());
}

// While this process holds the locks another process waits; between the stretches it appends
// and reads through the indexes, and neither loses a row.
TEST(ServerHeldLocks, AnotherProcessAppendsAndReadsBetweenTheStretches) {
    servertest::Settings settings;
    servertest::Handler handler;
    TempDir dir;
    heldTable(dir);
    constexpr int kStretches = 20;
    constexpr int kStretch = 50;
    constexpr int kOther = 200;
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        int failures = 0;
        servertest::workBesideAnother(failures);
        dbf::DbServer s;
        if (!openHeld(s, dir)) ::_exit(1);
        for (int i = 1; i <= kOther; ++i) {
            if (!appendNumbered(s, "B", i)) ::_exit(2);
            // Read through an index now and then: the record just written is found.
            s.setOrder(2);
            if (i % 10 == 0 && !s.seek(rt::Value("B" + std::to_string(i)))) ::_exit(3);
        }
        s.close();
        ::_exit(failures == 0 ? 0 : 4);
    }
    {
        dbf::dbSettings().lockWaitMilliseconds = 10000;
        dbf::DbServer s;
        ASSERT_TRUE(openHeld(s, dir));
        s.beginBulk();
        for (int stretch = 0; stretch < kStretches; ++stretch) {
            ASSERT_TRUE(s.holdWriteLocks());
            for (int i = 1; i <= kStretch; ++i)
                ASSERT_TRUE(appendNumbered(s, "A", stretch * kStretch + i));
            s.releaseWriteLocks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(s.endBulk());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::vector<std::string> names = checkWhole(dir);
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(names.size(), std::size_t(kStretches * kStretch + kOther));
    EXPECT_EQ(unique.size(), names.size());
    EXPECT_TRUE(handler.seen.empty());
}

// A writer killed while it holds the locks in a bulk run: its locks go with it, the next open
// repairs the indexes, every record is whole, and the table takes appends again at once.
TEST(ServerHeldLocks, AWriterKilledWhileHoldingLeavesATableTheNextOpenRepairs) {
    servertest::Settings settings;
    servertest::Handler handler;
    TempDir dir;
    heldTable(dir);
    ASSERT_TRUE(servertest::killWhenReady(
        [&](const std::function<void()>& ready) {
            dbf::DbServer s;
            if (!openHeld(s, dir)) ::_exit(1);
            s.beginBulk();
            if (!s.holdWriteLocks()) ::_exit(2);
            for (int i = 1;; ++i) {
                if (!appendNumbered(s, "A", i)) ::_exit(3);
                if (i == 300) ready();
            }
        },
        5));

    {
        dbf::DbServer s;
        ASSERT_TRUE(openHeld(s, dir));
        ASSERT_TRUE(appendNumbered(s, "C", 1));
    }
    const std::vector<std::string> names = checkWhole(dir);
    EXPECT_GE(names.size(), 301u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "C1"), 1);
}

}  // namespace
