// The shared contract test data: what the builder promises is in the tables, read back through
// the program's indexes.

#include "tests/support/contractdata.h"

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

// Builds customer and contract tables in a scratch folder, then reads them back to check that they
// match what the builder's own functions predict. The focus customer's contracts are walked
// through an index and compared field by field with contractAt, while dependent rows are counted
// by full scans that use no index. The customer data is built first, in the same folder, and the
// same spec must go to the builder, contractsOf and contractAt, or the predictions describe other
// data.
class ContractDataTest : public ::testing::Test {
protected:
    std::string file(const char* name) const { return (folder_ / name).string(); }
    // Opens its own server on each call and sets no index, so the count does not depend on index
    // files. Each comparison adds 0 or 1.
    int countWhere(const char* table, int vnr) {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(file(table)));
        int n = 0;
        for (t.goTop(); !t.eof(); t.skip())
            n += static_cast<int>(t.fieldGet("V_Nr").asNumber()) == vnr;
        return n;
    }
    testsupport::ScratchFolder scratch_{"contractdata"};
    // Must stay declared after scratch_, because members are initialised in declaration order and
    // this one takes its path from it.
    fs::path folder_ = scratch_.path();
};

TEST_F(ContractDataTest, TablesHoldTheContractsWithWhatHangsOnThem) {
    testdata::buildCustomerData(folder_.string(), {12});
    testdata::ContractDataSpec spec;
    spec.contracts = 300;
    spec.customers = 12;
    spec.focusCustomer = 3;
    spec.focusContracts = 40;
    const auto contracts = testdata::buildContractData(folder_.string(), spec);
    ASSERT_EQ(contracts.size(), std::size_t(300));

    dbf::DbServer t;
    ASSERT_TRUE(t.open(file("Vertrag.dbf")));
    for (const char* index : {"Vertrag", "Vertrag2", "Vertrag3", "Vertrag4", "Vertrag5", "Vertrag6",
                              "Vertrag7", "Vertrag8", "Vertrag9"})
        ASSERT_TRUE(t.setIndex(file(index))) << index;
    EXPECT_EQ(t.lastRec(), 300u);
    t.setOrder(1);
    const auto focus = testdata::contractsOf(3, spec);
    // The 260 contracts outside the focus share are spread over 12 customers: 21 each, with 8 left
    // over. As 8 > 3, customer 3 gets one more, so 40 + 21 + 1 = 62.
    EXPECT_EQ(focus.size(), std::size_t(40 + 260 / 12 + (260 % 12 > 3)));
    ASSERT_TRUE(t.seek(rt::Value(focus[0].adressnr)));
    int n = 0;
    std::map<std::string, int> states;
    // Order 1 keeps a customer's rows together, so the walk from the first hit ends at the next
    // customer's row or at the end of the table.
    while (!t.eof() && t.fieldGet("Adressnr").asString() == focus[0].adressnr) {
        ++n;
        const int vnr = static_cast<int>(t.fieldGet("V_Nr").asNumber());
        // contractAt counts from 0 and contract numbers from 1, so number 1 is index 0.
        const testdata::Contract c = testdata::contractAt(vnr - 1, spec);
        EXPECT_EQ(rt::trim(t.fieldGet("Verssparte").asString()), c.line);
        EXPECT_EQ(rt::trim(t.fieldGet("Gesell").asString()), c.insurer);
        EXPECT_EQ(rt::trim(t.fieldGet("Vertrag").asString()), c.state);
        ++states[c.state];
        t.skip();
    }
    EXPECT_EQ(n, static_cast<int>(focus.size()));
    EXPECT_GE(states.size(), std::size_t(12));

    // The counter holds the last number given out.
    dbf::DbServer counter;
    ASSERT_TRUE(counter.open(file("SteuerB.dbf")));
    EXPECT_EQ(counter.fieldGet("V_Nr").asNumber(), 300.0);

    // Dependent rows as contractAt names them, for a contract with each kind.
    int claims = 0, places = 0, glass = 0, equipment = 0, machinery = 0, protocol = 0, many = 0;
    for (const auto& c : contracts) {
        claims += c.claims;
        places += c.places;
        glass += c.glass;
        equipment += c.specialEquipment;
        machinery += c.machinery;
        protocol += c.protocol;
        many += c.claims > 5;
    }
    // Without these the loop below could pass while never meeting such a contract.
    EXPECT_GT(many, 0);
    EXPECT_GT(glass, 0);
    EXPECT_GT(machinery, 0);
    for (const auto& c : contracts) {
        // Seven table scans per contract are slow, so only contracts with the rarer rows are
        // checked. For those, a count of zero is verified too.
        if (c.claims > 5 || (c.places > 2) || c.glass || c.specialEquipment || c.machinery) {
            SCOPED_TRACE(c.number);
            EXPECT_EQ(countWhere("Schaden.dbf", c.number), c.claims);
            EXPECT_EQ(countWhere("Vertrago.dbf", c.number), c.places);
            EXPECT_EQ(countWhere("VGlas.dbf", c.number), c.glass ? 1 : 0);
            EXPECT_EQ(countWhere("VGlasP.dbf", c.number), c.glass ? 2 : 0);
            EXPECT_EQ(countWhere("VKFZSZB.dbf", c.number), c.specialEquipment);
            EXPECT_EQ(countWhere("VTMV.dbf", c.number), c.machinery);
            EXPECT_EQ(countWhere("Protokol.dbf", c.number), c.protocol ? 1 : 0);
        }
    }
    dbf::DbServer insurers;
    ASSERT_TRUE(insurers.open(file("Gesell.dbf")));
    ASSERT_TRUE(insurers.setIndex(file("Gesell.ntx")));
    EXPECT_TRUE(insurers.seek(rt::Value(std::string("Rheinlöwe"))));
}

}  // namespace
