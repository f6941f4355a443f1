// The rewrite of a changed broker or account-manager number in customers, contracts and the
// commission tables: a blank old number touches nothing, every matching row is rewritten once,
// the indexes stay right without a reorganisation; the generated account-manager number is made
// unique.

#include "main/brokers/brokernumbers.h"

#include <filesystem>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "tests/main/brokers/brokertest.h"

namespace {

// Runs the number rewrites against real tables in a folder and judges them by reading the tables
// back. Each rewrite test counts rows by a plain walk, and where index upkeep matters a second
// count goes through the index file, so a field that changed without its key shows up as a
// difference between the two. The commission tables are built only on request, because one test
// first needs the folder without them. The last test covers generated account-manager numbers,
// which work on one open table and its record position.
class BrokerNumbersTest : public brokertest::BrokerTest {
protected:
    // Rows of the table whose field (trimmed) is the value, by a walk in record order.
    int countRows(const std::string& path, const char* field, const std::string& value) {
        // No index is set, so a stale key cannot hide a row from this count. The comparison keeps
        // case: "v101" does not count as "V101". The open is checked with EXPECT because gtest's
        // ASSERT macros cannot be used in a function that returns a value.
        dbf::DbServer t;
        EXPECT_TRUE(t.open(path));
        int n = 0;
        for (t.goTop(); !t.eof(); t.skip(1)) n += rt::trim(t.fieldGet(field).asString()) == value;
        return n;
    }
    // Rows found through the index under the key prefix.
    int countByIndex(const std::string& path, const std::string& index, const std::string& key,
                     const char* field) {
        // Equal prefixes stand together in index order, so the count starts where the seek lands
        // and ends at the first row whose field does not begin with the key. A seek that lands on
        // another number or at the end gives 0. Since only a prefix is compared, "V100" would also
        // count a "V1001"; test data must avoid such neighbours.
        dbf::DbServer t;
        EXPECT_TRUE(t.open(path));
        EXPECT_TRUE(t.setIndex(index));
        int n = 0;
        for (t.seek(rt::Value(key)); !t.eof(); t.skip(1)) {
            if (!rt::equalsPrefix(t.fieldGet(field).asString(), key)) break;
            ++n;
        }
        return n;
    }
    // Returns void so that ASSERT can be used. The tables are filled before their indexes are
    // created, so each index is built over rows that already exist; the rewrite under test then
    // has to keep it up to date.
    void makeCommissionTables() {
        const std::string prov = folder_ + "Prov/";
        std::filesystem::create_directories(prov);
        ASSERT_TRUE(dbf::DbServer::create(prov + "ProvSV.DBF", {{"VERMITTLER", 'C', 15, 0}}));
        ASSERT_TRUE(dbf::DbServer::create(prov + "TabProA.DBF", {{"ABRECHID", 'N', 7, 0},
                                                                 {"VERMITTLER", 'C', 15, 0},
                                                                 {"SCHLUESSEL", 'C', 22, 0},
                                                                 {"XABRECHID", 'N', 7, 0}}));
        ASSERT_TRUE(dbf::DbServer::create(prov + "TabProZ.DBF", {{"VERMITTLER", 'C', 15, 0},
                                                                 {"VRECORD", 'N', 7, 0},
                                                                 {"BELEGID", 'N', 7, 0},
                                                                 {"ABRECHID", 'N', 7, 0}}));
        // An ASSERT in here leaves only this lambda, not the enclosing method. The id is stored
        // only when key is true; for the other two tables the 0 in each pair is a filler.
        auto fill = [&](const char* file, const std::vector<std::pair<const char*, int>>& rows,
                        bool key) {
            dbf::DbServer t;
            ASSERT_TRUE(t.open(prov + file));
            for (const auto& [broker, id] : rows) {
                ASSERT_TRUE(t.append());
                t.fieldPut("VERMITTLER", rt::Value(broker));
                if (key) {
                    t.fieldPut("ABRECHID", rt::Value(id));
                    // The starting key comes from the program's own function, while the test
                    // compares the rewritten keys with literals, so a changed key format does not
                    // go unnoticed.
                    t.fieldPut("SCHLUESSEL",
                               rt::Value(brokers::settlementKey(rt::trim(broker), id)));
                }
            }
            ASSERT_TRUE(t.commit());
        };
        // The rows mix exact matches for V100, other numbers that must stay, and a lower-case
        // "vh0001 " that already equals the later new number apart from case and padding.
        fill("ProvSV.DBF", {{"V100", 0}, {"vh0001 ", 0}, {"V101", 0}}, false);
        fill("TabProA.DBF", {{"V100", 42}, {"V100", 7}, {"V102", 3}}, true);
        // The leading blank and the small v make this row match V100 only if the search both trims
        // and ignores case.
        fill("TabProZ.DBF", {{" v100", 0}, {"V102", 0}}, false);
        struct Index {
            const char* table;
            const char* file;
            const char* key;
        };
        // Only the ProvSV index folds case in its key; TabProA1 holds the broker as stored, and
        // none of the TabProZ indexes contains the broker at all.
        for (const Index& i : {Index{"ProvSV.DBF", "ProvSV_1.NTX", "Upper(Vermittler)"},
                               Index{"TabProA.DBF", "TabProA1.NTX", "Vermittler"},
                               Index{"TabProA.DBF", "TabProA2.NTX", "AbrechID"},
                               Index{"TabProA.DBF", "TabProA3.NTX", "Schluessel"},
                               Index{"TabProA.DBF", "TabProA4.NTX", "XAbrechID"},
                               Index{"TabProZ.DBF", "TabProZ1.NTX", "VRecord"},
                               Index{"TabProZ.DBF", "TabProZ2.NTX", "BelegID"},
                               Index{"TabProZ.DBF", "TabProZ3.NTX", "AbrechID"}}) {
            dbf::DbServer t;
            ASSERT_TRUE(t.open(prov + i.table));
            ASSERT_TRUE(t.createIndex(prov + i.file, i.key));
        }
    }
};

// Without the guard a blank old number would equal every empty field, and all rows without a
// broker would be given to NEU. The check that blank contracts exist keeps the test from passing
// on data where nothing could go wrong.
TEST_F(BrokerNumbersTest, ABlankOldNumberRewritesNothing) {
    const int blankCustomers = countRows(file("Adressen.dbf"), "VERMITTNR", "");
    const int blankContracts = countRows(file("Vertrag.dbf"), "VERMITTLER", "");
    ASSERT_GT(blankContracts, 0);
    // Both forms of blank are tried: the empty string and a value of spaces only, as a padded
    // field delivers it.
    for (const char* blank : {"", "          "}) {
        EXPECT_EQ(brokers::rewriteCustomers(folder_, "VERMITTNR", blank, "NEU").rows, 0);
        EXPECT_EQ(brokers::rewriteCustomers(folder_, "BETREUNR", blank, "NEU").rows, 0);
        EXPECT_EQ(brokers::rewriteContracts(folder_, blank, "NEU").rows, 0);
    }
    EXPECT_EQ(countRows(file("Adressen.dbf"), "VERMITTNR", ""), blankCustomers);
    EXPECT_EQ(countRows(file("Vertrag.dbf"), "VERMITTLER", ""), blankContracts);
    EXPECT_EQ(countRows(file("Vertrag.dbf"), "VERMITTLER", "NEU"), 0);
}

TEST_F(BrokerNumbersTest, ContractsGetTheNewNumberAndTheBrokerIndexFollows) {
    int ofV100 = 0;
    for (const testdata::Contract& c : contracts_) ofV100 += c.broker == "V100";
    ASSERT_GT(ofV100, 0);
    // The old number is passed with trailing blanks, yet must match the same rows as the bare
    // "V100".
    const brokers::Rewrite r = brokers::rewriteContracts(folder_, "V100      ", "VH0001");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.rows, ofV100);
    EXPECT_EQ(countRows(file("Vertrag.dbf"), "VERMITTLER", "VH0001"), ofV100);
    EXPECT_EQ(countRows(file("Vertrag.dbf"), "VERMITTLER", "V100"), 0);
    // Vertrag4.ntx (Vermittler+Gesell+Adressnr) was open: it finds the rows under the new number
    // and none under the old one, without a reorganisation.
    EXPECT_EQ(countByIndex(file("Vertrag.dbf"), file("Vertrag4.ntx"), "VH0001", "VERMITTLER"),
              ofV100);
    EXPECT_EQ(countByIndex(file("Vertrag.dbf"), file("Vertrag4.ntx"), "V100", "VERMITTLER"), 0);
}

// The customer rewrite respects case, unlike the one for the commission tables: V101 becomes W101
// while the row with "v101" keeps its number.
TEST_F(BrokerNumbersTest, CustomersMatchTheStoredNumberExactly) {
    append("Adressen.dbf", {{"ADRESSNR", rt::Value("299001")}, {"VERMITTNR", rt::Value("V101")}});
    append("Adressen.dbf", {{"ADRESSNR", rt::Value("299002")}, {"VERMITTNR", rt::Value("v101")}});
    append("Adressen.dbf", {{"ADRESSNR", rt::Value("299003")}, {"BETREUNR", rt::Value("TEAM1")}});
    // Counted after the appends, so the figure covers the row just added as well as those the test
    // data already had under V101.
    const int before = countRows(file("Adressen.dbf"), "VERMITTNR", "V101");
    EXPECT_EQ(brokers::rewriteCustomers(folder_, "VERMITTNR", "V101", "W101").rows, before);
    EXPECT_EQ(countRows(file("Adressen.dbf"), "VERMITTNR", "W101"), before);
    EXPECT_EQ(countRows(file("Adressen.dbf"), "VERMITTNR", "v101"), 1);
    // The field name selects the column to rewrite; the same call serves the broker and the
    // account-manager number.
    EXPECT_EQ(brokers::rewriteCustomers(folder_, "BETREUNR", "TEAM1", "TEAM2").rows, 1);
    EXPECT_EQ(countRows(file("Adressen.dbf"), "BETREUNR", "TEAM2"), 1);
    // A missing table is reported, never taken for success.
    const brokers::Rewrite missing =
        brokers::rewriteCustomers(folder_ + "fehlt/", "VERMITTNR", "V101", "X");
    EXPECT_FALSE(missing.ok);
}

TEST_F(BrokerNumbersTest, CommissionTablesMatchWithoutCaseAndRebuildTheKey) {
    // The commission program has not created its tables yet: nothing to do, nothing failed.
    EXPECT_TRUE(brokers::rewriteCommission(folder_ + "Prov/", "V100", "VH0001").ok);
    makeCommissionTables();
    const std::string prov = folder_ + "Prov/";
    const brokers::Rewrite r = brokers::rewriteCommission(prov, "V100      ", "VH0001");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.rows, 4);  // one agreement, two settlements, one allocation (" v100")
    EXPECT_EQ(countRows(prov + "ProvSV.DBF", "VERMITTLER", "VH0001"), 1);
    // The row that held "vh0001" from the start does not match V100 and keeps its spelling,
    // although it now has the same upper-case form as the rewritten one.
    EXPECT_EQ(countRows(prov + "ProvSV.DBF", "VERMITTLER", "vh0001"), 1);
    EXPECT_EQ(countRows(prov + "TabProZ.DBF", "VERMITTLER", "VH0001"), 1);
    // The key is the broker followed by the settlement id padded with zeros to seven digits:
    // VH0001 and 42 give VH0001 0000042, written without the gap. The V102 row must keep its old
    // key.
    EXPECT_EQ(countRows(prov + "TabProA.DBF", "SCHLUESSEL", "VH00010000042"), 1);
    EXPECT_EQ(countRows(prov + "TabProA.DBF", "SCHLUESSEL", "VH00010000007"), 1);
    EXPECT_EQ(countRows(prov + "TabProA.DBF", "SCHLUESSEL", "V1020000003"), 1);
    EXPECT_EQ(countByIndex(prov + "TabProA.DBF", prov + "TabProA3.NTX", "VH0001", "SCHLUESSEL"), 2);
    // Both VH0001 and vh0001 lie under the index key VH0001. The expected 1 is the rewritten first
    // record; the walk then stops at the lower-case row, because the prefix is compared with the
    // field and not with the folded key.
    EXPECT_EQ(countByIndex(prov + "ProvSV.DBF", prov + "ProvSV_1.NTX", "VH0001", "VERMITTLER"), 1);
}

TEST_F(BrokerNumbersTest, GeneratedAccountManagerNumbersAreUnique) {
    // Two places for the first name and eight for the surname, each filled with blanks: "A" and
    // "Ott" become "A " and "Ott" plus five blanks, ten characters in all.
    EXPECT_EQ(brokers::generatedBetreuNr("Anna", "Bergmann"), "AnBergmann");
    EXPECT_EQ(brokers::generatedBetreuNr("A", "Ott"), "A Ott     ");
    dbf::DbServer brokersTable;
    ASSERT_TRUE(brokersTable.open(file("Vermitt.dbf")));
    brokersTable.goTop();
    const std::uint32_t first = brokersTable.recNo();
    // Sets up the collision: the first record takes the plain number and the second the suffix 01,
    // so a third record asking for the same number has to arrive at 02. The table needs at least
    // three records for this.
    ASSERT_TRUE(brokersTable.fieldPut("BETREUNR", rt::Value("AnBergmann")));
    ASSERT_TRUE(brokersTable.commit());
    brokersTable.skip(1);
    const std::uint32_t second = brokersTable.recNo();
    ASSERT_TRUE(brokersTable.fieldPut("BETREUNR", rt::Value("AnBergmann01")));
    ASSERT_TRUE(brokersTable.commit());
    brokersTable.skip(1);
    const std::uint32_t third = brokersTable.recNo();
    // The row that holds it already may keep it; another gets the first free suffix.
    EXPECT_EQ(brokers::uniqueBetreuNr(brokersTable, "AnBergmann", first), "AnBergmann");
    EXPECT_EQ(brokers::uniqueBetreuNr(brokersTable, "AnBergmann", third), "AnBergmann02");
    EXPECT_EQ(brokersTable.recNo(), third);  // the position is kept
    // The record number passed in is left out of the search. The second record holds AnBergmann01,
    // so the number is taken for the first record but free for the second itself.
    EXPECT_TRUE(brokers::numberTaken(brokersTable, "BETREUNR", "AnBergmann01", first));
    EXPECT_FALSE(brokers::numberTaken(brokersTable, "BETREUNR", "AnBergmann01", second));
}

}  // namespace
