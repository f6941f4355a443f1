// The record numbers of an index's run of keys, read from the index alone: every entry with
// the key in index order, deleted records among them, the server's position untouched.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

TEST(ServerKeyRecords, TheRunOfAKeyComesFromTheIndexInItsOrder) {
    servertest::Settings settings;
    TempDir dir;
    ASSERT_TRUE(dbf::DbServer::create(dir.file("vertrag.dbf"),
                                      {{"GESELL", 'C', 6, 0}, {"ADRESSNR", 'C', 6, 0}}));
    dbf::DbServer table;
    ASSERT_TRUE(table.open(dir.file("vertrag.dbf"), false));
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"NORDA", "000300"}, {"AVERA", "000100"}, {"NORDA", "000100"}, {"NORD", "000200"},
        {"NORDA", "000200"}, {"NORDAX", "00001"}, {"NORDA", "000100"}};
    for (const auto& [insurer, customer] : rows) {
        ASSERT_TRUE(table.append());
        table.fieldPut("GESELL", rt::Value(insurer));
        table.fieldPut("ADRESSNR", rt::Value(customer));
    }
    ASSERT_TRUE(table.createIndex(dir.file("vertrag7.ntx"), "GESELL+ADRESSNR"));
    table.goTo(5);
    ASSERT_TRUE(table.deleteRecord());
    table.goTo(2);

    using Records = std::vector<std::uint32_t>;
    struct Case {
        const char* key;
        Records records;
    };
    const Case cases[] = {
        // Equal keys by record number; the deleted record 5 is there for the caller to check;
        // "NORD  " and "NORDAX" are other insurers even though one name begins the other.
        {"NORDA ", {3, 7, 5, 1}},
        {"NORD  ", {4}},
        {"NORDA", {3, 7, 5, 1, 6}},  // a shorter key is a prefix, as seek takes it
        {"ZETA  ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(table.keyRecords(rt::Value(c.key)), c.records) << c.key;
    EXPECT_EQ(table.recNo(), 2u);
    EXPECT_EQ(table.fieldTrimmed("GESELL"), "AVERA");
    ASSERT_TRUE(table.skip());  // the index cursor follows the current record again
    EXPECT_EQ(table.recNo(), 4u);

    table.clearOrder();
    EXPECT_TRUE(table.keyRecords(rt::Value("NORDA ")).empty());
}

}  // namespace
