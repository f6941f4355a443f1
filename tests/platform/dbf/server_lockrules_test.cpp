// The rules our writers keep with each other's index locks: runs of writes take every index's
// lock in the order of the files' paths, so that two processes whose servers opened the indexes
// in opposite orders never hold one each while they wait for the other's; and a repair changes
// an index only under that index's lock, waiting while another holds it.

#include "forwardingfile.h"
#include "server_testutil.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxindex.h"
#include "platform/runtime/date.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using servertest::TempDir;
namespace L = dbf::layout;
using Clock = std::chrono::steady_clock;

const char* const kRuleIndexFiles[] = {"a_name.ntx", "b_nummer.ntx", "c_datum.ntx"};
const char* const kRuleIndexKeys[] = {"NAME", "NUMMER", "DTOS(DATUM)"};

// Holds every index lock it takes a moment longer, so that two runs that take them in opposite
// orders would meet with one lock each, and notes the index files in the order it locked them.
class SlowIndexLocks : public dbftest::ForwardingFileSystem {
public:
    std::vector<std::string> locked;

private:
    class Slow : public dbftest::ForwardingFile {
    public:
        Slow(std::unique_ptr<dbf::File> inner, SlowIndexLocks& owner)
            : ForwardingFile(std::move(inner)), owner_(owner) {}
        bool tryLock(std::uint64_t offset, std::uint64_t length, bool exclusive) override {
            const bool got = ForwardingFile::tryLock(offset, length, exclusive);
            if (got && exclusive && offset == L::kNtxLockOffset && path().ends_with(".ntx")) {
                owner_.locked.push_back(path());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return got;
        }

    private:
        SlowIndexLocks& owner_;
    };
    std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) override {
        return std::make_unique<Slow>(std::move(file), *this);
    }
};

class LockRules : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::pair<std::string, double>> rows;
        for (int i = 1; i <= 200; ++i) rows.emplace_back("R" + std::to_string(i), i);
        path_ = servertest::smallTable(dir_, "regeln.dbf", rows);
        dbf::DbServer build;
        ASSERT_TRUE(build.open(path_));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(build.createIndex(dir_.file(kRuleIndexFiles[i]), kRuleIndexKeys[i]));
    }
    // Opens the table with its indexes, in the order given by their numbers.
    bool openInOrder(dbf::DbServer& s, const std::vector<int>& order) const {
        if (!s.open(path_)) return false;
        for (int i : order)
            if (!s.setIndex(dir_.file(kRuleIndexFiles[i]))) return false;
        return true;
    }
    // Runs of writes, each changing every index, for a while; the exit code says what went
    // wrong: 1 an open failed, 2 a run's locks were refused, 3 taking them waited beyond the
    // setting, 4 a write failed, 5 a run took the index locks out of the order of their paths.
    int runsOfWrites(const std::vector<int>& order, int waitMilliseconds) const {
        dbf::dbSettings().lockWaitMilliseconds = waitMilliseconds;
        SlowIndexLocks fs;
        dbf::DbServer s(&fs);
        if (!openInOrder(s, order)) return 1;
        for (int run = 0; run < 40; ++run) {
            fs.locked.clear();
            const auto start = Clock::now();
            if (!s.holdWriteLocks()) return 2;
            if (Clock::now() - start > std::chrono::milliseconds(waitMilliseconds)) return 3;
            if (!std::is_sorted(fs.locked.begin(), fs.locked.end()) || fs.locked.size() != 3)
                return 5;
            for (int i = 0; i < 3; ++i) {
                const int n = run * 3 + i;
                s.goTo(static_cast<std::uint32_t>(1 + n % 200));
                if (!s.rlock()) return 4;
                s.fieldPut("NUMMER", rt::Value(double(1000 + n)));
                s.fieldPut("DATUM", rt::Value(rt::Date::fromYmd(2020, 1, 1) + n));
                s.fieldPut("NAME", rt::Value("W" + std::to_string(n)));
                if (!s.unlock()) return 4;
            }
            s.releaseWriteLocks();
        }
        return 0;
    }
    // Every index is a sound tree with one key for each record of the table.
    void expectSoundIndexes() const {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path_));
        const std::uint32_t records = s.lastRec();
        s.close();
        for (const char* name : kRuleIndexFiles) {
            auto index = dbf::NtxIndex::open(
                dbf::realFileSystem().open(dir_.file(name), dbf::OpenMode::ReadOnly));
            EXPECT_EQ(index->validate(), "") << name;
            EXPECT_EQ(index->keyCount(), records) << name;
        }
    }
    servertest::Settings settings_;
    TempDir dir_;
    std::string path_;
};

// Two processes whose servers opened the three indexes in opposite orders run writes side by
// side: each run takes the indexes' locks in the order of their paths, neither is refused its
// locks, and neither waits longer than the setting allows.
TEST_F(LockRules, RunsOfWritesInOppositeOpeningOrdersLockInPathOrderAndNeverWaitLong) {
    servertest::Handler handler;
    constexpr int kWait = 2000;
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) ::_exit(runsOfWrites({2, 1, 0}, kWait));
    const int here = runsOfWrites({0, 1, 2}, kWait);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(here, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    expectSoundIndexes();
    EXPECT_TRUE(handler.seen.empty());
}

std::vector<char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A writer killed inside a run of appends leaves its slot dirty, naming the indexes. While
// another program holds the lock of one of them, the repair of the next open leaves that index
// alone: the file is as the holder found it when it lets go, and the open waited for it.
TEST_F(LockRules, ARepairRebuildsAnIndexOnlyUnderItsLock) {
    servertest::Handler handler;
    ASSERT_TRUE(servertest::killWhenReady(
        [&](const std::function<void()>& ready) {
            dbf::DbServer s;
            if (!openInOrder(s, {0, 1, 2})) ::_exit(1);
            s.beginBulk();
            for (int i = 1;; ++i) {
                if (!s.append()) ::_exit(2);
                s.fieldPut("NAME", rt::Value("K" + std::to_string(i)));
                s.fieldPut("NUMMER", rt::Value(double(5000 + i)));
                if (!s.commit()) ::_exit(3);
                if (i == 50) ready();
            }
        },
        5));

    const std::string held = dir_.file(kRuleIndexFiles[1]);
    std::unique_ptr<dbf::File> file;
    std::vector<char> before;
    servertest::HeldInChild holder(
        [&] {
            file = dbf::realFileSystem().open(held, dbf::OpenMode::ReadWrite);
            if (!file->tryLock(L::kNtxLockOffset, L::kNtxLockLength, true)) return false;
            before = bytesOf(held);
            return true;
        },
        [&] {
            // Nobody changed the index while the lock was held here.
            if (bytesOf(held) != before) ::_exit(3);
            file->unlock(L::kNtxLockOffset, L::kNtxLockLength);
        });
    ASSERT_TRUE(holder.held());
    dbf::dbSettings().lockWaitMilliseconds = 10000;
    constexpr int kHoldMilliseconds = 400;
    holder.letGoAfter(kHoldMilliseconds);
    const auto start = Clock::now();
    dbf::DbServer s;
    ASSERT_TRUE(openInOrder(s, {0, 1, 2}));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kHoldMilliseconds / 2));
    EXPECT_TRUE(holder.finish()) << "the index changed while another program held its lock";
    s.close();
    expectSoundIndexes();
    EXPECT_TRUE(handler.seen.empty());
}

}  // namespace
