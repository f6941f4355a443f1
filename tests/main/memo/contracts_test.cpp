// Kinds 4, 6 and 14 (contract dates), 7 to 9, 12 and 13 (states, claims, arrears), and the
// amounts in the display currency.

#include "tests/main/memo/memotest.h"

#include "platform/dbf/dbserver.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace {

using memotest::Row;

// Checks the reminders drawn from contracts and claims: which rows are chosen, their order, their
// counts and their converted amounts. SetUp empties both source tables so that a test counts only
// what it puts in, and contract() fills in the fields a test doesn't care about. Date, switches,
// INI keys and source rows have to be in place before run(), which builds the reminder table that
// rows(), kinds() and key() then read. The last test works the other way round: it fills the
// folder with the shared test data and derives the expected counts from the same specification.
class ContractReminders : public memotest::MemoTest {
protected:
    void SetUp() override {
        MemoTest::SetUp();
        empty("Vertrag.dbf");
        empty("Schaden.dbf");
    }
    // The row is taken by value and completed with emplace, which leaves a key that is already
    // there alone. A test's own WAEHRUNG of DEM wins over EUR, and so does an explicitly empty
    // one; only a missing key gets the default.
    void contract(Row values) {
        values.emplace("ADRESSNR", "200001");
        values.emplace("NNAME", "Müller");
        values.emplace("VERSSPARTE", "Hausrat");
        values.emplace("WAEHRUNG", "EUR");
        add("Vertrag.dbf", values);
    }
};

TEST_F(ContractReminders, ExpiringCoverNotesBetweenTodayAndTheHorizon) {
    switchOn({4});
    horizonDays(10);  // 17.03.2026 to 27.03.2026
    contract({{"VORLDECKB", "20260316"}, {"VERSNR", "gestern"}});
    // Entered before the earlier dates to show that the result is sorted by VORLDECKB. The premium
    // is in DM and comes out in euro: 195.58 / 1.95583 is 99.998, rounded to 100.
    contract({{"VORLDECKB", "20260327"},
              {"RISIKOBEZ", "Horizont"},
              {"BEITRAG", "195.58"},
              {"WAEHRUNG", "DEM"}});
    // The state Storno and the cancellation mark don't keep a cover note out of kind 4; only the
    // end date of the cover counts.
    contract({{"VORLDECKB", "20260317"},
              {"VORLDECKV", "20260217"},
              {"VORLDECKAM", "20260215"},
              {"RISIKOBEZ", "heute"},
              {"VERTRAG", "Storno"},
              {"GEKUENDIGT", "T"},
              {"GESELL", "Nordstern"},
              {"VERMITTLER", "V100"},
              {"BEITRAG", "80"}});
    contract({{"VORLDECKB", "20260318"}, {"RISIKOBEZ", "morgen"}});
    contract({{"VORLDECKB", "20260328"}, {"RISIKOBEZ", "danach"}});
    contract({{"RISIKOBEZ", "keine Deckung"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    const std::vector<Row> expected{
        {{"VORLDECKB", "20260317"},
         {"VORLDECKV", "20260217"},
         {"VORLDECKAM", "20260215"},
         {"RISIKOBEZ", "heute"},
         {"GESELL", "Nordstern"},
         {"VERMITTLER", "V100"},
         {"BEITRAG", "80"},
         {"ADRESSNR", "200001"}},
        {{"VORLDECKB", "20260318"},
         {"VORLDECKV", ""},
         {"VORLDECKAM", ""},
         {"RISIKOBEZ", "morgen"},
         {"GESELL", ""},
         {"VERMITTLER", ""},
         {"BEITRAG", "0"},
         {"ADRESSNR", "200001"}},
        {{"VORLDECKB", "20260327"},
         {"VORLDECKV", ""},
         {"VORLDECKAM", ""},
         {"RISIKOBEZ", "Horizont"},
         {"GESELL", ""},
         {"VERMITTLER", ""},
         {"BEITRAG", "100"},
         {"ADRESSNR", "200001"}},
    };
    EXPECT_EQ(rows(4, {"VORLDECKB", "VORLDECKV", "VORLDECKAM", "RISIKOBEZ", "GESELL", "VERMITTLER",
                       "BEITRAG", "ADRESSNR"}),
              expected);
    // Of the three rows one ends today and one tomorrow. The one on the horizon day appears only
    // in the total, and the contract without a VORLDECKB counts nowhere.
    EXPECT_EQ(key("AblDeckHeute"), "1");
    EXPECT_EQ(key("AblDeckMorgen"), "1");
    EXPECT_EQ(key("AblDeckUeberMorgen"), "0");
    EXPECT_EQ(key("AblDeckBis"), "3");
}

// Today 15.01.2004, notice three months, lead time two weeks: the window runs from 15.04.2004
// (E) to 29.04.2004 (F).
TEST_F(ContractReminders, NoticeDeadlinesOfCancelledAndOfUncancelledContracts) {
    setToday(2004, 1, 15);
    switchOn({6, 14});
    writeIni("Memo.ini", "Vertrag", "Kuendigung", "2 Wochen");
    struct Case {
        const char* versnr;
        const char* end;
        const char* state;
        bool cancelled, letter, renews;
        int kind;  // 0: none
    };
    // Kind 6 takes cancelled contracts ending from E to F, both days included, unless the letter
    // is printed or the state is Antrag. Kind 14 takes uncancelled ones that don't renew and has
    // no lower limit, so an end in 1999 still counts, while 30.04.2004 is a day too late. A
    // missing end date and the state Storno keep a contract out of it.
    const Case cases[] = {
        {"E bis F", "20040429", "Eigen", true, false, false, 6},
        {"nach F", "20040430", "Eigen", true, false, false, 0},
        {"vor E", "20040414", "Fremd", true, false, false, 0},
        {"am E", "20040415", "ruht-Anwartschaft", true, false, false, 6},
        {"Brief gedruckt", "20040420", "Eigen", true, true, false, 0},
        {"Antrag", "20040420", "Antrag", true, false, false, 0},
        {"alt", "19990101", "Stornogefahr", false, false, false, 14},
        {"ohne Ende", "", "Eigen", false, false, false, 0},
        {"verlängert sich", "19990101", "Eigen", false, false, true, 0},
        {"Storno", "19990101", "Storno", false, false, false, 0},
        {"bis F", "20040429", "ruht-beitragsfrei", false, false, false, 14},
        {"nach F, ungekündigt", "20040430", "Eigen", false, false, false, 0},
    };
    // Numbers the contracts from 1 in the order of the cases, so V_NR tells which case a row came
    // from: "alt" is the seventh and "bis F" the eleventh.
    int number = 0;
    for (const Case& c : cases)
        contract({{"VERSNR", c.versnr},
                  {"ENDE", c.end},
                  {"VERTRAG", c.state},
                  {"GEKUENDIGT", c.cancelled ? "T" : "F"},
                  {"KUENDSCHR", c.letter ? "T" : "F"},
                  {"VTGVERL", c.renews ? "T" : "F"},
                  {"KUEFRIST", "3"},
                  {"V_NR", std::to_string(++number)},
                  {"BEITRAG", "50"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    // In contract-end order.
    EXPECT_EQ(rows(6, {"VERSNR"}),
              (std::vector<Row>{{{"VERSNR", "am E"}}, {{"VERSNR", "E bis F"}}}));
    EXPECT_EQ(rows(14, {"VERSNR", "DATUM", "V_NR", "VERTRAG", "BEITRAG"}),
              (std::vector<Row>{{{"VERSNR", "alt"},
                                 {"DATUM", "19990101"},
                                 {"V_NR", "7"},
                                 {"VERTRAG", "Stornogefahr"},
                                 {"BEITRAG", "50"}},
                                {{"VERSNR", "bis F"},
                                 {"DATUM", "20040429"},
                                 {"V_NR", "11"},
                                 {"VERTRAG", "ruht-beitragsfrei"},
                                 {"BEITRAG", "50"}}}));
    EXPECT_EQ(key("Kuendigungen"), "2");
    EXPECT_EQ(key("AblKuend"), "2");
    EXPECT_EQ(kinds(), "6,6,14,14");
    // Memo2.ntx holds exactly the rows of kinds 6 and 14.
    dbf::DbServer memoTable;
    // Opened only after the run, because a run that finds Memo.dbf held open elsewhere ends as
    // Busy and replaces nothing.
    ASSERT_TRUE(memoTable.open(file("Memo.dbf")));
    ASSERT_TRUE(memoTable.setIndex(file("Memo2.ntx")));
    EXPECT_EQ(memoTable.orderKeyCount(), 4u);
}

// One month after 31.01.2004 is cut back to the last day of February, the 29th in a leap year.
// Without a lead time the window is that single day, so an end on 01.03. is out. Carrying the
// surplus days over into March would give 02.03. and match neither contract.
TEST_F(ContractReminders, NoticeMonthsEndInAShortMonthWithoutLeadTime) {
    setToday(2004, 1, 31);
    switchOn({6});
    for (const char* end : {"20040229", "20040301"})
        contract({{"ENDE", end}, {"VERTRAG", "Eigen"}, {"GEKUENDIGT", "T"}, {"KUEFRIST", "1"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_EQ(rows(6, {"DATUM"}), (std::vector<Row>{{{"DATUM", "20040229"}}}));
}

TEST_F(ContractReminders, StatesOnlyOfTheKindsSwitchedOn) {
    // The state is compared as a whole but without trailing blanks: the padded Stornogefahr
    // counts, "Antrag an VN" is not an Antrag.
    for (const char* state :
         {"Antrag", "Stornogefahr      ", "Deckungsauftrag", "Antrag an VN", "Eigen", "Antrag"})
        contract({{"VERTRAG", state}, {"BEGINN", "20250101"}, {"VERSNR", state}});
    switchOn({8});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_EQ(kinds(), "8,8");
    EXPECT_EQ(rows(8, {"BEGINN"}).front().at("BEGINN"), "20250101");
    // The table does hold a Stornogefahr and a Deckungsauftrag contract, but with kinds 7 and 9
    // off their counts read 0.
    EXPECT_EQ(key("Storno"), "0");
    EXPECT_EQ(key("LfdAntrag"), "2");
    EXPECT_EQ(key("LfdDeck"), "0");

    switchOn({7, 8, 9});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_EQ(key("Storno"), "1");
    EXPECT_EQ(key("LfdAntrag"), "2");
    EXPECT_EQ(key("LfdDeck"), "1");
}

TEST_F(ContractReminders, AmountsInTheDisplayCurrency) {
    switchOn({7, 13});
    // The next four contracts feed kind 7 and cover the currency cases: euro, DM written in small
    // letters, no currency, and an amount too large for some display currencies. The fifth has
    // arrears and no such state, so it shows up in kind 13 only.
    contract({{"VERTRAG", "Stornogefahr"}, {"BEITRAG", "100"}, {"WAEHRUNG", "EUR"}});
    contract({{"VERTRAG", "Stornogefahr"}, {"BEITRAG", "195.58"}, {"WAEHRUNG", "dem"}});
    contract({{"VERTRAG", "Stornogefahr"}, {"BEITRAG", "100"}, {"WAEHRUNG", ""}});
    contract({{"VERTRAG", "Stornogefahr"}, {"BEITRAG", "600000"}, {"WAEHRUNG", "EUR"}});
    contract({{"BEITRAG", "120"}, {"RUECKSTAND", "30"}, {"RUECKDAT", "20260201"}});
    struct Case {
        const char* currency;
        std::vector<std::string> premiums;  // kind 7, in row order
        const char* premium13;
        const char* arrears13;
    };
    // The amount without a currency stays 100 in every display currency. The DM amount goes to
    // schillings through an unrounded euro value: 195.58 / 1.95583 * 13.7603 is 1376.01, whereas
    // rounding to 100 euro on the way would give 1376.03.
    const Case cases[] = {
        {"EURO", {"100", "100", "100", "600000"}, "120", "30"},
        // 600,000 EUR are more DM than the reminder table's field holds: left empty.
        {"DM", {"195.58", "195.58", "100", "0"}, "234.70", "58.67"},
        // The schilling at the rate of the currency settings.
        {"ATS", {"1376.03", "1376.01", "100", "0"}, "1651.24", "412.81"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(c.currency).outcome, memo::Replacement::Replaced);
        std::vector<std::string> premiums;
        for (const Row& r : rows(7, {"BEITRAG"})) premiums.push_back(r.at("BEITRAG"));
        EXPECT_EQ(premiums, c.premiums) << c.currency;
        const std::vector<Row> arrears = rows(13, {"BEITRAG", "RUECKSTAND", "RUECKDAT"});
        // Has to stop the test on failure, since the next lines index the first element and an
        // empty vector has none.
        ASSERT_EQ(arrears.size(), 1u);
        EXPECT_EQ(arrears[0].at("BEITRAG"), c.premium13) << c.currency;
        EXPECT_EQ(arrears[0].at("RUECKSTAND"), c.arrears13) << c.currency;
        EXPECT_EQ(arrears[0].at("RUECKDAT"), "20260201");
    }
}

// The customer's first name and town come by the number alone: the name in the claim or
// contract may be older than the customer's.
TEST_F(ContractReminders, ClaimsAndArrearsCompletedByTheCustomerNumber) {
    switchOn({12, 13});
    const testdata::Customer first = testdata::customerAt(0, 6);
    const testdata::Customer third = testdata::customerAt(2, 6);
    // SCHADENART repeats the state, so the one claim that comes through shows which it was: only
    // unerledigt counts as open, not an empty state.
    for (const char* state : {"unerledigt", "erledigt", "abgelehnt", ""})
        add("Schaden.dbf", {{"ADRESSNR", first.number},
                            {"NNAME", "Altname"},
                            {"ERLEDIGT", state},
                            {"SCHADENART", state},
                            {"ZUSTAENDIG", "Frau Kern"},
                            {"GESELL", "Elbtal"}});
    // No customer has this number. The claim must still be listed, with first name and town left
    // empty.
    add("Schaden.dbf", {{"ADRESSNR", "999999"}, {"NNAME", "Weg"}, {"ERLEDIGT", "unerledigt"}});
    // Only arrears above zero make a reminder; a credit of -5 doesn't, a single cent does.
    for (const char* arrears : {"0", "-5", "0.01"})
        contract({{"ADRESSNR", third.number}, {"NNAME", "Altname"}, {"RUECKSTAND", arrears}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    const std::vector<Row> claims{
        {{"ADRESSNR", first.number},
         {"NNAME", "Altname"},
         {"VNAME", first.vname},
         {"ORT", first.ort},
         {"SCHADENART", "unerledigt"},
         {"ZUSTAENDIG", "Frau Kern"}},
        {{"ADRESSNR", "999999"},
         {"NNAME", "Weg"},
         {"VNAME", ""},
         {"ORT", ""},
         {"SCHADENART", ""},
         {"ZUSTAENDIG", ""}},
    };
    EXPECT_EQ(rows(12, {"ADRESSNR", "NNAME", "VNAME", "ORT", "SCHADENART", "ZUSTAENDIG"}), claims);
    EXPECT_EQ(key("Schaden"), "2");
    const std::vector<Row> arrears{
        {{"VNAME", third.vname}, {"ORT", third.ort}, {"RUECKSTAND", "0.01"}}};
    EXPECT_EQ(rows(13, {"VNAME", "ORT", "RUECKSTAND"}), arrears);
    EXPECT_EQ(key("Praemie"), "1");
}

// Over the shared test data as the builders make it: the states and open claims they wrote.
TEST_F(ContractReminders, StatesAndClaimsOfTheSharedTestData) {
    const testdata::ContractDataSpec spec{.contracts = 60, .customers = 6};
    testdata::buildContractData(folder_, spec);
    switchOn({7, 8, 9, 12});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    long storno = 0, antrag = 0, deckung = 0, open = 0;
    // contractAt with the same specification yields the contracts the builder wrote, so the
    // expected counts are tallied without reading the tables. Each comparison adds 1 or 0.
    for (int i = 0; i < spec.contracts; ++i) {
        const testdata::Contract c = testdata::contractAt(i, spec);
        storno += c.state == "Stornogefahr";
        antrag += c.state == "Antrag";
        deckung += c.state == "Deckungsauftrag";
        open += c.openClaims;
    }
    // Guards against an empty proof: if the test data held no such states or claims, the
    // comparisons below would pass with zeros on both sides.
    EXPECT_GT(storno + antrag + deckung, 0);
    EXPECT_GT(open, 0);
    EXPECT_EQ(key("Storno"), std::to_string(storno));
    EXPECT_EQ(key("LfdAntrag"), std::to_string(antrag));
    EXPECT_EQ(key("LfdDeck"), std::to_string(deckung));
    EXPECT_EQ(key("Schaden"), std::to_string(open));
    EXPECT_EQ(rows(12, {"ADRESSNR"}).size(), static_cast<std::size_t>(open));
}

}  // namespace
