// Record, file and append locks between two open tables of one process, and against a second
// process, as two windows and two workstations meet on one table.

#include "platform/dbf/dbffile.h"
#include "store_testutil.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace dbf {
namespace {

using storetest::TempDir;

class LocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.file("Sperre.dbf");
        a_ = DbfFile::create(realFileSystem(), path_, {{"Name", 'C', 4, 0}});
        for (int i = 0; i < 10; ++i) a_->append(reinterpret_cast<const std::uint8_t*>(" abcd"));
        b_ = DbfFile::open(realFileSystem(), path_);
    }

    // Runs probe in a child process on its own open of the table; returns its answer.
    bool inOtherProcess(const std::function<bool(DbfFile&)>& probe) {
        pid_t pid = ::fork();
        if (pid < 0) {
            ADD_FAILURE() << "fork failed";
            return false;
        }
        if (pid == 0) {
            int code = 2;
            try {
                auto table = DbfFile::open(realFileSystem(), path_);
                code = probe(*table) ? 1 : 0;
            } catch (...) {
            }
            ::_exit(code);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 2) << "the child failed";
        return WEXITSTATUS(status) == 1;
    }

    TempDir dir_;
    std::string path_;
    std::unique_ptr<DbfFile> a_;
    std::unique_ptr<DbfFile> b_;
};

TEST_F(LocksTest, RecordLocksOfTwoTablesInOneProcessExcludeEachOther) {
    ASSERT_TRUE(a_->locks().lockRecord(5));
    EXPECT_TRUE(a_->locks().lockRecord(5));  // held already
    EXPECT_FALSE(b_->locks().lockRecord(5));
    EXPECT_TRUE(b_->locks().lockRecord(6));
    EXPECT_FALSE(a_->locks().lockRecord(6));
    a_->locks().unlockRecord(5);
    EXPECT_TRUE(b_->locks().lockRecord(5));
    EXPECT_EQ(b_->locks().records(), (std::vector<std::uint32_t>{5, 6}));
    b_->locks().unlockAll();
    EXPECT_TRUE(a_->locks().lockRecord(6));
    EXPECT_THROW(a_->locks().lockRecord(0), std::out_of_range);
}

TEST_F(LocksTest, FileLockConflictsWithRecordAndAppendLocks) {
    ASSERT_TRUE(a_->locks().lockRecord(3));
    EXPECT_FALSE(b_->locks().lockFile());
    a_->locks().unlockRecord(3);
    ASSERT_TRUE(b_->locks().lockFile());
    EXPECT_FALSE(a_->locks().lockRecord(9));
    EXPECT_FALSE(a_->locks().lockFile());
    // An append needs the append lock, which the file lock covers: nothing is written.
    EXPECT_EQ(a_->append(reinterpret_cast<const std::uint8_t*>(" wxyz")), std::nullopt);
    EXPECT_EQ(a_->refreshCount(), 10u);
    // The holder of the file lock appends and writes freely.
    EXPECT_EQ(b_->append(reinterpret_cast<const std::uint8_t*>(" wxyz")), 11u);
    b_->locks().unlockFile();
    EXPECT_TRUE(a_->locks().lockRecord(9));
}

TEST_F(LocksTest, ReleasingTheFileLockKeepsTheRecordLocksHeldWithIt) {
    ASSERT_TRUE(a_->locks().lockRecord(7));
    ASSERT_TRUE(a_->locks().lockFile());
    ASSERT_TRUE(a_->locks().lockRecord(8));  // inside the file lock: no call of its own
    a_->locks().unlockRecord(7);             // likewise
    a_->locks().unlockFile();
    EXPECT_EQ(a_->locks().records(), (std::vector<std::uint32_t>{8}));
    EXPECT_TRUE(b_->locks().lockRecord(7));
    EXPECT_FALSE(b_->locks().lockRecord(8));
    EXPECT_TRUE(b_->locks().lockRecord(9));
}

TEST_F(LocksTest, AppendWaitsForNobodyWhenTheAppendLockIsHeldElsewhere) {
    ASSERT_TRUE(b_->locks().lockAppend());
    auto before = storetest::readBytes(path_);
    EXPECT_EQ(a_->append(reinterpret_cast<const std::uint8_t*>(" wxyz")), std::nullopt);
    EXPECT_EQ(storetest::readBytes(path_), before);
    // Record locks are another range: the append lock does not stand in their way.
    EXPECT_TRUE(a_->locks().lockRecord(1));
    b_->locks().unlockAppend();
    EXPECT_EQ(a_->append(reinterpret_cast<const std::uint8_t*>(" wxyz")), 11u);
}

TEST_F(LocksTest, ClosingATableReleasesItsLocks) {
    ASSERT_TRUE(b_->locks().lockRecord(2));
    ASSERT_TRUE(b_->locks().lockAppend());
    b_.reset();
    EXPECT_TRUE(a_->locks().lockRecord(2));
    EXPECT_TRUE(a_->locks().lockFile());
}

TEST_F(LocksTest, LocksConflictWithAnotherProcess) {
    ASSERT_TRUE(a_->locks().lockRecord(4));
    EXPECT_FALSE(inOtherProcess([](DbfFile& t) { return t.locks().lockRecord(4); }));
    EXPECT_TRUE(inOtherProcess([](DbfFile& t) { return t.locks().lockRecord(5); }));
    EXPECT_FALSE(inOtherProcess([](DbfFile& t) { return t.locks().lockFile(); }));
    a_->locks().unlockAll();
    EXPECT_TRUE(inOtherProcess([](DbfFile& t) { return t.locks().lockFile(); }));
    // The other process's append lands after ours and both see each other's records.
    EXPECT_TRUE(inOtherProcess([](DbfFile& t) {
        return t.append(reinterpret_cast<const std::uint8_t*>(" pqrs")) == 11u;
    }));
    EXPECT_EQ(a_->append(reinterpret_cast<const std::uint8_t*>(" tuvw")), 12u);
    std::uint8_t record[5];
    a_->readRecord(11, record);
    EXPECT_EQ(std::string(record, record + 5), " pqrs");
}

// A change over several tables keeps the records it wrote locked: whatever the table gives back
// meanwhile (each record, all its locks, its file lock), another table cannot take them until the
// change lets go; then they go back, but for one the table still holds for itself.
TEST_F(LocksTest, KeptRecordsStayLockedUntilTheChangeLetsGo) {
    struct Case {
        const char* what;
        bool underFileLock;
        std::function<void(Locks&)> giveBack;
    };
    const Case cases[] = {
        {"each record given back", false,
         [](Locks& locks) {
             for (std::uint32_t recno : {3u, 4u, 6u, 7u}) locks.unlockRecord(recno);
         }},
        {"every lock given back", false, [](Locks& locks) { locks.unlockAll(); }},
        {"the file lock given back, then each record", true,
         [](Locks& locks) {
             locks.unlockFile();
             for (std::uint32_t recno : {3u, 4u, 6u, 7u}) locks.unlockRecord(recno);
         }},
        {"every lock given back under the file lock", true,
         [](Locks& locks) { locks.unlockAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Locks& mine = a_->locks();
        Locks& other = b_->locks();
        if (c.underFileLock) {
            ASSERT_TRUE(mine.lockFile());
        }
        for (std::uint32_t recno : {3u, 4u, 6u, 7u}) ASSERT_TRUE(mine.lockRecord(recno));
        for (std::uint32_t recno : {3u, 4u, 6u}) mine.keep(recno);
        c.giveBack(mine);
        for (std::uint32_t recno : {3u, 4u, 6u}) EXPECT_FALSE(other.lockRecord(recno)) << recno;
        EXPECT_FALSE(other.lockFile());
        EXPECT_TRUE(other.lockRecord(5));
        EXPECT_TRUE(other.lockRecord(7)) << "not kept";
        other.unlockAll();
        // Held for itself again, then the change lets go.
        ASSERT_TRUE(mine.lockRecord(4));
        mine.releaseKept();
        EXPECT_FALSE(mine.keepsAny());
        for (std::uint32_t recno : {3u, 6u}) EXPECT_TRUE(other.lockRecord(recno)) << recno;
        EXPECT_FALSE(other.lockRecord(4)) << "held for itself";
        other.unlockAll();
        mine.unlockAll();
        EXPECT_TRUE(other.lockFile());
        other.unlockAll();
    }
}

// Another table of the change (another server of it on the same table) takes and gives back the
// records the change keeps through the first without a conflict, and gives back nothing of them.
TEST_F(LocksTest, TheChangesOtherTableSharesWhatItKeeps) {
    struct Kept final : KeptElsewhere {
        const Locks* keeper = nullptr;
        bool keeps(std::uint32_t recno) const override { return keeper->keeps(recno); }
    } kept;
    kept.keeper = &a_->locks();
    auto third = DbfFile::open(realFileSystem(), path_);
    Locks& mine = a_->locks();
    Locks& fellow = third->locks();
    fellow.shareKeptWith(&kept);
    ASSERT_TRUE(mine.lockRecord(2));
    mine.keep(2);
    mine.unlockRecord(2);
    EXPECT_TRUE(fellow.lockRecord(2));
    fellow.unlockRecord(2);
    EXPECT_TRUE(fellow.lockRecord(2));
    fellow.unlockAll();
    EXPECT_FALSE(b_->locks().lockRecord(2)) << "still the change's";
    // A record the change does not keep is the fellow's own, as ever.
    ASSERT_TRUE(fellow.lockRecord(8));
    EXPECT_FALSE(b_->locks().lockRecord(8));
    fellow.unlockAll();
    EXPECT_TRUE(b_->locks().lockRecord(8));
    fellow.shareKeptWith(nullptr);
    mine.releaseKept();
    EXPECT_TRUE(b_->locks().lockRecord(2));
}

}  // namespace
}  // namespace dbf
