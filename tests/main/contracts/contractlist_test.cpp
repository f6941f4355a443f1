// The list page's rules without a window: the one filter predicate, the state icons, the column
// set records, the sort routines, the cell texts, and the rows a page lists over real tables.

#include "main/contracts/contractlist.h"

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;
using contracts::PageKind;

// Pins down the list page from its smallest rules up to whole pages. The plain tests hand literal
// values to the filter, icon, column, sort and cell functions; the fixture at the end runs
// selectRows over generated tables. There the listed contract numbers are compared with those that
// contractAt gives for the same spec, so the two sides reach the answer by separate routes. The
// table folder is built once per suite, while the server with its nine indexes is opened anew for
// each test.
TEST(ContractFilter, OneStatePredicateKeepsLongerStatesApartAndLinesByTheirBeginning) {
    struct Case {
        const char* field;
        const char* filter;
        bool states;  // known values: the states (else the lines)
        bool match;
    };
    // The fields carry trailing blanks, as fixed-width columns hand them over. A longer state that
    // the list knows beats its own beginning: "Storno" does not take "Stornogefahr". "Storno
    // (alt)" is no known state and so falls back to the beginning. Among the lines "Rente" takes
    // both pension lines for the same reason.
    const Case cases[] = {
        {"Storno            ", "Storno", true, true},
        {"Stornogefahr      ", "Storno", true, false},
        {"Stornogefahr      ", "Stornogefahr", true, true},
        {"Antrag an VN      ", "Antrag", true, false},
        {"Antrag            ", "Antrag", true, true},
        {"Antrag an VN      ", "Antrag an VN", true, true},
        {"Eigen             ", "Fremd", true, false},
        {"Eigen             ", "alle", true, true},
        {"Eigen             ", "ALLE", true, true},
        {"Eigen             ", "", true, true},
        // A stored state the list does not know still matches by its beginning.
        {"Storno (alt)      ", "Storno", true, true},
        {"Rente-privat         ", "Rente", false, true},
        {"Rente-gesetzlich     ", "Rente", false, true},
        {"Kranken-PKV          ", "Kranken-GKV", false, false},
        {"Kranken-PKV          ", "Kranken-PKV", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " / " + c.filter);
        // The third argument is the list of known values, and it decides whether a field that
        // merely begins with the filter counts as a match.
        EXPECT_EQ(contracts::filterMatches(
                      c.field, c.filter,
                      c.states ? contracts::contractStates() : contracts::contractLines()),
                  c.match);
    }
    // Claims: "erledigt" is not the beginning of "unerledigt", and the other way round.
    EXPECT_FALSE(contracts::filterMatches("unerledigt", "erledigt", contracts::claimStates()));
    EXPECT_TRUE(contracts::filterMatches("erledigt  ", "erledigt", contracts::claimStates()));
}

TEST(ContractIcons, EveryStateHasItsImageAndTheLongerStatesWin) {
    // Storno and Stornogefahr (9 and 8) share a beginning, as do Antrag and Antrag an VN (5 and
    // 15), so a bare prefix test would pick the wrong image for one of each pair. Unknown and
    // blank text share image 1 with "nicht versichert".
    const std::pair<const char*, int> cases[] = {
        {"nicht versichert", 1},
        {"Eigen", 2},
        {"Fremd", 3},
        {"nicht bekannt", 4},
        {"Antrag", 5},
        {"nicht zustandegek.", 6},
        {"beendet", 7},
        {"Stornogefahr", 8},
        {"Storno", 9},
        {"Deckungsauftrag", 10},
        {"Altvertrag", 11},
        {"ruht-Anwartschaft", 12},
        {"ruht-beitragsfrei", 13},
        {"Widerruf", 14},
        {"Antrag an VN", 15},
        {"unbekannter Text", 1},
        {"", 1},
    };
    // The state is padded to 18 characters, so the choice has to cope with trailing blanks; "nicht
    // zustandegek." fills all 18.
    for (const auto& [state, icon] : cases) {
        EXPECT_EQ(contracts::contractStateIcon("Allbruck       ", rt::padR(state, 18)), icon)
            << state;
    }
    // Without an insurer every state shows the empty picture.
    EXPECT_EQ(contracts::contractStateIcon("               ", "Eigen"), 1);
    EXPECT_EQ(contracts::claimStatusIcon("unerledigt"), 1);
    EXPECT_EQ(contracts::claimStatusIcon("erledigt  "), 2);
    // An unknown claim status gives 0, whereas an unknown contract state gives 1.
    EXPECT_EQ(contracts::claimStatusIcon("offen"), 0);
}

TEST(ContractColumns, SetButtonsChooseTheRecordOfTheirPageKind) {
    struct Case {
        PageKind kind;
        int button;
        std::uint32_t record;
    };
    // Insurer and Broker records are offset by 4 and 8: Insurer button 2 gives 4 + 2 = 6, Broker
    // button 4 gives 8 + 4 = 12. Claims has its own table, so its button 3 is record 3 again.
    // Button 0 stays 0 for Broker and does not become 8.
    const Case cases[] = {{PageKind::Address, 1, 1}, {PageKind::Address, 4, 4},
                          {PageKind::Insurer, 2, 6}, {PageKind::Broker, 4, 12},
                          {PageKind::Claims, 3, 3},  {PageKind::Broker, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(contracts::columnSetRecord(c.kind, c.button), c.record) << c.button;
    EXPECT_STREQ(contracts::columnSetTable(PageKind::Claims), "SpaltenS.dbf");
    EXPECT_STREQ(contracts::columnSetTable(PageKind::Broker), "Spalten.dbf");
    EXPECT_EQ(contracts::kindSymbol(PageKind::Insurer), rt::Symbol("GESELL"));
    EXPECT_EQ(contracts::kindOfSymbol(rt::Symbol("schaden")), PageKind::Claims);
}

TEST(ContractSorting, RoutinesCompareByTypeAndTheFlagReverses) {
    const rt::Date empty;
    const rt::Date early = rt::makeDate(2001, 5, 1);
    const rt::Date late = rt::makeDate(2024, 1, 31);
    // The result is -1, 0 or 1 in the manner of a comparison, and the flag turns the sign.
    EXPECT_EQ(contracts::sortRoutine(early, late, false), -1);
    EXPECT_EQ(contracts::sortRoutine(early, late, true), 1);
    EXPECT_EQ(contracts::sortRoutine(empty, early, false), -1) << "the empty date comes first";
    // Compared as text, "100" would come before "20.5" and the result would be -1.
    EXPECT_EQ(contracts::sortRoutine(rt::Value(100.0), rt::Value(20.5), false), 1)
        << "numbers by value, not by text";
    // Trailing blanks do not count, so a padded field equals the same word without padding.
    EXPECT_EQ(contracts::sortRoutine(rt::Value("Hausrat    "), rt::Value("Hausrat"), false), 0);
    EXPECT_EQ(contracts::sortRoutine(rt::Value("Glas"), rt::Value("Glasbruch"), false), -1);
    // Ascending, Ö comes after M and the result would be 1; the flag makes it -1.
    EXPECT_EQ(contracts::sortRoutine(rt::Value("Öztürk"), rt::Value("Müller"), true), -1);
    EXPECT_EQ(contracts::sortFieldOfColumn("Versnr"), "VERSNR");
    // A column without a sort field gives an empty result, which the caller has to test before
    // use.
    EXPECT_FALSE(contracts::sortFieldOfColumn("V_NR"));
}

TEST(ContractCells, TextsOfEachType) {
    EXPECT_EQ(contracts::cellText(rt::Value("Hausrat      "), 0), "Hausrat");
    // The second argument is the number of decimals. The decimal sign is a comma and thousands are
    // not grouped.
    EXPECT_EQ(contracts::cellText(rt::Value(1234.5), 2), "1234,50");
    EXPECT_EQ(contracts::cellText(rt::Value(17.0), 0), "17");
    EXPECT_EQ(contracts::cellText(rt::makeDate(2024, 2, 29), 0), "29.02.2024");
    EXPECT_EQ(contracts::cellText(rt::Value(true), 0), "Ja");
    // Text is cut at the first line break, so a memo takes one line in the list.
    EXPECT_EQ(contracts::cellText(rt::Value("erste Zeile\r\nzweite"), 0), "erste Zeile");
}

class ContractRowsTest : public ::testing::Test {
protected:
    // Both builders must get the same customer count, 12, or contracts would refer to owners that
    // the customer table lacks. spec_ has to be filled here, because expected() replays the
    // generator from it.
    static void SetUpTestSuite() {
        // Each test runs in a process of its own, side by side: a folder per process.
        scratch_ = std::make_unique<testsupport::ScratchFolder>("contract-rows");
        folder_ = scratch_->withSlash();
        testdata::buildCustomerData(folder_, {12});
        spec_.contracts = 400;
        spec_.customers = 12;
        spec_.focusCustomer = 3;
        spec_.focusContracts = 60;
        testdata::buildContractData(folder_, spec_);
    }
    static void TearDownTestSuite() { scratch_.reset(); }
    // The sequence of the names fixes the order numbers: Vertrag becomes order 1, which the
    // customer page test reads back through table.order().
    void SetUp() override {
        ASSERT_TRUE(table.open(folder_ + "Vertrag.dbf"));
        for (const char* index : {"Vertrag", "Vertrag2", "Vertrag3", "Vertrag4", "Vertrag5",
                                  "Vertrag6", "Vertrag7", "Vertrag8", "Vertrag9"})
            ASSERT_TRUE(table.setIndex(folder_ + index + ".ntx"));
    }
    // A set leaves the row order out of the comparison; these tests ask which contracts are
    // listed, not how they are sorted.
    std::set<int> numbers(const std::vector<contracts::ListRow>& rows) {
        std::set<int> n;
        for (const auto& r : rows) n.insert(r.contractNumber);
        return n;
    }
    template <class Pred>
    std::set<int> expected(Pred pred) {
        // Rebuilds the contracts from index and spec without opening a table. This works as long
        // as contractAt gives the same contract for the same two arguments.
        std::set<int> n;
        for (int i = 0; i < spec_.contracts; ++i) {
            const testdata::Contract c = testdata::contractAt(i, spec_);
            if (pred(c)) n.insert(c.number);
        }
        return n;
    }

    static std::unique_ptr<testsupport::ScratchFolder> scratch_;
    static std::string folder_;
    static testdata::ContractDataSpec spec_;
    dbf::DbServer table;
};
std::unique_ptr<testsupport::ScratchFolder> ContractRowsTest::scratch_;
std::string ContractRowsTest::folder_;
testdata::ContractDataSpec ContractRowsTest::spec_;

TEST_F(ContractRowsTest, CustomerPageListsTheCustomersContractsThroughBothFilters) {
    const std::string owner = testdata::customerAt(3, 12).number;
    contracts::RowSelection s;
    s.kind = PageKind::Address;
    s.ownerKey = owner;
    s.fields = {"VERSSPARTE", "V_NR", "BEGINN", "NETTO"};
    auto rows = contracts::selectRows(table, s);
    EXPECT_EQ(numbers(rows), expected([&](const auto& c) { return c.adressnr == owner; }));
    ASSERT_FALSE(rows.empty());
    // The cells follow the sequence of s.fields, so 2 is BEGINN and 3 is NETTO. They keep their
    // type rather than holding display text.
    EXPECT_TRUE(rows[0].cells[2].isDate());
    EXPECT_TRUE(rows[0].cells[3].isNumber());
    EXPECT_EQ(table.order(), 1);

    s.firstFilter = "Storno";
    rows = contracts::selectRows(table, s);
    const auto storno =
        expected([&](const auto& c) { return c.adressnr == owner && c.state == "Storno"; });
    // Two empty sets would be equal too, so the expectation itself must hold something.
    ASSERT_FALSE(storno.empty());
    EXPECT_EQ(numbers(rows), storno) << "Stornogefahr stays out";
    // Icon 9 also shows that these contracts have an insurer, since without one the icon would be
    // 1.
    for (const auto& r : rows) EXPECT_EQ(r.icon, 9);

    // "alle" lifts the state filter, so the next list depends on the owner and the line alone.
    s.firstFilter = "alle";
    s.secondFilter = "Rente";
    rows = contracts::selectRows(table, s);
    const auto pensions = expected(
        [&](const auto& c) { return c.adressnr == owner && rt::equalsPrefix(c.line, "Rente"); });
    EXPECT_GE(pensions.size(), 2u);
    EXPECT_EQ(numbers(rows), pensions);

    // All-rows mode is never read on a customer page.
    s.secondFilter = "alle";
    s.allRows = true;
    EXPECT_EQ(contracts::selectRows(table, s).size(),
              expected([&](const auto& c) { return c.adressnr == owner; }).size());
    // An owner without contracts gives an empty list, not an error.
    s.ownerKey = "299999";
    s.allRows = false;
    EXPECT_TRUE(contracts::selectRows(table, s).empty());
}

TEST_F(ContractRowsTest, InsurerAndBrokerPagesAndTheAllRowsMode) {
    contracts::RowSelection s;
    s.kind = PageKind::Insurer;
    // The key comes padded to 15 characters, while the predicate below compares the bare name.
    s.ownerKey = rt::padR("Rheinlöwe", 15);
    s.fields = {"GESELL"};
    EXPECT_EQ(numbers(contracts::selectRows(table, s)),
              expected([](const auto& c) { return c.insurer == "Rheinlöwe"; }));
    // The owner key is still set, yet the page lists the 400 contracts of the spec: on an insurer
    // page this mode overrides the owner.
    s.allRows = true;
    EXPECT_EQ(contracts::selectRows(table, s).size(), 400u);

    // The ten characters of VERMITTNR against the fifteen of VERMITTLER.
    s.kind = PageKind::Broker;
    s.allRows = false;
    s.ownerKey = rt::padR("V101", 10);
    // The state filter was left unset, and an empty filter lets every state pass, so only broker
    // and line narrow the list.
    s.secondFilter = "Hausrat";
    EXPECT_EQ(numbers(contracts::selectRows(table, s)),
              expected([](const auto& c) { return c.broker == "V101" && c.line == "Hausrat"; }));
}

}  // namespace
