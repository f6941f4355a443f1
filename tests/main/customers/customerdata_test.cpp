// The shared customer test data: what the builder promises is in the tables, read back through
// the program's indexes.

#include "tests/support/customerdata.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

// Builds 23 customers into a scratch folder, then opens the resulting tables one after another and
// compares them with the vector the builder returned. The rows are reached by seeking through the
// index files, so a wrong index key fails the test as much as a wrong field does. Counts summed
// from the vector serve as the expected values for the tables read later.
class CustomerDataTest : public ::testing::Test {
protected:
    std::string file(const char* name) const { return (folder_ / name).string(); }
    testsupport::ScratchFolder scratch_{"customerdata"};
    // Must stay declared after scratch_, since members are initialised in declaration order and
    // this one reads the scratch folder's path.
    fs::path folder_ = scratch_.path();
};

TEST_F(CustomerDataTest, TablesHoldTheCustomersWithTheirIndexesLinksAndContacts) {
    const int n = 23;
    const auto customers = testdata::buildCustomerData(folder_.string(), {n, true});
    ASSERT_EQ(customers.size(), std::size_t(n));

    dbf::DbServer addresses;
    ASSERT_TRUE(addresses.open(file("Adressen.dbf")));
    for (const char* index : {"Adressnr", "Adrename", "Adresplz", "Adresstr", "Adresort"})
        ASSERT_TRUE(addresses.setIndex(file(index))) << index;
    EXPECT_EQ(addresses.lastRec(), std::uint32_t(n));
    // Order 1 is Adressnr, the first index set above. Numbers start at 200001, so the last of 23
    // customers is 200023.
    addresses.setOrder(1);
    addresses.goBottom();
    EXPECT_EQ(addresses.fieldGet("Adressnr").asString(), "200023");
    // Umlauts survive the code page and the name index finds them.
    const testdata::Customer& third = customers[2];
    addresses.setOrder(2);
    ASSERT_TRUE(addresses.seek(rt::Value(rt::upper(third.nname))));
    EXPECT_EQ(rt::trim(addresses.fieldGet("Nname").asString()), third.nname);
    EXPECT_EQ(third.nname, "Schäfer");

    int firms = 0, sparse = 0, notes = 0, contacts = 0;
    for (const auto& c : customers) {
        firms += c.firm;
        sparse += c.sparse;
        notes += c.hasNote;
        contacts += c.contacts;
    }
    // Strict lower bounds: at least three firms, two sparse records and three notes. Only the
    // contact sum is compared exactly, against AdressG below.
    EXPECT_GT(firms, 2);
    EXPECT_GT(sparse, 1);
    EXPECT_GT(notes, 2);
    addresses.setOrder(1);
    ASSERT_TRUE(addresses.seek(rt::Value(customers[0].number)));
    EXPECT_NE(addresses.fieldGet("Memo").asString().find("Beratungsgespräch"), std::string::npos);

    dbf::DbServer links;
    ASSERT_TRUE(links.open(file("AdressV.dbf")));
    ASSERT_TRUE(links.setIndex(file("AdressV.ntx")));
    ASSERT_TRUE(links.seek(rt::Value("200004")));  // row 3 linked with row 4, both ways
    EXPECT_EQ(links.fieldGet("Adressnr2").asString(), "200005");
    ASSERT_TRUE(links.seek(rt::Value("200005")));
    EXPECT_EQ(links.fieldGet("Adressnr2").asString(), "200004");

    dbf::DbServer people;
    ASSERT_TRUE(people.open(file("AdressG.dbf")));
    ASSERT_TRUE(people.setIndex(file("AdressG.ntx")));
    EXPECT_EQ(people.lastRec(), std::uint32_t(contacts));
    ASSERT_TRUE(people.seek(rt::Value("200005")));  // the first firm
    EXPECT_TRUE(people.fieldGet("Wahl").asLogic());

    dbf::DbServer selection;
    ASSERT_TRUE(selection.open(file("AdrTemp.dbf")));
    // Integer division rounds up to a third of the customers: (23 + 2) / 3 = 8.
    EXPECT_EQ(selection.lastRec(), std::uint32_t((n + 2) / 3));
}

}  // namespace
