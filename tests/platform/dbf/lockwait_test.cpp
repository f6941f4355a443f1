// Waiting for a table's lock that another process holds: the waiter gets the lock once the
// holder lets it go, and gives up when its wait runs out while the holder keeps it.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/lockwait.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using servertest::TempDir;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A child process that holds the file lock of the table from when it says so on `ready` until
// it is told on `release`.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            dbf::DbServer table;
            const char state = table.open(path) && table.flock() ? 'L' : 'F';
            if (::write(ready[1], &state, 1) != 1) ::_exit(2);
            char go = 0;
            if (::read(release[0], &go, 1) != 1) ::_exit(3);
            table.unlock();
            table.close();
            ::_exit(state == 'L' ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char state = 0;
        locked_ = ::read(ready[0], &state, 1) == 1 && state == 'L';
        ::close(ready[0]);
    }
    ~LockHolder() { finish(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool locked() const { return pid_ > 0 && locked_; }
    void release() {
        if (release_ < 0) return;
        const char go = 'G';
        (void)!::write(release_, &go, 1);
        ::close(release_);
        release_ = -1;
    }
    // Releases the lock and answers whether the child ended as it should.
    bool finish() {
        release();
        if (pid_ <= 0) return false;
        int status = 0;
        const bool ended = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

class LockWait : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dbf::DbServer::create(path_, {{"NR", 'N', 6, 0}}));
        ASSERT_TRUE(table_.open(path_));
    }
    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
    std::string path_ = dir_.file("numbers.dbf");
    dbf::DbServer table_;
};

TEST_F(LockWait, GetsTheLockWhenTheOtherProcessLetsItGo) {
    LockHolder holder(path_);
    ASSERT_TRUE(holder.locked());
    std::thread releaser([&] {
        std::this_thread::sleep_for(milliseconds(300));
        holder.release();
    });
    const auto start = Clock::now();
    const bool got = dbf::flockWithin(table_, milliseconds(5000));
    const auto waited = Clock::now() - start;
    releaser.join();
    EXPECT_TRUE(got);
    EXPECT_TRUE(table_.isLocked());
    EXPECT_GE(waited, milliseconds(250));
    EXPECT_LT(waited, milliseconds(4000));
    table_.unlock();
    EXPECT_TRUE(holder.finish());
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(LockWait, GivesUpAtTheDeadlineWhileTheOtherProcessHoldsIt) {
    LockHolder holder(path_);
    ASSERT_TRUE(holder.locked());
    const auto start = Clock::now();
    EXPECT_FALSE(dbf::flockWithin(table_, milliseconds(300)));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, milliseconds(300));
    EXPECT_LT(waited, milliseconds(2000));
    EXPECT_FALSE(table_.isLocked());
    EXPECT_TRUE(holder.finish());
    // Free again, the lock is had at once.
    EXPECT_TRUE(dbf::flockWithin(table_, milliseconds(0)));
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(LockWait, ATableThatCannotBeLockedIsNotWaitedFor) {
    dbf::DbServer closed;
    dbf::DbServer readOnly;
    ASSERT_TRUE(readOnly.open(path_, true, true));
    for (dbf::DbServer* table : {&closed, &readOnly}) {
        const auto start = Clock::now();
        EXPECT_FALSE(dbf::flockWithin(*table, milliseconds(2000)));
        EXPECT_LT(Clock::now() - start, milliseconds(500));
    }
}

}  // namespace
