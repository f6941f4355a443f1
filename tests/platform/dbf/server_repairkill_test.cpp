// Writers and repairs killed half-way beside a server that had the table open all along. A writer
// dies holding an index's lock in the middle of its change: the survivor, which wrote before
// (and may hold a record lock from before that death), repairs before its own next change
// instead of changing the half-changed index further. A repair dies in the middle of rebuilding an
// index: the index file still names a whole tree, the old one or the new one, so that the survivor
// reads on without an error, and the next open that can write finishes the repair.

#include "forwardingfile.h"
#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxindex.h"
#include "platform/dbf/tablecheck.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

constexpr int kRepairKillRows = 3000;
const char* const kRepairKillIndexes[] = {"name.ntx", "num.ntx"};
const char* const kRepairKillKeys[] = {"NAME", "NUMMER"};

// The name of record i: every name once, out of record order.
std::string repairKillName(int i) {
    return "N" + std::to_string(i * 7 % kRepairKillRows + 1000);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Ends the process at the n-th write or cut of the file whose name ends in `victim` once armed;
// a write of several pages goes out up to the middle page first, as a kill between two pages of
// the system's copy leaves it.
class KillAtIndexWrite : public dbftest::ForwardingFileSystem {
public:
    KillAtIndexWrite(std::string victim, int at) : victim_(std::move(victim)), at_(at) {}
    bool armed = true;

private:
    class Dying : public dbftest::ForwardingFile {
    public:
        Dying(std::unique_ptr<dbf::File> inner, KillAtIndexWrite& owner)
            : ForwardingFile(std::move(inner)), owner_(owner) {}
        void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
            if (owner_.dies()) {
                const std::size_t half = n / 2 / 1024 * 1024;
                if (half > 0) inner().writeAt(offset, data, half);
                ::_exit(9);
            }
            ForwardingFile::writeAt(offset, data, n);
        }
        void truncate(std::uint64_t size) override {
            if (owner_.dies()) ::_exit(9);
            ForwardingFile::truncate(size);
        }

    private:
        KillAtIndexWrite& owner_;
    };

    bool dies() { return armed && ++count_ == at_; }
    std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) override {
        if (!endsWith(file->path(), victim_)) return file;
        return std::make_unique<Dying>(std::move(file), *this);
    }

    std::string victim_;
    int at_;
    int count_ = 0;
};

class RepairKill : public ::testing::Test {
protected:
    void SetUp() override { buildTable(); }
    // The table of kRepairKillRows records with its indexes, made anew.
    void buildTable() {
        std::vector<std::pair<std::string, double>> rows;
        for (int i = 1; i <= kRepairKillRows; ++i) rows.emplace_back(repairKillName(i), i);
        path_ = servertest::smallTable(dir_, "t.dbf", rows);
        dbf::DbServer build;
        ASSERT_TRUE(build.open(path_));
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(build.createIndex(index(i), kRepairKillKeys[i]));
    }
    std::string index(int i) const { return dir_.file(kRepairKillIndexes[i]); }
    std::vector<std::string> indexes() const { return {index(0), index(1)}; }
    bool openWithIndexes(dbf::DbServer& s) const {
        if (!s.open(path_)) return false;
        for (int i = 0; i < 2; ++i)
            if (!s.setIndex(index(i))) return false;
        return true;
    }

    // In a child process: changes the name and number of record 17 and dies at its first write
    // into the name index, holding that index's lock and record 17's. True when it died so.
    bool writerDiesHoldingTheNameIndexLock() const {
        const pid_t child = ::fork();
        if (child == 0) {
            KillAtIndexWrite fs("name.ntx", 1);
            fs.armed = false;
            dbf::DbServer s(&fs);
            if (!openWithIndexes(s) || !s.goTo(17) || !s.rlock()) ::_exit(2);
            s.fieldPut("NAME", rt::Value("TOT"));
            s.fieldPut("NUMMER", rt::Value(9999.0));
            fs.armed = true;
            s.commit();
            ::_exit(3);
        }
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 9;
    }

    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
    std::string path_;
};

// A clerk's server wrote before, and another workstation dies in the middle of changing record
// 17's keys. The clerk's next change repairs first, whether it saves record 5 under the lock it
// took before that death, appends a record, or saves record 5 so in a run of writes that takes
// its locks after the death: the indexes then hold
// record 17 under its new keys besides the clerk's change, and the clerk hears of nothing.
TEST_F(RepairKill, AChangeOfAServerThatWroteBeforeRepairsFirst) {
    struct Case {
        const char* what;
        std::function<void(dbf::DbServer&)> beforeTheDeath;
        std::function<std::uint32_t(dbf::DbServer&)> change;  // the record it wrote
    };
    const Case cases[] = {
        {"the save of a record locked before",
         [](dbf::DbServer& clerk) { ASSERT_TRUE(clerk.goTo(5) && clerk.rlock()); },
         [](dbf::DbServer& clerk) {
             clerk.fieldPut("NAME", rt::Value("GESICHERT"));
             EXPECT_TRUE(clerk.commit());
             EXPECT_TRUE(clerk.unlock());
             return 5u;
         }},
        {"an append with its values", [](dbf::DbServer&) {},
         [](dbf::DbServer& clerk) {
             EXPECT_TRUE(clerk.appendOnWrite());
             clerk.fieldPut("NAME", rt::Value("GESICHERT"));
             EXPECT_TRUE(clerk.commit());
             EXPECT_TRUE(clerk.unlock());
             return std::uint32_t(kRepairKillRows + 1);
         }},
        {"a write in a run of writes",
         [](dbf::DbServer& clerk) { ASSERT_TRUE(clerk.goTo(5) && clerk.rlock()); },
         [](dbf::DbServer& clerk) {
             EXPECT_TRUE(clerk.holdWriteLocks());
             clerk.fieldPut("NAME", rt::Value("GESICHERT"));
             EXPECT_TRUE(clerk.commit());
             clerk.releaseWriteLocks();
             EXPECT_TRUE(clerk.unlock());
             return 5u;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildTable();
        dbf::DbServer clerk;
        ASSERT_TRUE(openWithIndexes(clerk));
        ASSERT_TRUE(clerk.goTo(1) && clerk.rlock());
        clerk.fieldPut("NAME", rt::Value("ERSTER"));
        ASSERT_TRUE(clerk.unlock());
        c.beforeTheDeath(clerk);

        ASSERT_TRUE(writerDiesHoldingTheNameIndexLock());
        EXPECT_FALSE(dbf::validateTable(path_, indexes()).empty());

        const std::uint32_t written = c.change(clerk);
        EXPECT_EQ(dbf::validateTable(path_, indexes()), std::vector<std::string>{});
        clerk.setOrder(1);
        ASSERT_TRUE(clerk.seek(rt::Value("TOT")));
        EXPECT_EQ(clerk.recNo(), 17u);
        ASSERT_TRUE(clerk.seek(rt::Value("GESICHERT")));
        EXPECT_EQ(clerk.recNo(), written);
        clerk.close();
        EXPECT_EQ(dbf::validateTable(path_, indexes()), std::vector<std::string>{});
        EXPECT_TRUE(handler_.seen.empty());
        if (::testing::Test::HasFailure()) return;
    }
}

// The repair after that death is killed at every write into the name index as it rebuilds it,
// again and again until one repair ends: after each kill the index file names a whole tree of
// every record, and a server that had the table open all along walks and seeks each order
// without an error. The repair that ends leaves every index valid.
TEST_F(RepairKill, ARepairKilledInItsRebuildLeavesAWholeIndex) {
    dbf::DbServer survivor;
    ASSERT_TRUE(openWithIndexes(survivor));
    ASSERT_TRUE(writerDiesHoldingTheNameIndexLock());
    int kills = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KillAtIndexWrite fs("name.ntx", at);
            dbf::DbServer repairing(&fs);
            ::_exit(repairing.open(path_) ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0) break;
        ASSERT_EQ(WEXITSTATUS(status), 9);
        ++kills;

        // The file by itself: a header naming a tree that holds every record once.
        {
            auto file = dbf::realFileSystem().open(index(0), dbf::OpenMode::ReadOnly);
            std::unique_ptr<dbf::NtxIndex> ntx;
            ASSERT_NO_THROW(ntx = dbf::NtxIndex::open(std::move(file)));
            int entries = 0;
            ASSERT_NO_THROW(for (bool on = ntx->goTop(); on; on = ntx->next())++ entries);
            EXPECT_EQ(entries, kRepairKillRows);
        }
        for (int order = 1; order <= 2; ++order) {
            survivor.setOrder(order);
            int walked = 0;
            for (survivor.goTop(); !survivor.eof(); survivor.skip(1)) ++walked;
            EXPECT_EQ(walked, kRepairKillRows);
        }
        survivor.setOrder(2);
        EXPECT_TRUE(survivor.seek(rt::Value(1500.0)));
        EXPECT_TRUE(handler_.seen.empty());
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(kills, 2);
    EXPECT_EQ(dbf::validateTable(path_, indexes()), std::vector<std::string>{});
    survivor.setOrder(1);
    ASSERT_TRUE(survivor.seek(rt::Value("TOT")));
    EXPECT_EQ(survivor.recNo(), 17u);
    EXPECT_TRUE(handler_.seen.empty());
}

}  // namespace
