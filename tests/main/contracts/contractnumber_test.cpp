// Contract numbers from the counter in SteuerB.dbf when two processes draw at once, and without
// a counter (successive draws, the field's limit and a busy counter: contractcascade_test).

#include "main/contracts/contractnumber.h"

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "framework/tablefolders.h"
#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/error.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

// Draws contract numbers from a real SteuerB.dbf that schema::STEUERBDBF makes afresh for each
// test, and checks them against the V_NR field read back by counter(). The last test forks two
// processes over the same file, since the draw has to hold between programs. An empty error
// handler is in place during a test, and TearDown puts the former one back.
class ContractNumberTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders_.program = scratch_.withSlash();
        schema::BuildContext ctx;
        ctx.programFolder = folders_.program;
        schema::STEUERBDBF(ctx, "Voll");
    }
    void TearDown() override { rt::setErrorHandler(previous_); }
    // Opens a server of its own on each call, so the value comes from the file and not from an
    // earlier read.
    double counter() {
        dbf::DbServer table;
        EXPECT_TRUE(table.open(folders_.inProgram("SteuerB.dbf")));
        return table.fieldGet("V_NR").asNumber();
    }
    testsupport::ScratchFolder scratch_{"ctrnumber"};
    fw::TableFolders folders_;
    // setErrorHandler returns the handler it replaces, so this initializer both installs the empty
    // one and keeps the old one.
    rt::ErrorHandler previous_ = rt::setErrorHandler({});
};

TEST_F(ContractNumberTest, WithoutCounterTableNothingIsDrawn) {
    fs::remove(folders_.inProgram("SteuerB.dbf"));
    const auto none = contracts::takeContractNumber(folders_.program);
    EXPECT_EQ(none.status, contracts::ContractNumber::Status::NoCounter);
    EXPECT_NE(contracts::contractNumberMessage(none).find("SteuerB.dbf"), std::string::npos);
}

// The program folder comes from settings and start-up with or without its closing separator;
// the counter must be found either way, never taken for missing.
TEST_F(ContractNumberTest, FindsTheCounterWithAndWithoutTheClosingSeparator) {
    const std::string folders[] = {scratch_.withSlash(), scratch_.string(),
                                   scratch_.string() + "//"};
    // The counter holds the last number drawn, so the next draw gives this value plus one.
    int expected = int(counter());
    for (const std::string& folder : folders) {
        const auto drawn = contracts::takeContractNumber(folder);
        EXPECT_TRUE(drawn.taken()) << folder;
        EXPECT_EQ(drawn.number, ++expected) << folder;
    }
    EXPECT_EQ(counter(), expected);
}

TEST_F(ContractNumberTest, TwoProcessesDrawingAtOnceNeverShareANumber) {
    constexpr int kEach = 40;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        // The child leaves through _exit on each path. A plain return would run the rest of the
        // test and the fixture's cleanup a second time, taking the scratch folder from the others.
        if (children[c] == 0) {
            std::ofstream out(folders_.inProgram("drawn" + std::to_string(c) + ".txt"));
            try {
                for (int i = 0; i < kEach; ++i) {
                    const auto drawn = contracts::takeContractNumber(folders_.program);
                    if (!drawn.taken()) _exit(1);
                    out << drawn.number << '\n';
                }
            } catch (...) {
                _exit(3);
            }
            // _exit does not flush streams, so without this close the last numbers could be lost.
            out.close();
            _exit(0);
        }
    }
    // Both children must have ended before their files are read.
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
    // 80 different numbers and a counter of 80 together show that no draw was lost or skipped.
    EXPECT_EQ(counter(), 2 * kEach);
}

}  // namespace
