// Two processes update the same records of one shared table under record locks (read the
// counter, raise it, write, unlock) and append records meanwhile: no update is lost, and every
// index agrees with the records afterwards although both changed the same indexes at once.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/ntxindex.h"
#include "platform/runtime/error.h"
#include "tests/support/childprocesses.h"
#include "platform/runtime/number.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using servertest::TempDir;

constexpr int kServerProcessRecords = 20;
constexpr int kUpdates = 400;
constexpr int kAppendEvery = 40;

struct IndexDef {
    const char* file;
    const char* key;
};
const IndexDef kIndexes[] = {{"zaehler.ntx", "ZAEHLER"},
                             {"zaehlid.ntx", "STR(ZAEHLER,8)+ID"},
                             {"marke.ntx", "UPPER(MARKE)+ID"}};

// One process's share: returns 0 when every step went through, else the number of the step
// that failed. Runs in a child process: no test assertions here.
int work(const TempDir& dir, unsigned seed) {
    int failures = 0;
    servertest::workBesideAnother(failures);
    std::mt19937 rng(seed);
    dbf::DbServer s;
    if (!s.open(dir.file("z.dbf"))) return 1;
    for (const IndexDef& d : kIndexes) {
        if (!s.setIndex(dir.file(d.file))) return 2;
    }
    for (int i = 1; i <= kUpdates; ++i) {
        std::uint32_t recno =
            std::uniform_int_distribution<std::uint32_t>(1, kServerProcessRecords)(rng);
        if (!s.goTo(recno)) return 3;
        int spins = 0;
        while (!s.rlock()) {
            if (++spins > 100000) return 4;
            std::this_thread::yield();
        }
        double count = s.fieldGet("ZAEHLER").asNumber();
        s.fieldPut("ZAEHLER", rt::Value(count + 1));
        s.fieldPut("MARKE", rt::Value(std::string(1, char('a' + rng() % 26)) + std::to_string(i)));
        if (!s.commit()) return 5;
        if (!s.unlock()) return 6;
        if (i % kAppendEvery == 0) {
            if (!s.append()) return 7;
            s.fieldPut("ID", rt::Value("N" + std::to_string(seed % 100) + "_" + std::to_string(i)));
            if (!s.unlock()) return 8;
        }
        // Read through an index now and then, while the other process changes it.
        if (i % 16 == 0) {
            s.setOrder(1 + static_cast<int>(rng() % 3));
            s.goTop();
            int seen = 0;
            while (!s.eof()) {
                ++seen;
                s.skip(1);
            }
            if (seen < kServerProcessRecords) return 9;
        }
    }
    s.close();
    return failures == 0 ? 0 : 10;
}

TEST(ServerProcesses, LockedUpdatesFromTwoProcessesAreNeverLost) {
    servertest::Settings settings;
    servertest::Handler handler;
    TempDir dir;
    const std::string path = dir.file("z.dbf");
    ASSERT_TRUE(dbf::DbServer::create(
        path, {{"ID", 'C', 8, 0}, {"ZAEHLER", 'N', 8, 0}, {"MARKE", 'C', 6, 0}}));
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path));
        for (int i = 1; i <= kServerProcessRecords; ++i) {
            s.append();
            s.fieldPut("ID", rt::Value("R" + std::to_string(i)));
            s.fieldPut("ZAEHLER", rt::Value(0.0));
        }
        for (const IndexDef& d : kIndexes) ASSERT_TRUE(s.createIndex(dir.file(d.file), d.key));
    }

    testsupport::runSideBySide({[&] { return work(dir, 11u); }, [&] { return work(dir, 29u); }});

    // Every raise arrived, and the appended records are there.
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    const std::uint32_t expectedRecords = kServerProcessRecords + 2 * (kUpdates / kAppendEvery);
    ASSERT_EQ(s.lastRec(), expectedRecords);
    double total = 0;
    std::vector<std::vector<std::pair<std::string, std::uint32_t>>> expected(3);
    for (s.goTop(); !s.eof(); s.skip(1)) {
        double count = s.fieldGet("ZAEHLER").asNumber();
        total += count;
        std::string id = s.fieldGetRaw("ID");
        std::string mark = s.fieldGetRaw("MARKE");
        std::transform(mark.begin(), mark.end(), mark.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
        expected[0].emplace_back(dbf::ntxNumericKey(count, 8, 0), s.recNo());
        expected[1].emplace_back(rt::str(count, 8, 0) + id, s.recNo());
        expected[2].emplace_back(mark + id, s.recNo());
    }
    EXPECT_EQ(total, 2.0 * kUpdates);
    // Each index holds exactly the keys of the records, and is a sound tree.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kIndexes[i].file);
        auto index = dbf::NtxIndex::open(
            dbf::realFileSystem().open(dir.file(kIndexes[i].file), dbf::OpenMode::ReadOnly));
        EXPECT_EQ(index->validate(), "");
        std::vector<std::pair<std::string, std::uint32_t>> got;
        for (bool on = index->goTop(); on; on = index->next()) {
            got.emplace_back(index->key(), index->recno());
        }
        std::sort(expected[i].begin(), expected[i].end());
        EXPECT_EQ(got, expected[i]);
    }
    EXPECT_TRUE(handler.seen.empty());
}

}  // namespace
