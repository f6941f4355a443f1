// Contract numbers from the counter in SteuerB.dbf: successive draws, the field's limit, a lock
// held by another workstation, and two processes drawing at once.

#include "main/contracts/contractnumber.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "main/schema/buildcontext.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/error.h"

namespace {

namespace fs = std::filesystem;
using contracts::ContractNumberOutcome;

TEST(ContractNumberWidth, LargestNumberFollowsWidthAndDecimals) {
    EXPECT_EQ(contracts::largestNumberOfWidth(6, 0), 999999);
    EXPECT_EQ(contracts::largestNumberOfWidth(1, 0), 9);
    EXPECT_EQ(contracts::largestNumberOfWidth(9, 2), 999999);
    EXPECT_EQ(contracts::largestNumberOfWidth(2, 1), 0);
}

class ContractNumberTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders_.program =
            (fs::path(::testing::TempDir()) /
             ("ctrnumber_" + std::to_string(getpid()) + "_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                .string() +
            "/";
        fs::remove_all(folders_.program);
        fs::create_directories(folders_.program);
        schema::BuildContext ctx;
        ctx.programFolder = folders_.program;
        schema::STEUERBDBF(ctx, "Voll");
    }
    void TearDown() override {
        rt::setErrorHandler(previous_);
        fs::remove_all(folders_.program);
    }
    void setCounter(double value) {
        dbf::DbServer counter;
        ASSERT_TRUE(counter.open(folders_.inProgram("SteuerB.dbf")));
        ASSERT_TRUE(counter.fieldPut("V_NR", rt::Value(value)));
        ASSERT_TRUE(counter.commit());
    }
    double counter() {
        dbf::DbServer table;
        EXPECT_TRUE(table.open(folders_.inProgram("SteuerB.dbf")));
        return table.fieldGet("V_NR").asNumber();
    }
    fw::TableFolders folders_;
    rt::ErrorHandler previous_ = rt::setErrorHandler({});
};

TEST_F(ContractNumberTest, SuccessiveDrawsCountOnFromTheStoredNumber) {
    setCounter(4711);
    const auto first = contracts::drawContractNumber(folders_);
    const auto second = contracts::drawContractNumber(folders_);
    EXPECT_EQ(first.outcome, ContractNumberOutcome::Drawn);
    EXPECT_EQ(first.number, 4712);
    EXPECT_EQ(second.number, 4713);
    EXPECT_EQ(counter(), 4713);
}

TEST_F(ContractNumberTest, TheLastNumberOfTheFieldIsGivenThenRefused) {
    setCounter(999998);
    EXPECT_EQ(contracts::drawContractNumber(folders_).number, 999999);
    EXPECT_EQ(contracts::drawContractNumber(folders_).outcome, ContractNumberOutcome::Exhausted);
    EXPECT_EQ(counter(), 999999);
}

TEST_F(ContractNumberTest, WithoutCounterTableNothingIsDrawn) {
    fs::remove(folders_.inProgram("SteuerB.dbf"));
    EXPECT_EQ(contracts::drawContractNumber(folders_).outcome, ContractNumberOutcome::Unavailable);
}

TEST_F(ContractNumberTest, ALockHeldElsewhereIsWaitedForThroughTheHandler) {
    dbf::DbServer other;
    ASSERT_TRUE(other.open(folders_.inProgram("SteuerB.dbf")));
    ASSERT_TRUE(other.rlock(1));
    // The other workstation writes its own number while it holds the lock.
    ASSERT_TRUE(other.fieldPut("V_NR", rt::Value(20.0)));
    ASSERT_TRUE(other.commit());
    int asked = 0;
    rt::setErrorHandler([&](rt::ErrorObject& e) {
        ++asked;
        EXPECT_EQ(e.genCode, rt::kGenLock);
        other.unlock();
        return rt::ErrorAnswer::retry();
    });
    const auto drawn = contracts::drawContractNumber(folders_);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(drawn.number, 21) << "the number must be read again under the lock";

    // Given up: nothing is drawn.
    ASSERT_TRUE(other.rlock(1));
    rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
    EXPECT_EQ(contracts::drawContractNumber(folders_).outcome, ContractNumberOutcome::Unavailable);
    other.close();
    EXPECT_EQ(counter(), 21);
}

TEST_F(ContractNumberTest, TwoProcessesDrawingAtOnceNeverShareANumber) {
    constexpr int kEach = 40;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            rt::setErrorHandler([](rt::ErrorObject& e) {
                // The workstation's user answers a long wait for the other's draw with Retry.
                if (!e.canRetry || e.tries > 500) return rt::ErrorAnswer::abort();
                usleep(5000);
                return rt::ErrorAnswer::retry();
            });
            std::ofstream out(folders_.inProgram("drawn" + std::to_string(c) + ".txt"));
            try {
                for (int i = 0; i < kEach; ++i) {
                    const auto drawn = contracts::drawContractNumber(folders_);
                    if (drawn.outcome != ContractNumberOutcome::Drawn) _exit(1);
                    out << drawn.number << '\n';
                }
            } catch (...) {
                _exit(3);
            }
            out.close();
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<double> seen;
    for (int c = 0; c < 2; ++c) {
        std::ifstream in(folders_.inProgram("drawn" + std::to_string(c) + ".txt"));
        for (double n; in >> n;) EXPECT_TRUE(seen.insert(n).second) << "drawn twice: " << n;
    }
    EXPECT_EQ(seen.size(), std::size_t(2 * kEach));
    EXPECT_EQ(counter(), 2 * kEach);
}

}  // namespace
