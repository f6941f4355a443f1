// Waiting for a table's lock that another process holds: the waiter gets the lock once the
// holder lets it go, and gives up when its wait runs out while the holder keeps it.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/lockwait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using servertest::TempDir;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A child process that holds the file lock of the table until it is told to let go.
class LockHolder {
public:
    explicit LockHolder(const std::string& path)
        : child_([this, path] { return table_.open(path) && table_.flock(); },
                 [this] {
                     table_.unlock();
                     table_.close();
                 }) {}
    bool locked() const { return child_.held(); }
    void release() { child_.letGoAfter(); }
    // Releases the lock and answers whether the child ended as it should.
    bool finish() { return child_.finish(); }

private:
    dbf::DbServer table_;  // opened in the child only
    servertest::HeldInChild child_;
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
