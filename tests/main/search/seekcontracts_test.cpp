// The contract search of the index seek dialog over a real contract table: the list holds at
// most 100 consecutive matches, and policy numbers stored in either case are found together.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "main/search/seekcontracts.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

namespace {

// Checks which contracts the contract search returns for a typed text, and in what form. Each test
// starts from a small generated customer and contract table in a scratch folder, appends rows of
// its own and then opens the table through the fixture with the one index that belongs to the
// search key. The search runs on that server and leaves it on the first match, so its position can
// be compared with the result afterwards.
class SeekContractRules : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.withSlash();
        testdata::buildCustomerData(folder_, {.customers = 4});
        testdata::ContractDataSpec spec;
        spec.contracts = 8;
        spec.customers = 4;
        spec.dependents = false;
        testdata::buildContractData(folder_, spec);
    }
    void TearDown() override { contracts_.close(); }
    dbf::DbServer& open(search::ContractKey key) {
        // EXPECT is used because a function that returns a value cannot contain ASSERT; after a
        // failed open the test therefore runs on.
        EXPECT_TRUE(contracts_.open(folder_ + "Vertrag.dbf"));
        EXPECT_TRUE(contracts_.setIndex(folder_ + std::string(search::contractIndexFile(key))));
        return contracts_;
    }
    static testdata::ContractFields row(const std::string& number, const std::string& policy,
                                        const std::string& place = {}) {
        return {{"ADRESSNR", rt::Value(number)},
                {"NNAME", rt::Value("Listenkunde")},
                {"VERSNR", rt::Value(policy)},
                {"ORT_S_FZKZ", rt::Value(place)}};
    }

    testsupport::ScratchFolder scratch_{"seekcontracts"};
    std::string folder_;
    dbf::DbServer contracts_;
};

TEST_F(SeekContractRules, ListHoldsTheFirstHundredMatches) {
    std::vector<testdata::ContractFields> rows;
    for (int i = 0; i < 150; ++i) {
        // Counting from 1000 keeps every number four digits wide, so the order as text is also the
        // order as numbers.
        const std::string n = std::to_string(1000 + i);
        rows.push_back(row("200001", "LIM-" + n, "HH-LIM " + n));
    }
    testdata::appendContracts(folder_, rows);
    const search::ContractMatches matches = search::findContracts(
        open(search::ContractKey::Place), search::ContractKey::Place, "hh-lim");
    ASSERT_EQ(matches.lines.size(), search::kContractListLimit);
    EXPECT_EQ(matches.firstAddress, "200001");
    EXPECT_EQ(contracts_.recNo(), matches.first);
    // The place line carries the policy number as stored, then the place.
    EXPECT_EQ(matches.lines[0],
              "200001  Listenkunde      LIM-1000" + std::string(17, ' ') + "HH-LIM 1000");
    // The 150 rows run from 1000 to 1149; cut at 100 lines, index 99 holds 1000 + 99 = 1099.
    EXPECT_EQ(rt::right(matches.lines[99], 4), "1099");
}

TEST_F(SeekContractRules, EveryCaseOfThePolicyNumberIsFound) {
    // The capital U of "UNIQ-1" sorts between "Case-9c" and "case-9b", so the three matches are
    // not neighbours in an index that tells the cases apart.
    testdata::appendContracts(folder_, {row("200002", "CASE-9a"), row("200003", "case-9b"),
                                        row("200004", "Case-9c"), row("200001", "UNIQ-1")});
    dbf::DbServer& table = open(search::ContractKey::PolicyNumber);
    const search::ContractMatches several =
        search::findContracts(table, search::ContractKey::PolicyNumber, "Case-9");
    ASSERT_EQ(several.lines.size(), 3u);
    EXPECT_EQ(several.firstAddress, "200002") << "upper case sorts first in the index";
    const search::ContractMatches one =
        search::findContracts(table, search::ContractKey::PolicyNumber, "uniq");
    // A single match fills no list, only the address; empty lines alone therefore do not mean that
    // nothing was found.
    EXPECT_TRUE(one.lines.empty());
    EXPECT_EQ(one.firstAddress, "200001");
    const search::ContractMatches none =
        search::findContracts(table, search::ContractKey::PolicyNumber, "NOPE");
    // Record 0 and an empty address are what tell a failed search from a single match.
    EXPECT_EQ(none.first, 0u);
    EXPECT_TRUE(none.firstAddress.empty());
}

}  // namespace
