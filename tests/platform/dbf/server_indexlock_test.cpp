// The table's index lock: one lock in the table file guards every index of the table for a whole
// change. Every index page of a record write goes out while another program finds the lock
// taken; a locked update makes three lock calls (record, indexes, one release of both); a writer
// killed in the middle of a change leaves nothing locked and its indexes are repaired.

#include "forwardingfile.h"
#include "server_testutil.h"

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablecheck.h"
#include "platform/runtime/error.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

bool isIndexPath(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".ntx") == 0;
}

// Calls a hook before every write into an index file and counts every lock call.
class LockWatchFileSystem : public dbftest::ForwardingFileSystem {
public:
    std::function<void()> beforeIndexWrite;
    int lockCalls = 0;

private:
    class Watched : public dbftest::ForwardingFile {
    public:
        Watched(std::unique_ptr<dbf::File> inner, LockWatchFileSystem& owner)
            : ForwardingFile(std::move(inner)), owner_(owner) {}
        void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
            if (isIndexPath(path()) && owner_.beforeIndexWrite) owner_.beforeIndexWrite();
            ForwardingFile::writeAt(offset, data, n);
        }
        bool tryLock(std::uint64_t offset, std::uint64_t length, bool exclusive) override {
            ++owner_.lockCalls;
            return ForwardingFile::tryLock(offset, length, exclusive);
        }
        void unlock(std::uint64_t offset, std::uint64_t length) override {
            ++owner_.lockCalls;
            ForwardingFile::unlock(offset, length);
        }

    private:
        LockWatchFileSystem& owner_;
    };

    std::unique_ptr<dbf::File> wrap(std::unique_ptr<dbf::File> file) override {
        return std::make_unique<Watched>(std::move(file), *this);
    }
};

const char* const kIndexLockFiles[] = {"name.ntx", "num.ntx", "datum.ntx"};
const char* const kIndexLockKeys[] = {"NAME", "NUMMER", "DTOS(DATUM)"};

class IndexLock : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::pair<std::string, double>> rows;
        for (int i = 1; i <= 300; ++i) rows.emplace_back("N" + std::to_string(i * 7 % 300), i);
        path_ = servertest::smallTable(dir_, "t.dbf", rows);
        dbf::DbServer build;
        ASSERT_TRUE(build.open(path_));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(build.createIndex(index(i), kIndexLockKeys[i]));
    }
    std::string index(int i) const { return dir_.file(kIndexLockFiles[i]); }
    std::vector<std::string> indexes() const { return {index(0), index(1), index(2)}; }
    bool openWithIndexes(dbf::DbServer& s) const {
        if (!s.open(path_)) return false;
        for (int i = 0; i < 3; ++i) {
            if (!s.setIndex(index(i))) return false;
        }
        return true;
    }

    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
    std::string path_;
};

// Another program probes the lock through a file description of its own at every index page
// the writer puts out: it must find the lock taken, from the first page to the last, in both
// indexes whose key changed, with the record lock released by unlock() or by the write itself.
TEST_F(IndexLock, EveryIndexPageOfAChangeGoesOutUnderTheTablesIndexLock) {
    LockWatchFileSystem fs;
    auto probe = dbf::realFileSystem().open(path_, dbf::OpenMode::ReadWrite);
    int pages = 0;
    int unguarded = 0;
    fs.beforeIndexWrite = [&] {
        ++pages;
        if (probe->tryLock(dbf::layout::kIndexLockOffset, 1, false)) {
            ++unguarded;
            probe->unlock(dbf::layout::kIndexLockOffset, 1);
        }
    };
    dbf::DbServer s(&fs);
    ASSERT_TRUE(openWithIndexes(s));
    // The first change claims the server's slot of the change marker; count from the second.
    s.goTo(1);
    s.fieldPut("NOTIZ", rt::Value("erste"));
    ASSERT_TRUE(s.commit());
    for (bool explicitLock : {true, false}) {
        SCOPED_TRACE(explicitLock ? "rlock and unlock" : "the write's own lock");
        for (int i = 1; i <= 20; ++i) {
            s.goTo(static_cast<std::uint32_t>(i * 13));
            if (explicitLock) {
                ASSERT_TRUE(s.rlock());
            }
            fs.lockCalls = 0;
            s.fieldPut("NAME", rt::Value("X" + std::to_string(i) + (explicitLock ? "a" : "b")));
            s.fieldPut("NUMMER", rt::Value(1000.0 + i));
            if (explicitLock) {
                ASSERT_TRUE(s.unlock());
                // The index lock, and one release of it with the record lock.
                EXPECT_EQ(fs.lockCalls, 2);
            } else {
                ASSERT_TRUE(s.commit());
                // The record lock, the index lock, one release of both.
                EXPECT_EQ(fs.lockCalls, 3);
            }
        }
    }
    EXPECT_GE(pages, 80);
    EXPECT_EQ(unguarded, 0);
    // Nothing stays locked: another program takes the lock and the record at once.
    EXPECT_TRUE(probe->tryLock(dbf::layout::kIndexLockOffset, 1, true));
    probe->unlock(dbf::layout::kIndexLockOffset, 1);
    EXPECT_TRUE(probe->tryLock(dbf::layout::kLockBase + 13, 1, true));
    s.close();
    EXPECT_EQ(dbf::validateTable(path_, indexes()), std::vector<std::string>{});
    EXPECT_TRUE(handler_.seen.empty());
}

// A write that changes no key takes no index lock, so another program changing the indexes
// for long keeps it waiting only when a key changes; then the handler hears of the table.
TEST_F(IndexLock, OnlyAWriteThatChangesAKeyWaitsForAnotherProgramsIndexChange) {
    dbf::DbServer s;
    ASSERT_TRUE(openWithIndexes(s));
    auto other = dbf::realFileSystem().open(path_, dbf::OpenMode::ReadWrite);
    ASSERT_TRUE(other->tryLock(dbf::layout::kIndexLockOffset, 1, true));
    s.goTo(5);
    s.fieldPut("NOTIZ", rt::Value("ohne Schluessel"));
    EXPECT_TRUE(s.commit());
    EXPECT_TRUE(handler_.seen.empty());
    s.fieldPut("NAME", rt::Value("NEU"));
    EXPECT_FALSE(s.commit());
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenLock);
    EXPECT_EQ(handler_.seen[0].fileName, path_);
    other->unlock(dbf::layout::kIndexLockOffset, 1);
    EXPECT_TRUE(s.commit());
    s.close();
    EXPECT_EQ(dbf::validateTable(path_, indexes()), std::vector<std::string>{});
}

// A writer process dies as the first index page of a change is about to go out, holding the
// record and index locks: the locks go with it, the next open repairs the indexes, and another
// process's writes go through.
TEST_F(IndexLock, AWriterKilledInTheMiddleOfAChangeLeavesNothingLockedAndIsRepaired) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LockWatchFileSystem fs;
        dbf::DbServer s(&fs);
        if (!openWithIndexes(s)) _exit(2);
        for (int i = 1; i <= 10; ++i) {
            s.goTo(static_cast<std::uint32_t>(i * 17));
            if (!s.rlock()) _exit(3);
            if (i == 10) fs.beforeIndexWrite = [] { ::kill(::getpid(), SIGKILL); };
            s.fieldPut("NAME", rt::Value("TOT" + std::to_string(i)));
            s.fieldPut("NUMMER", rt::Value(5000.0 + i));
            s.unlock();
        }
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    // The record is written, the first index half changed: damage until the repair.
    EXPECT_FALSE(dbf::validateTable(path_, indexes()).empty());
    auto probe = dbf::realFileSystem().open(path_, dbf::OpenMode::ReadWrite);
    EXPECT_TRUE(probe->tryLock(dbf::layout::kIndexLockOffset, 1, true));
    probe.reset();
    dbf::DbServer s;
    ASSERT_TRUE(openWithIndexes(s));
    EXPECT_EQ(dbf::validateTable(path_, indexes()), std::vector<std::string>{});
    ASSERT_TRUE(s.seek(rt::Value("TOT10")));
    EXPECT_EQ(s.recNo(), 170u);
    ASSERT_TRUE(s.rlock());
    s.fieldPut("NAME", rt::Value("LEBT"));
    ASSERT_TRUE(s.unlock());
    s.close();
    EXPECT_EQ(dbf::validateTable(path_, indexes()), std::vector<std::string>{});
    EXPECT_TRUE(handler_.seen.empty());
}

}  // namespace
