// The machinery computations and the position rows of VTMV.dbf: the 3/71 sum and the annual
// premium from the worked examples, the proposed position number after deletions, and
// identifiers that stay unique and are found together with their contract.

#include "main/lines/machinery.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/dbf/dbserver.h"
#include "tests/support/scratchfolder.h"

namespace {

TEST(Machinery, Sum371AndPremium) {
    struct Case {
        double listPrice, factor, sum371;
    };
    // The sum is the list price divided by the factor, rounded to cents: 10000 / 2.5 = 4000, 1000
    // / 3 = 333.33, and 0.01 / 3 falls to 0. A factor of zero or below leaves the list price as it
    // is.
    for (const Case& c : {Case{10000, 2.5, 4000}, Case{1000, 3, 333.33}, Case{1000, 0, 1000},
                          Case{1000, -1, 1000}, Case{0.01, 3, 0}}) {
        EXPECT_DOUBLE_EQ(lines::machineSum371(c.listPrice, c.factor), c.sum371)
            << c.listPrice << " / " << c.factor;
    }
    struct Premium {
        double sum371, rate, factor, premium;
    };
    // The rate counts per thousand: 4000 * 1.5 / 1000 * 1.2 = 7.2, and 333.33 * 2.25 / 1000 =
    // 0.74999 becomes 0.75. Unlike in the sum, a factor of 0 is multiplied in and gives 0.
    for (const Premium& p :
         {Premium{4000, 1.5, 1.2, 7.2}, Premium{4000, 1.5, 0, 0}, Premium{333.33, 2.25, 1, 0.75}}) {
        EXPECT_DOUBLE_EQ(lines::machinePremium(p.sum371, p.rate, p.factor), p.premium)
            << p.sum371 << " " << p.rate << " " << p.factor;
    }
}

class MachineRows : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.withSlash();
        ASSERT_TRUE(dbf::DbServer::create(
            folder_ + "VTMV.dbf",
            {{"V_NR", 'N', 6, 0}, {"MSATZ", 'N', 7, 0}, {"MPOSIT", 'N', 5, 0}}));
        ASSERT_TRUE(table_.open(folder_ + "VTMV.dbf"));
        ASSERT_TRUE(table_.createIndex(folder_ + "VTMV.ntx", "MSatz"));
        ASSERT_TRUE(table_.createIndex(folder_ + "VTMV2.ntx", "V_NR"));
    }
    void TearDown() override { table_.close(); }
    void add(double contract, double id, double position) {
        ASSERT_TRUE(table_.append());
        table_.fieldPut("V_NR", rt::Value(contract));
        table_.fieldPut("MSATZ", rt::Value(id));
        table_.fieldPut("MPOSIT", rt::Value(position));
        ASSERT_TRUE(table_.commit());
    }
    void remove(double contract, double id) {
        // findMachine() also moves the table to the row it finds, and deleteRecord() acts on that
        // current row. Without the assertion a failed search could delete some other row.
        ASSERT_TRUE(lines::findMachine(table_, contract, id));
        ASSERT_TRUE(table_.deleteRecord());
        ASSERT_TRUE(table_.commit());
    }
    testsupport::ScratchFolder scratch_{"machines"};
    std::string folder_;
    dbf::DbServer table_;
};

TEST_F(MachineRows, ProposesTheNextPositionAfterTheLastAppended) {
    EXPECT_EQ(lines::proposeMachinePosition(table_, 7), 1);
    add(7, 1, 1);
    add(7, 2, 2);
    add(7, 3, 3);
    // This row is the last in the table but belongs to contract 8; if it counted for contract 7,
    // the proposal would be 2 instead of 4.
    add(8, 4, 1);
    EXPECT_EQ(lines::proposeMachinePosition(table_, 7), 4);
    remove(7, 2);
    EXPECT_EQ(lines::proposeMachinePosition(table_, 7), 4) << "a freed middle number stays free";
    // With positions 2 and 3 gone only 1 is left, so the proposal falls back to 2.
    remove(7, 3);
    EXPECT_EQ(lines::proposeMachinePosition(table_, 7), 2) << "the last number is given again";
}

// An identifier that two rows carry (from an older program) is found with its contract; new
// identifiers continue above the highest.
TEST_F(MachineRows, IdentifiersAreUniqueAndFoundWithTheirContract) {
    EXPECT_EQ(lines::nextMachineId(table_), 1);
    add(7, 5, 1);
    add(8, 5, 1);
    // The highest identifier, 5, is not in the last row, so 6 below shows that the whole table
    // counts; going on from the last row would give 3.
    add(8, 2, 2);
    EXPECT_EQ(lines::nextMachineId(table_), 6);
    // Both contracts are asked for in turn because a search by identifier alone would stop at the
    // same row twice.
    ASSERT_TRUE(lines::findMachine(table_, 8, 5));
    EXPECT_EQ(table_.fieldGet("V_NR").asNumber(), 8);
    ASSERT_TRUE(lines::findMachine(table_, 7, 5));
    EXPECT_EQ(table_.fieldGet("V_NR").asNumber(), 7);
    // Identifier 2 exists, but under contract 8, and contract 9 has no rows: both parts of the key
    // must match.
    EXPECT_FALSE(lines::findMachine(table_, 7, 2));
    EXPECT_FALSE(lines::findMachine(table_, 9, 5));
}

}  // namespace
