// The accessory rows of motor contracts over a real VKFZSZB.dbf with both its indexes: listing
// and totals, the row to change, deleting by kind, the currency switch.

#include "main/lines/motoraccessories.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/value.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

class MotorAccessoriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.withSlash();
        schema::BuildContext ctx;
        ctx.programFolder = folder_;
        schema::VKFZSZB(ctx, "Voll");
        ASSERT_TRUE(table_.open(folder_ + "VKFZSZB.dbf"));
        ASSERT_TRUE(table_.setIndex(folder_ + "VKFZSZB.ntx"));
        ASSERT_TRUE(table_.setIndex(folder_ + "VKFZSZB2.ntx"));
        table_.setOrder(1);
        // Contract 7: a radio, a "Radio mit CD", rims and a second radio; contract 8 a radio
        // of its own, filed between them.
        add(7, "Radio", 400);
        add(8, "Radio", 111.11);
        add(7, "Radio mit CD", 900.5);
        add(7, "Alufelgen", 1200);
        add(7, "Radio  ", 250.25);
        ASSERT_TRUE(table_.commit());
    }
    void TearDown() override { table_.close(); }
    void add(double contract, const char* kind, double value) {
        ASSERT_TRUE(table_.append());
        table_.fieldPut("V_NR", rt::Value(contract));
        table_.fieldPut("SZBART", rt::Value(kind));
        table_.fieldPut("SZBWERT", rt::Value(value));
    }
    std::vector<std::string> kinds(double contract) {
        std::vector<std::string> out;
        for (const auto& a : lines::accessoriesOf(table_, contract)) out.push_back(a.kind);
        return out;
    }

    testsupport::ScratchFolder scratch_{"szb"};
    std::string folder_;
    dbf::DbServer table_;
};

TEST_F(MotorAccessoriesTest, ListsTheContractsRowsInTheOrderAddedWithTheirTotal) {
    const auto list = lines::accessoriesOf(table_, 7);
    EXPECT_EQ(kinds(7), (std::vector<std::string>{"Radio", "Radio mit CD", "Alufelgen", "Radio"}));
    EXPECT_DOUBLE_EQ(lines::accessoryTotal(list).value_or(-1), 2750.75);
    EXPECT_EQ(list[1].record, 3u);
    // A value another program left as no number gives no total, never one without it.
    auto unread = list;
    unread[2].readable = false;
    EXPECT_FALSE(lines::accessoryTotal(unread).has_value());
    EXPECT_TRUE(lines::accessoriesOf(table_, 9).empty());
    EXPECT_EQ(lines::accessoryTotal({}), 0.0);
    EXPECT_EQ(table_.order(), 1);
}

TEST_F(MotorAccessoriesTest, TheRowToChangeIsTheListedOneWhileItStillFits) {
    struct Case {
        const char* kind;
        std::uint32_t listed;
        std::uint32_t expected;
    } cases[] = {
        {"Radio", 1, 1},         // the first radio line opens its own row
        {"Radio", 5, 5},         // the second its own
        {"Radio", 0, 5},         // no listed row: the last radio of the contract
        {"Radio", 2, 5},         // a row of another contract is never opened
        {"Radio", 3, 5},         // nor a row of another kind
        {"Radio mit CD", 0, 3},  // a longer kind is a kind of its own
        {"Navi", 0, 0},          // gone: record 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines::accessoryRecord(table_, 7, c.kind, c.listed), c.expected)
            << c.kind << " " << c.listed;
    EXPECT_EQ(lines::accessoryRecord(table_, 8, "Radio"), 2u);
}

TEST_F(MotorAccessoriesTest, DeletingAKindRemovesOnlyThatKindOfThatContract) {
    EXPECT_EQ(lines::deleteAccessories(table_, 7, "Radio"), 2);
    EXPECT_EQ(kinds(7), (std::vector<std::string>{"Radio mit CD", "Alufelgen"}));
    EXPECT_EQ(kinds(8), (std::vector<std::string>{"Radio"}));
    EXPECT_EQ(lines::deleteAccessories(table_, 7, "Radio"), 0);
}

TEST_F(MotorAccessoriesTest, TheCurrencySwitchConvertsEveryRowOfTheContractOnceAndStoresIt) {
    EXPECT_DOUBLE_EQ(lines::convertAccessories(table_, 7, true).value_or(-1),
                     204.52 + 460.42 + 613.55 + 127.95);
    table_.close();
    // Read through a server of its own: the rows were written.
    dbf::DbServer check;
    ASSERT_TRUE(check.open(folder_ + "VKFZSZB.dbf"));
    std::vector<double> values;
    for (check.goTop(); !check.eof(); check.skip(1))
        values.push_back(check.fieldGet("SZBWERT").asNumber());
    EXPECT_EQ(values, (std::vector<double>{204.52, 111.11, 460.42, 613.55, 127.95}));
    check.close();
    ASSERT_TRUE(table_.open(folder_ + "VKFZSZB.dbf"));
    ASSERT_TRUE(table_.setIndex(folder_ + "VKFZSZB.ntx"));
    ASSERT_TRUE(table_.setIndex(folder_ + "VKFZSZB2.ntx"));
    table_.setOrder(1);
    EXPECT_DOUBLE_EQ(lines::convertAccessories(table_, 7, false).value_or(-1),
                     400.01 + 900.50 + 1200.00 + 250.25);
}

}  // namespace
