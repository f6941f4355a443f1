// The contract statistics and the cross-selling figures over a small contract table whose
// figures are worked out by hand: selection by state, line group, insurer and broker, the
// payment modes, the month of the start, cancelled contracts, the display currencies, deleted
// records, and the customers' combinations of lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "main/customers/portfoliototals.h"
#include "main/search/evaluationcrossselling.h"
#include "main/search/evaluationstatistics.h"
#include "main/search/rptauswertung1.h"
#include "platform/report/pagetarget.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/date.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

namespace {

using search::StatisticsRow;
using search::StatisticsSelection;

struct Row {
    std::string line = "Hausrat";
    std::string key = "40100";
    std::string text = "Hausrat Basis";
    std::string state = "Eigen";
    std::string currency = "EUR";
    double net = 100;
    double instalment = 10;
    std::string mode = "1/12";
    rt::Date begin;
    bool cancelled = false;
    std::string insurer = "Alsenia";
    std::string broker = "V100";
    std::string customer = "200001";
};

class Evaluation : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.withSlash();
        testdata::buildCustomerData(folder_, {.customers = 3});
    }

    void add(const std::vector<Row>& rows) {
        std::vector<testdata::ContractFields> fields;
        fields.reserve(rows.size());
        for (const Row& r : rows)
            fields.push_back({{"Adressnr", rt::Value(r.customer)},
                              {"Verssparte", rt::Value(r.line)},
                              {"Risikonr", rt::Value(r.key)},
                              {"Risikobez", rt::Value(r.text)},
                              {"Vertrag", rt::Value(r.state)},
                              {"Waehrung", rt::Value(r.currency)},
                              {"JahrNetto", rt::Value(r.net)},
                              {"Beitrag", rt::Value(r.instalment)},
                              {"Zahlweise", rt::Value(r.mode)},
                              {"Beginn", rt::Value(r.begin)},
                              {"Gekuendigt", rt::Value(r.cancelled)},
                              {"Gesell", rt::Value(r.insurer)},
                              {"Vermittler", rt::Value(r.broker)}});
        testdata::appendContracts(folder_, fields);
    }
    // Flags the last record of the contract table as deleted.
    void deleteLast() {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "Vertrag.dbf"));
        ASSERT_TRUE(t.goTo(t.lastRec()));
        ASSERT_TRUE(t.deleteRecord());
        t.close();
    }
    std::vector<StatisticsRow> statistics(const StatisticsSelection& s,
                                          const std::string& currency = "EURO") {
        customers::DisplayCurrency c;
        c.code = currency;
        const auto result = search::AUSWERTUNG1(folder_, s, c);
        EXPECT_TRUE(result.has_value());
        return result ? result->rows : std::vector<StatisticsRow>{};
    }
    static std::int64_t counted(const std::vector<StatisticsRow>& rows) {
        std::int64_t n = 0;
        for (const StatisticsRow& r : rows) n += r.contracts;
        return n;
    }

    testsupport::ScratchFolder scratch_{"evaluation"};
    std::string folder_;
};

TEST_F(Evaluation, StatisticsGroupLineKeyAndDescriptionWithHandComputedFigures) {
    add({
        // 10.00 monthly: 120.00 a year; began in March 1998.
        {.begin = rt::makeDate(1998, 3, 1)},
        // Kept in DM: 195.58 DM are 100.00 EUR, 19.56 DM half-yearly 20.00 EUR; cancelled;
        // began on the last day of March of another year.
        {.currency = "DEM",
         .net = 195.58,
         .instalment = 19.56,
         .mode = "1/2",
         .begin = rt::makeDate(2004, 3, 31),
         .cancelled = true},
        // Same key, other description: a row of its own; yearly payment, April.
        {.text = "Hausrat Komfort",
         .net = 50,
         .instalment = 50,
         .mode = "jährlich",
         .begin = rt::makeDate(2020, 4, 15)},
        // Health, quarterly, no start date.
        {.line = "Kranken-PKV",
         .key = "10500",
         .text = "Vollversicherung",
         .net = 300,
         .instalment = 30,
         .mode = "1/4"},
        // The same key under another line is that line's row, not added to the first.
        {.line = "Unfall",
         .key = "40100",
         .text = "Hausrat Basis",
         .net = 7,
         .instalment = 7,
         .mode = ""},
        // Other states, and a deleted contract, are not counted.
        {.state = "Fremd"},
        {.state = "Eigen ", .net = 1, .instalment = 1, .mode = "1/1"},
    });
    add({{.net = 999}});
    deleteLast();

    const auto rows = statistics({.month = 3});
    ASSERT_EQ(rows.size(), 4u);
    const StatisticsRow& basis = rows[0];
    EXPECT_EQ(basis.line, "Hausrat");
    EXPECT_EQ(basis.riskKey, "40100");
    EXPECT_EQ(basis.riskText, "Hausrat Basis");
    EXPECT_EQ(basis.contracts, 3);  // "Eigen " is the state "Eigen" trimmed
    EXPECT_EQ(basis.cancelled, 1);
    EXPECT_DOUBLE_EQ(basis.netCancelled, 100.00);
    EXPECT_DOUBLE_EQ(basis.grossCancelled, 20.00);
    EXPECT_EQ(basis.inMonth, 2);
    EXPECT_DOUBLE_EQ(basis.netMonth, 200.00);
    EXPECT_DOUBLE_EQ(basis.grossMonth, 140.00);
    EXPECT_DOUBLE_EQ(basis.netYear, 201.00);
    EXPECT_DOUBLE_EQ(basis.grossYear, 141.00);

    EXPECT_EQ(rows[1].riskText, "Hausrat Komfort");
    EXPECT_EQ(rows[1].contracts, 1);
    EXPECT_EQ(rows[1].inMonth, 0);
    EXPECT_DOUBLE_EQ(rows[1].grossYear, 50.00);

    EXPECT_EQ(rows[2].line, "Kranken-PKV");
    EXPECT_EQ(rows[2].inMonth, 0);
    EXPECT_DOUBLE_EQ(rows[2].netYear, 300.00);
    EXPECT_DOUBLE_EQ(rows[2].grossYear, 120.00);

    EXPECT_EQ(rows[3].line, "Unfall");
    EXPECT_EQ(rows[3].riskKey, "40100");
    EXPECT_DOUBLE_EQ(rows[3].grossYear, 7.00);

    // Nothing in the state: no row at all.
    EXPECT_TRUE(statistics({.month = 3, .state = "Widerruf"}).empty());
}

// The pick-list values select by trimmed exact equality; "Alle" filters nothing.
TEST_F(Evaluation, StateInsurerAndBrokerSelectExactly) {
    add({
        {.state = "Storno", .insurer = "Alsenia", .broker = "1"},
        {.state = "Stornogefahr", .insurer = "Alsenia AG", .broker = "12"},
        {.state = "Storno", .insurer = "Alsenia AG", .broker = "12"},
        {.state = "Antrag an VN", .insurer = "", .broker = ""},
        {.state = "Antrag", .insurer = "", .broker = ""},
    });
    struct Case {
        StatisticsSelection selection;
        std::int64_t expected;
    };
    const Case cases[] = {
        {{.state = "Storno"}, 2},
        {{.state = "Stornogefahr"}, 1},
        {{.state = "Storno", .broker = "1"}, 1},
        {{.state = "Storno", .broker = "12"}, 1},
        {{.state = "Storno", .insurer = "Alsenia"}, 1},
        {{.state = "Storno", .insurer = " Alsenia AG ", .broker = "12"}, 1},
        {{.state = "Antrag"}, 1},
        // An empty insurer is an insurer too: the contracts without one.
        {{.state = "Antrag", .insurer = ""}, 1},
        {{.state = "Storno", .insurer = ""}, 0},
        {{.state = ""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.state + "/" + c.selection.insurer + "/" + c.selection.broker);
        EXPECT_EQ(counted(statistics(c.selection)), c.expected);
    }
}

// Contracts saved without a state are in no state's rows: "ohne Status" counts them, and any
// other state's statistics tells how many of its selection it leaves out.
TEST_F(Evaluation, ContractsWithoutAStateAreCountedApartOrUnderOhneStatus) {
    add({
        {.state = "", .net = 40, .instalment = 4},
        {.key = "45000", .text = "Unfall Einzel", .state = "", .broker = "V200"},
        {.line = "Kranken-PKV", .key = "10500", .text = "Vollversicherung", .state = "  "},
        {.state = "Eigen"},
        {.state = "Fremd"},
    });
    struct Case {
        StatisticsSelection selection;
        std::int64_t counted;
        std::int64_t withoutState;
    };
    const Case cases[] = {
        {{.state = "Eigen"}, 1, 3},
        {{.state = "Fremd", .broker = "V200"}, 0, 1},
        {{.state = "Eigen", .lineGroup = "Sachversicherer"}, 1, 2},
        {{.state = "Eigen", .insurer = "Nordlicht"}, 0, 0},
        {{.state = "ohne Status"}, 3, 0},
        {{.state = " ohne Status ", .lineGroup = "Krankenversicherer"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection.state + "/" + c.selection.lineGroup + "/" + c.selection.broker);
        customers::DisplayCurrency euro;
        const auto result = search::AUSWERTUNG1(folder_, c.selection, euro);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(counted(result->rows), c.counted);
        EXPECT_EQ(result->withoutState, c.withoutState);
    }

    // Counted with their premiums as any state's contracts are.
    const auto rows = statistics({.state = "ohne Status"});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, "Hausrat");
    EXPECT_DOUBLE_EQ(rows[0].netYear, 40.00);
    EXPECT_DOUBLE_EQ(rows[0].grossYear, 48.00);

    // The printout of another state says how many of its selection it leaves out, below the
    // grand total; the printout of "ohne Status" has nothing left out.
    const auto printed = [this](const StatisticsSelection& s) {
        customers::DisplayCurrency euro;
        const auto result = search::AUSWERTUNG1(folder_, s, euro);
        std::vector<std::string> texts;
        if (!result) return texts;
        search::RPTAUSWERTUNG1 list(nullptr, 0, s, result->rows, "EURO", result->withoutState);
        report::Recorder rec;
        EXPECT_TRUE(list.record(rec));
        for (int p = 1; p <= rec.pageCount(); ++p)
            for (const report::TextItem& t : rec.page(p).texts()) texts.push_back(t.text);
        return texts;
    };
    const std::string note =
        "Nicht gezählt: 3 Verträge dieser Selektion ohne Vertragsstatus; sie werden unter dem "
        "Vertragsstatus \"ohne Status\" ausgewertet.";
    const auto eigen = printed({.state = "Eigen"});
    const auto total = std::find(eigen.begin(), eigen.end(), "Gesamt alle Sparten");
    const auto told = std::find(eigen.begin(), eigen.end(), note);
    ASSERT_NE(told, eigen.end());
    EXPECT_LT(total, told);
    const auto ofBroker = printed({.state = "Fremd", .broker = "V200"});
    EXPECT_NE(std::find(ofBroker.begin(), ofBroker.end(),
                        "Nicht gezählt: 1 Vertrag dieser Selektion ohne Vertragsstatus; er wird "
                        "unter dem Vertragsstatus \"ohne Status\" ausgewertet."),
              ofBroker.end());
    const auto none = printed({.state = "ohne Status"});
    EXPECT_NE(std::find(none.begin(), none.end(), "Vertragsstatus: \"ohne Status\""), none.end());
    for (const std::string& t : none) EXPECT_FALSE(t.starts_with("Nicht gezählt")) << t;
}

// The line group counts the risk keys whose first two characters lie in its range.
TEST_F(Evaluation, LineGroupsCountTheirRiskKeys) {
    const std::vector<std::string> keys = {"10500", "19999", "1",     "A1",    "22000",
                                           "23000", "25000", "39999", "40000", "99000"};
    std::vector<Row> rows;
    rows.reserve(keys.size());
    for (const std::string& k : keys) rows.push_back({.key = k, .text = "R" + k});
    add(rows);
    struct Case {
        const char* group;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {"Alle", {keys.begin(), keys.end()}},
        {"Krankenversicherer", {"10500", "19999"}},
        {"Lebensversicherer", {"22000", "23000", "25000", "39999"}},
        {"Investmentgesellschaften", {"22000"}},
        {"Bausparkassen", {"23000"}},
        {"Sachversicherer", {"40000", "99000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        std::set<std::string> got;
        for (const StatisticsRow& r : statistics({.lineGroup = c.group})) got.insert(r.riskKey);
        EXPECT_EQ(got, c.expected);
    }
}

// Every amount is shown in the display currency, also in schillings.
TEST_F(Evaluation, AmountsAreConvertedIntoTheDisplayCurrency) {
    add({{.currency = "EUR", .net = 100, .instalment = 10, .mode = "1/12"},
         {.currency = "DEM", .net = 195.58, .instalment = 19.56, .mode = "1/12"}});
    struct Case {
        const char* currency;
        double net;
        double gross;
    };
    const Case cases[] = {
        {"EURO", 100.00 + 100.00, 120.00 + 120.00},  // 19.56 DM = 10.00 EUR
        {"DM", 195.58 + 195.58, 234.72 + 234.72},    // 10 EUR = 19.56 DM
        {"ATS", 1376.03 + 1376.01, 1651.20 + 1651.32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        const auto rows = statistics({}, c.currency);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_NEAR(rows[0].netYear, c.net, 0.001);
        EXPECT_NEAR(rows[0].grossYear, c.gross, 0.001);
    }
}

// A yearly net or premium another program left as no number ("**********") is no 0,00: the
// contract is counted, left out of each sum it belongs to and named; the printed list marks
// every sum that lacks it, up to "Gesamt alle Sparten", and names it below.
TEST_F(Evaluation, AnUnreadablePremiumIsLeftOutOfTheSumsTheListMarksAndNames) {
    add({{.net = 100, .instalment = 10, .mode = "1/1", .begin = rt::makeDate(2001, 3, 1)},
         {.net = 50, .instalment = 5, .mode = "1/1", .customer = "200002"},
         {.line = "Unfall",
          .key = "45000",
          .text = "Unfall Einzel",
          .net = 30,
          .instalment = 3,
          .mode = "1/1",
          .customer = "200003"}});
    std::vector<std::string> numbers;
    {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "Vertrag.dbf"));
        for (const auto& [record, field] : {std::pair{2u, "JAHRNETTO"}, std::pair{3u, "BEITRAG"}}) {
            ASSERT_TRUE(t.goTo(record));
            const std::size_t width = std::size_t(t.fieldInfo(t.fieldPos(field))->length);
            ASSERT_TRUE(t.fieldPutRaw(field, std::string(width, '*')));
            ASSERT_TRUE(t.commit());
        }
        for (t.goTop(); !t.eof(); t.skip())
            numbers.push_back(rt::ntrim(t.fieldGet("V_NR").asNumber(), 0));
        // The contract keeps the first 15 characters of the customer's surname.
        ASSERT_TRUE(t.goTo(2));
        ASSERT_TRUE(t.fieldPut("NNAME", rt::Value("Mustermann-Lüde")));
        ASSERT_TRUE(t.commit());
    }
    {
        dbf::DbServer customers;
        ASSERT_TRUE(customers.open(folder_ + "Adressen.dbf"));
        for (customers.goTop(); !customers.eof(); customers.skip())
            if (customers.fieldTrimmed("ADRESSNR") == "200002") {
                ASSERT_TRUE(customers.fieldPut("VNAME", rt::Value("Erika")));
                ASSERT_TRUE(customers.fieldPut("NNAME", rt::Value("Mustermann-Lüdenscheidt")));
                ASSERT_TRUE(customers.commit());
            }
    }
    ASSERT_EQ(numbers.size(), 3u);
    const auto rows = statistics({.month = 3});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].contracts, 2);
    EXPECT_DOUBLE_EQ(rows[0].netYear, 100.00) << "the unreadable net is no 0,00 added";
    EXPECT_EQ(rows[0].lacking.netYear, 1);
    EXPECT_DOUBLE_EQ(rows[0].grossYear, 15.00);
    EXPECT_EQ(rows[0].lacking.grossYear, 0);
    EXPECT_EQ(rows[0].lacking.netMonth, 0) << "the March contract is readable";
    EXPECT_EQ(rows[1].lacking.grossYear, 1);
    EXPECT_EQ(rows[1].lacking.netYear, 0);
    ASSERT_EQ(rows[0].unreadable.size(), 1u);
    // The customer by the whole name the customer table keeps, not the contract's copy.
    EXPECT_EQ(rows[0].unreadable[0], "Vertrag " + numbers[1] +
                                         ", Kunde 200002 Erika Mustermann-Lüdenscheidt: "
                                         "Jahresnetto nicht lesbar");
    ASSERT_EQ(rows[1].unreadable.size(), 1u);
    EXPECT_TRUE(rows[1].unreadable[0].ends_with(": Beitrag nicht lesbar"));

    search::RPTAUSWERTUNG1 list(nullptr, 0, {.month = 3}, rows, "EURO");
    report::Recorder printed;
    ASSERT_TRUE(list.record(printed));
    ASSERT_EQ(printed.pageCount(), 1);
    const report::Page& page = printed.page(1);
    // The texts of the row that holds `label`, from the left, without leading blanks.
    const auto rowWith = [&page](const std::string& label) {
        int y = -1;
        for (const report::TextItem& t : page.texts())
            if (t.text == label) y = t.y;
        std::vector<std::string> row;
        for (const report::TextItem& t : page.texts())
            if (y >= 0 && std::abs(t.y - y) < 20 && !t.text.empty())
                row.push_back(rt::ltrim(t.text));
        return row;
    };
    EXPECT_EQ(rowWith("Gesamt alle Sparten"),
              (std::vector<std::string>{"3", "0", "0,00", "0,00", "1", "100,00", "10,00", "130,00*",
                                        "15,00*", "Gesamt alle Sparten"}));
    EXPECT_EQ(rowWith("Gesamt Hausrat"),
              (std::vector<std::string>{"2", "0", "0,00", "0,00", "1", "100,00", "10,00", "100,00*",
                                        "15,00", "Gesamt Hausrat"}));
    std::vector<std::string> texts;
    for (const report::TextItem& t : page.texts()) texts.push_back(t.text);
    const auto at = [&texts](const std::string& start) {
        return std::find_if(texts.begin(), texts.end(),
                            [&start](const std::string& t) { return t.rfind(start, 0) == 0; });
    };
    ASSERT_NE(at("* Ohne die folgenden Verträge"), texts.end());
    EXPECT_LT(at("Gesamt alle Sparten"), at("* Ohne die folgenden Verträge"));
    EXPECT_NE(at("Vertrag " + numbers[1] + ", Kunde 200002 Erika Mustermann-Lüdenscheidt:"),
              texts.end());
    EXPECT_NE(at("Vertrag " + numbers[2] + ", Kunde 200003"), texts.end());
}

TEST_F(Evaluation, CrossSellingCountsCustomersAndTheirCombinations) {
    std::vector<Row> rows = {
        {.line = "Hausrat", .customer = "200001"},
        {.line = "Haftpflicht", .customer = "200001"},
        {.line = "Leben", .state = "Fremd", .customer = "200001"},
        {.line = "Hausrat", .customer = "200002"},
        {.line = "Hausrat", .state = "eigen", .customer = "200002"},
        {.line = "Leben", .state = "Fremd", .customer = "200003"},
        {.line = "Hausrat", .state = "Eigenheim", .customer = "200003"},
        {.line = "Haftpflicht", .customer = "200005"},
        {.line = "Hausrat", .customer = "200005"},
    };
    // Eleven own contracts; the lines without a letter of their own all give S.
    for (const char* line :
         {"Kranken-GKV", "Rente-gesetzlich", "Glas", "Fonds", "Rente-privat", "Wohngebäude",
          "Berufsunfähigkeit", "Kranken-PKV", "Reisekranken", "Kraftfahrt", "Unfall"})
        rows.push_back({.line = line, .customer = "200004"});
    rows.push_back({.line = "Rechtsschutz", .customer = "200006"});
    add(rows);
    deleteLast();  // customer 200006 had only this row

    const auto figures = search::crossSellingFigures(folder_);
    ASSERT_TRUE(figures.has_value());
    const search::CrossSellingFigures& f = *figures;
    EXPECT_EQ(f.customers, 5);
    EXPECT_EQ(f.ownContracts, 2 + 2 + 0 + 11 + 2);
    EXPECT_EQ(f.withContracts[1], 3);
    EXPECT_EQ(f.withContracts[0], 0);
    EXPECT_EQ(f.moreThanTen, 1);
    EXPECT_EQ(f.withoutOwn, 1);
    using Combination = std::pair<std::string, std::int64_t>;
    const std::vector<Combination> expected = {{"HP", 2}, {"H", 1}, {"", 1}, {"BEKNSUWZ", 1}};
    EXPECT_EQ(f.combinations, expected);
    EXPECT_EQ(search::combinationText("HP"), "Kombination:  (HR)  (PHV) ");
    EXPECT_EQ(search::combinationText(""), "Kombination: ");
    EXPECT_EQ(search::combinationText("SBK"), "Kombination:  (PKV)  (BU)  (ANDERE) ");

    // An empty table: every figure 0, no combination.
    dbf::DbServer t;
    ASSERT_TRUE(t.open(folder_ + "Vertrag.dbf", false));
    ASSERT_TRUE(t.zap());
    const auto empty = search::crossSellingFigures(t);
    EXPECT_EQ(empty.customers, 0);
    EXPECT_TRUE(empty.combinations.empty());
}

}  // namespace
