// The allocation engine over real tables, without a window: the scheme lookup and the amounts,
// which contracts a voucher is offered, the allocated rows read back from the lines, and the
// rules of an edited cell with the counts and sums they keep.

#include <gtest/gtest.h>

#include "allocationtest.h"
#include "commission/allocation/allocation.h"
#include "commission/allocation/allocationscheme.h"
#include "commission/masterdata/mastertables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace {

using allocationtest::ContractSpec;
using allocationtest::LoadedAllocationTest;

class AllocationEngine : public LoadedAllocationTest {
protected:
    // Loads the allocation of a voucher of the insurer with the given amount to allocate.
    prov::ALLOCATION& load(const std::string& insurer, double payout, int belegId = 7,
                           const std::vector<std::string>& states = {}) {
        return loadAllocation(belegId, insurer, payout, states);
    }

    // The V_Nr of every visible row of a table, in its current order.
    static std::vector<int> numbers(grid::ArrayServer& table) {
        std::vector<int> list;
        for (table.goTop(); !table.eof(); table.skip())
            list.push_back(int(table.fieldGet("V_Nr").asNumber()));
        return list;
    }
    // The totals recomputed from the rows, to compare with the kept ones.
    static prov::AllocationTotals recount(grid::ArrayServer& table) {
        prov::AllocationTotals t;
        for (table.goTop(); !table.eof(); table.skip()) {
            ++t.count;
            t.netto += prov::toCents(table.fieldGet("Netto").asNumber());
            t.bewSumme += prov::toCents(table.fieldGet("BewSumme").asNumber());
            t.agProvW += prov::toCents(table.fieldGet("AGProvW").asNumber());
            t.vProvW += prov::toCents(table.fieldGet("VProvW").asNumber());
        }
        return t;
    }
    void expectTotalsKept() {
        for (auto [table, kept] :
             {std::pair{allocation_->OSRVOFFEN(), allocation_->openTotals()},
              std::pair{allocation_->OSRVERL(), allocation_->allocatedTotals()}}) {
            const prov::AllocationTotals actual = recount(*table);
            EXPECT_EQ(kept.count, actual.count);
            EXPECT_EQ(kept.netto, actual.netto);
            EXPECT_EQ(kept.bewSumme, actual.bewSumme);
            EXPECT_EQ(kept.agProvW, actual.agProvW);
            EXPECT_EQ(kept.vProvW, actual.vProvW);
        }
    }
};

TEST(AllocationScheme, CommissionAmountsFollowTheLinesBaseAndRoundHalfAwayFromZero) {
    struct Case {
        const char* line;
        double percentage, bewSumme, netto, amount;
    };
    const Case cases[] = {
        {"Leben", 1.5, 50000, 999, 750.00},          // valuation line: BewSumme, not Netto
        {"Hausrat", 12.5, 50000, 250, 31.25},        // other line: Netto
        {"Hausrat", 1.0, 0, 0.5, 0.01},              // 0.005 rounds up
        {"Hausrat", 1.0, 0, -0.5, -0.01},            // and a negative base away from zero
        {"Fremd = keine Vers.", 10, 100, 7, 10.00},  // the ninth valuation line
        {"Leben ", 2, 100, 0, 2.00},                 // the line is trimmed
        {"Kranken-PKV", 3, 0, 500, 0.00},            // a zero base gives nothing
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(prov::HOLESCHEMAWERT(c.line, c.percentage, c.bewSumme, c.netto), c.amount)
            << c.line << " " << c.percentage;
}

// An amount goes with its rate only when the rate gives it on the base to the cent: on a large
// base a rate of three decimals moves the amount by more than a cent, and an amount between two
// such steps goes with neither. An amount worked out on another base does not go either.
TEST(AllocationScheme, AnAmountFitsItsRateOnlyWhenTheRateGivesItToTheCent) {
    struct Case {
        double base, percentage, amount;
        bool fits;
    };
    const Case cases[] = {
        {300, 20, 60, true},                // the rate's amount
        {300, 20, 48, false},               // worked out on a base of 240
        {300, 4.17, 12.51, true},           // 12,51 typed: 4,17 %
        {300, 4.17, 10, false},             // 10,00 is 3,333 %
        {300, 3.333, 10, true},             // 9,999
        {5000, 0.667, 33.35, true},         //
        {5000, 0.667, 33.33, false},        // no rate of three decimals gives 33,33 on 5.000
        {32000, 3.125, 1000, true},         //
        {32000, 3.125, 1000.15, false},     // 3,125 % of 32.000 is 1.000,00
        {32000, 1.563, 500.16, true},       //
        {32000, 1.563, 500.07, false},      // and 1,563 % is 500,16
        {-200, 10, -20, true},              // a charge-back
        {-200, 10, 20, false},              //
        {0, 0, 30, true},                   // typed without a base: no rate to derive
        {0, 20, 0, true},                   // a rate on no base gives nothing
        {0, 20, 5, false},                  //
        {123456.78, 1.234, 1523.46, true},  // 1.523,4566...
        {123456.78, 1.234, 1523.45, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prov::amountFitsPercentage(c.base, c.percentage, c.amount), c.fits)
            << c.base << " " << c.percentage << " " << c.amount;
}

// A typed amount gives its rate with three decimals when one gives it back to the cent;
// otherwise the rates on either side of it and the amounts they give.
TEST(AllocationScheme, ATypedAmountGivesTheRateThatGivesItBackOrTheNearestOnes) {
    struct Case {
        double base, amount;
        double percentage;  // when exact
        bool exact;
        double below, belowAmount, above, aboveAmount;
    };
    const Case cases[] = {
        {200, 30, 15, true, 0, 0, 0, 0},
        {1000, 123.45, 12.345, true, 0, 0, 0, 0},  // on 1.000,00 and less every cent
        {0, 30, 0, true, 0, 0, 0, 0},              // no base, no rate
        {32000, 1000, 3.125, true, 0, 0, 0, 0},
        {32000, 1000.15, 0, false, 3.125, 1000, 3.126, 1000.32},
        {32000, 500.07, 0, false, 1.562, 499.84, 1.563, 500.16},
        {2000, 0.01, 0, false, 0, 0, 0.001, 0.02},                // the quotient 0,0005 rounds up
        {-5000, -33.33, 0, false, 0.667, -33.35, 0.666, -33.30},  // a negative base
        {123456.78, 1523.46, 1.234, true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " " + std::to_string(c.amount));
        const prov::DerivedRate rate = prov::rateForAmount(c.base, c.amount);
        EXPECT_EQ(rate.exact, c.exact);
        if (c.exact) {
            EXPECT_DOUBLE_EQ(rate.percentage, c.percentage);
            EXPECT_TRUE(prov::amountFitsPercentage(c.base, rate.percentage, c.amount));
            continue;
        }
        EXPECT_DOUBLE_EQ(rate.below, c.below);
        EXPECT_DOUBLE_EQ(rate.belowAmount, c.belowAmount);
        EXPECT_DOUBLE_EQ(rate.above, c.above);
        EXPECT_DOUBLE_EQ(rate.aboveAmount, c.aboveAmount);
    }
    const std::string notice = prov::unreachableAmountNotice(prov::rateForAmount(32000, 1000.15));
    EXPECT_EQ(notice,
              "Auf die Berechnungsbasis 32.000,00 ergibt kein Provisionssatz mit drei "
              "Nachkommastellen den Betrag 1.000,15.\r\nAm nächsten liegen 1.000,00 (3,125 %) und "
              "1.000,32 (3,126 %).\r\nDie Eingabe wurde nicht übernommen.");
}

TEST(AllocationScheme, OnlyASchemeEndingInOneToNineHasABrokerColumn) {
    EXPECT_EQ(prov::schemeNumber(rt::Symbol("Schema 3")), 3);
    EXPECT_EQ(prov::schemeNumber(rt::Symbol("SCHEMA 9")), 9);
    EXPECT_EQ(prov::schemeNumber(rt::Symbol("Schema 0")), 0);
    EXPECT_EQ(prov::schemeNumber(rt::Symbol("Schema X")), 0);
    EXPECT_EQ(prov::schemeNumber(rt::Symbol("OHNE")), 0);
    EXPECT_EQ(prov::schemeKey(" Alpha ", "Hausrat", ""), "ALPHAHAUSRAT");
}

TEST_F(AllocationEngine, BrokerSchemeAndProposalComeFromTheAgreementAndTheSchemeRow) {
    agreement("V100", true, "Schema 3");
    agreement("V1000", true, "Schema 2");
    agreement("V200", true, "");
    schemeRow("Alpha", "Hausrat", "", 12.5, {1, 2, 4.25, 3});
    schemeRow("Alpha", "Leben", "", 1.5, {0.75, 0.6});

    dbf::DbServer agreements;
    ASSERT_TRUE(agreements.open(data() + "ProvSV.dbf", true));
    agreements.setIndex(data() + "ProvSV_1.ntx");
    EXPECT_EQ(prov::ERMITTELNSCHEMAVERMITTLER(agreements, "v100 ").name(), "SCHEMA 3");
    EXPECT_EQ(prov::ERMITTELNSCHEMAVERMITTLER(agreements, "V200").name(), "OHNE");
    EXPECT_EQ(prov::ERMITTELNSCHEMAVERMITTLER(agreements, "V999").name(), "OHNE");
    // A broker number that only begins another's is not that broker.
    EXPECT_EQ(prov::ERMITTELNSCHEMAVERMITTLER(agreements, "V10").name(), "OHNE");
    agreements.close();

    dbf::DbServer scheme;
    ASSERT_TRUE(scheme.open(data() + "TabSchem.dbf", true));
    for (const char* index : {"TabSch1.ntx", "TabSch2.ntx", "TabSch3.ntx"})
        scheme.setIndex(data() + index);
    const prov::Provision hausrat =
        prov::ERMITTELNPROVISION(scheme, rt::Symbol("SCHEMA 3"), "alpha", "Hausrat", "", 0, 250);
    EXPECT_DOUBLE_EQ(hausrat.AGProvP, 12.5);
    EXPECT_DOUBLE_EQ(hausrat.AGProvW, 31.25);
    EXPECT_DOUBLE_EQ(hausrat.VProvP, 4.25);
    EXPECT_DOUBLE_EQ(hausrat.VProvW, 10.63);
    const prov::Provision leben =
        prov::ERMITTELNPROVISION(scheme, rt::Symbol("OHNE"), "Alpha", "Leben", "", 50000, 80);
    EXPECT_DOUBLE_EQ(leben.AGProvW, 750.0);
    EXPECT_DOUBLE_EQ(leben.VProvP, 0.0);
    EXPECT_DOUBLE_EQ(leben.VProvW, 0.0);
    const prov::Provision none =
        prov::ERMITTELNPROVISION(scheme, rt::Symbol("SCHEMA 3"), "Beta", "Hausrat", "", 0, 250);
    EXPECT_DOUBLE_EQ(none.AGProvP + none.AGProvW + none.VProvP + none.VProvW, 0.0);
    scheme.close();
}

TEST_F(AllocationEngine,
       CandidatesAreTheVoucherInsurersAndLinkedInsurersContractsOfBrokersWithAgreement) {
    agreement("V100", true, "Schema 1");
    agreement("V200", false, "Schema 1");
    link("Alpha", "Gamma");
    link("Beta", "Alpha");
    contracts({{.vnr = 1, .insurer = "Alpha"},
               {.vnr = 2, .insurer = "Gamma"},
               {.vnr = 3, .insurer = "Beta"},
               {.vnr = 4, .insurer = "Alpha", .broker = "V200"},
               {.vnr = 5, .insurer = "Alpha", .broker = "v100"},
               {.vnr = 6, .insurer = "Alpha", .broker = "V300"}});
    EXPECT_EQ(numbers(*load("Alpha", 100).OSRVOFFEN()), (std::vector<int>{1, 2, 5}));
    // The link is one way: Gamma's voucher does not take Alpha's contracts.
    EXPECT_EQ(numbers(*load("Gamma", 100).OSRVOFFEN()), (std::vector<int>{2}));
    EXPECT_EQ(numbers(*load("Beta", 100).OSRVOFFEN()), (std::vector<int>{1, 3, 5}));
}

TEST_F(AllocationEngine, TheStateFilterNarrowsTheCandidatesButEveryLineOfTheVoucherIsShown) {
    agreement("V100", true, "");
    agreement("V300", false, "");
    const auto recs = contracts({{.vnr = 1, .state = "Eigen"},
                                 {.vnr = 2, .state = "Antrag"},
                                 {.vnr = 3, .state = "Storno"},
                                 {.vnr = 4, .broker = "V300"}});
    // Lines of contracts the filter hides, whose broker lost his agreement, or that are gone.
    line(7, recs[1], 2);
    line(7, recs[3], 4);
    line(7, 4711, 99);
    {
        prov::ALLOCATION& a = load("Alpha", 100, 7, {"Eigen"});
        EXPECT_EQ(numbers(*a.OSRVOFFEN()), (std::vector<int>{1}));
        EXPECT_EQ(numbers(*a.OSRVERL()), (std::vector<int>{2, 4, 99}));
        expectTotalsKept();
    }
    lines_.close();
    prov::ALLOCATION& all = load("Alpha", 100, 7, {});
    EXPECT_EQ(numbers(*all.OSRVOFFEN()), (std::vector<int>{1, 3}));
    EXPECT_EQ(numbers(*all.OSRVERL()), (std::vector<int>{2, 4, 99}));
}

TEST_F(AllocationEngine, OnlyTheSchemeRowOfExactlyTheContractsRiskKeyProposes) {
    agreement("V100", true, "Schema 1");
    schemeRow("Alpha", "Hausrat", "10", 7.5, {2.5});
    schemeRow("Alpha", "Hausrat", "2", 4, {1});
    contracts({{.vnr = 1, .netto = 100, .risk = "1"},
               {.vnr = 2, .netto = 100},
               {.vnr = 3, .netto = 100, .risk = "10"},
               {.vnr = 4, .netto = 100, .risk = "2"}});
    prov::ALLOCATION& a = load("Alpha", 1000);
    grid::ArrayServer& open = *a.OSRVOFFEN();
    struct Case {
        int vnr;
        double agProvP, vProvP;
    };
    // Risk key "1" and an empty one are other contract kinds than "10": no row, no proposal.
    for (const Case& c : {Case{1, 0, 0}, Case{2, 0, 0}, Case{3, 7.5, 2.5}, Case{4, 4, 1}}) {
        ASSERT_TRUE(goToContract(open, c.vnr));
        EXPECT_DOUBLE_EQ(open.fieldGet("AGProvP").asNumber(), c.agProvP) << c.vnr;
        EXPECT_DOUBLE_EQ(open.fieldGet("VProvP").asNumber(), c.vProvP) << c.vnr;
    }
}

TEST_F(AllocationEngine, AnEditAtTheEndOfATableOrOnARowAlreadyMovedChangesNothing) {
    agreement("V100", true, "");
    contracts({{.vnr = 1, .netto = 10}, {.vnr = 2, .netto = 20}});
    prov::ALLOCATION& a = load("Alpha", 100);
    grid::ArrayServer& open = *a.OSRVOFFEN();
    open.goBottom();
    open.skip();
    ASSERT_TRUE(open.eof());
    EXPECT_EQ(a.takeOver(open, "ZuOrdErl", rt::Value(true)), prov::EditOutcome::Nothing);
    EXPECT_EQ(a.takeOver(open, "Netto", rt::Value(5.0)), prov::EditOutcome::Nothing);
    EXPECT_EQ(a.OSRVERL()->lastRec(), 0u);

    ASSERT_EQ(edit(open, 1, "ZuOrdErl", rt::Value(true)), prov::EditOutcome::Moved);
    // The grid still names the row that has gone to the other table.
    open.goTo(1);
    ASSERT_TRUE(open.deleted());
    EXPECT_EQ(a.takeOver(open, "ZuOrdErl", rt::Value(true)), prov::EditOutcome::Nothing);
    EXPECT_EQ(a.OSRVERL()->lastRec(), 1u);
    expectTotalsKept();
}

TEST_F(AllocationEngine, AllocatedRowsShowTheStoredLineAndOtherVouchersLinesDoNotCount) {
    agreement("V100", true, "Schema 1");
    schemeRow("Alpha", "Hausrat", "", 10, {5});
    const auto recs = contracts({{.vnr = 1, .netto = 100}, {.vnr = 2, .netto = 200}});
    line(7, 4711, 1,
         {{"Netto", rt::Value(90.0)},
          {"AGProvP", rt::Value(11.0)},
          {"AGProvW", rt::Value(9.9)},
          {"AbrechID", rt::Value(17)},
          {"Ende", rt::Value(rt::Date::fromYmd(2029, 6, 30))}});
    line(8, recs[1], 2, {{"AGProvW", rt::Value(1.0)}});
    prov::ALLOCATION& a = load("Alpha", 100, 7);
    ASSERT_EQ(numbers(*a.OSRVERL()), (std::vector<int>{1}));
    grid::ArrayServer& allocated = *a.OSRVERL();
    allocated.goTop();
    EXPECT_DOUBLE_EQ(allocated.fieldGet("Netto").asNumber(), 90.0);
    EXPECT_DOUBLE_EQ(allocated.fieldGet("VRecord").asNumber(), 4711);
    EXPECT_DOUBLE_EQ(allocated.fieldGet("AbrechID").asNumber(), 17);
    EXPECT_DOUBLE_EQ(allocated.fieldGet("BelegID").asNumber(), 7);
    EXPECT_TRUE(allocated.fieldGet("ZuOrdErl").asLogic());
    EXPECT_DOUBLE_EQ(a.NZUGEORDNET(), 9.9);
    EXPECT_DOUBLE_EQ(a.NNICHTZUGEORDNET(), 90.1);
    // The other voucher's line leaves contract 2 open, with its proposal.
    grid::ArrayServer& open = *a.OSRVOFFEN();
    ASSERT_EQ(numbers(open), (std::vector<int>{2}));
    open.goTop();
    EXPECT_DOUBLE_EQ(open.fieldGet("VRecord").asNumber(), recs[1]);
    EXPECT_DOUBLE_EQ(open.fieldGet("AGProvW").asNumber(), 20.0);
    EXPECT_DOUBLE_EQ(open.fieldGet("VProvW").asNumber(), 10.0);
    EXPECT_FALSE(open.fieldGet("ZuOrdErl").asLogic());
    expectTotalsKept();
}

TEST_F(AllocationEngine, AllocatingUpToTheAmountIsAcceptedAndOneCentMoreIsRefused) {
    agreement("V100", true, "");
    contracts({{.vnr = 1, .netto = 90}, {.vnr = 2, .netto = 10}, {.vnr = 3, .netto = 10.01}});
    prov::ALLOCATION& a = load("Alpha", 100);
    grid::ArrayServer& open = *a.OSRVOFFEN();
    for (int vnr : {1, 2, 3}) {
        goToContract(open, vnr);
        edit(open, vnr, "AGProvW", rt::Value(open.fieldGet("Netto").asNumber()));
    }
    EXPECT_EQ(edit(open, 1, "ZuOrdErl", rt::Value(true)), prov::EditOutcome::Moved);
    EXPECT_EQ(edit(open, 3, "ZuOrdErl", rt::Value(true)), prov::EditOutcome::RefusedLimit);
    goToContract(open, 3);
    EXPECT_FALSE(open.fieldGet("ZuOrdErl").asLogic());
    EXPECT_EQ(edit(open, 2, "ZuOrdErl", rt::Value(true)), prov::EditOutcome::Moved);
    EXPECT_DOUBLE_EQ(a.NZUGEORDNET(), 100.0);
    EXPECT_DOUBLE_EQ(a.NNICHTZUGEORDNET(), 0.0);
    EXPECT_EQ(numbers(open), (std::vector<int>{3}));
    expectTotalsKept();
}

TEST_F(AllocationEngine, AVoucherWithoutPositiveAmountTakesAnyContract) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    contracts({{.vnr = 1, .netto = 500}});
    prov::ALLOCATION& a = load("Alpha", -20);
    EXPECT_EQ(edit(*a.OSRVOFFEN(), 1, "ZuOrdErl", rt::Value(true)), prov::EditOutcome::Moved);
    EXPECT_DOUBLE_EQ(a.NNICHTZUGEORDNET(), -70.0);
}

TEST_F(AllocationEngine, ABookedRowStaysAllocatedAndAnUnbookedOneMovesBackWithAllItsColumns) {
    agreement("V100", true, "");
    const auto recs = contracts({{.vnr = 1, .netto = 100}, {.vnr = 2, .netto = 50}});
    line(7, recs[0], 1, {{"AbrechID", rt::Value(17)}, {"AGProvW", rt::Value(5.0)}});
    line(7, recs[1], 2,
         {{"AGProvW", rt::Value(2.5)},
          {"Netto", rt::Value(50.0)},
          {"Ende", rt::Value(rt::Date::fromYmd(2031, 3, 1))}});
    prov::ALLOCATION& a = load("Alpha", 100);
    const prov::AllocationTotals before = a.allocatedTotals();
    grid::ArrayServer& allocated = *a.OSRVERL();
    EXPECT_EQ(edit(allocated, 1, "ZuOrdErl", rt::Value(false)), prov::EditOutcome::RefusedBooked);
    EXPECT_EQ(a.refusedSettlement(), 17);
    goToContract(allocated, 1);
    EXPECT_TRUE(allocated.fieldGet("ZuOrdErl").asLogic());
    EXPECT_EQ(a.allocatedTotals().agProvW, before.agProvW);

    EXPECT_EQ(edit(allocated, 2, "ZuOrdErl", rt::Value(false)), prov::EditOutcome::Moved);
    grid::ArrayServer& open = *a.OSRVOFFEN();
    goToContract(open, 2);
    EXPECT_EQ(open.fieldGet("Ende").asDate(), rt::Date::fromYmd(2031, 3, 1));
    EXPECT_DOUBLE_EQ(open.fieldGet("AGProvW").asNumber(), 2.5);
    EXPECT_DOUBLE_EQ(open.fieldGet("VRecord").asNumber(), recs[1]);
    EXPECT_DOUBLE_EQ(a.NZUGEORDNET(), 5.0);
    // And forth again: counts and sums as they were.
    EXPECT_EQ(edit(open, 2, "ZuOrdErl", rt::Value(true)), prov::EditOutcome::Moved);
    EXPECT_EQ(a.allocatedTotals().count, before.count);
    EXPECT_EQ(a.allocatedTotals().agProvW, before.agProvW);
    EXPECT_EQ(a.allocatedTotals().netto, before.netto);
    EXPECT_EQ(a.openTotals().count, 0);
    expectTotalsKept();
}

TEST_F(AllocationEngine, EditedValuesRecomputeTheirPartnersOnTheLinesBase) {
    agreement("V100", true, "Schema 1");
    schemeRow("Alpha", "Hausrat", "", 10, {5});
    schemeRow("Alpha", "Leben", "", 1.5, {0.75});
    contracts({{.vnr = 1, .netto = 200},
               {.vnr = 2, .netto = 0},
               {.vnr = 3, .line = "Leben", .netto = 40, .bewSumme = 50000}});
    prov::ALLOCATION& a = load("Alpha", 1000);
    grid::ArrayServer& open = *a.OSRVOFFEN();
    struct Case {
        int vnr;
        const char* field;
        double value;
        double agProvP, agProvW, vProvP, vProvW;
    };
    const Case cases[] = {
        {1, "AGProvW", 30, 15, 30, 5, 10},           // 30 of 200 is 15 %
        {2, "AGProvW", 30, 0, 30, 5, 0},             // no base: no percentage
        {1, "VProvP", 2.5, 15, 30, 2.5, 5},          // 2.5 % of 200
        {1, "Netto", 400, 15, 60, 2.5, 10},          // both amounts follow the premium
        {3, "Netto", 999, 1.5, 750, 0.75, 375},      // a valuation line ignores the premium
        {3, "BewSumme", 10000, 1.5, 150, 0.75, 75},  // but follows its valuation sum
        {1, "VProvW", 1, 15, 60, 0.25, 1},
        {1, "AGProvP", 12.3456, 12.346, 49.38, 0.25, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edit(open, c.vnr, c.field, rt::Value(c.value)), prov::EditOutcome::Changed);
        goToContract(open, c.vnr);
        EXPECT_DOUBLE_EQ(open.fieldGet("AGProvP").asNumber(), c.agProvP) << c.field;
        EXPECT_DOUBLE_EQ(open.fieldGet("AGProvW").asNumber(), c.agProvW) << c.field;
        EXPECT_DOUBLE_EQ(open.fieldGet("VProvP").asNumber(), c.vProvP) << c.field;
        EXPECT_DOUBLE_EQ(open.fieldGet("VProvW").asNumber(), c.vProvW) << c.field;
        expectTotalsKept();
    }
    EXPECT_EQ(edit(open, 1, "Zahlweise", rt::Value(std::string("1/4"))),
              prov::EditOutcome::Changed);
    expectTotalsKept();
}

// An amount typed on a valuation sum of 32.000,00 that no rate of three decimals gives is taken
// back whole: the row keeps the rate and amount it had, the sums stay, and the refusal knows the
// amounts beside it. One a rate gives is taken with that rate.
TEST_F(AllocationEngine, ATypedAmountNoRateGivesIsTakenBackAndOneThatARateGivesTakesIt) {
    agreement("V100", true, "Schema 1");
    schemeRow("Alpha", "Leben", "", 3, {1.5});
    contracts({{.vnr = 1, .line = "Leben", .netto = 80, .bewSumme = 32000}});
    prov::ALLOCATION& a = load("Alpha", 5000);
    grid::ArrayServer& open = *a.OSRVOFFEN();
    struct Case {
        const char* field;
        double typed;
        prov::EditOutcome outcome;
        double agProvP, agProvW, vProvP, vProvW;
    };
    const Case cases[] = {
        {"AGProvW", 1000.15, prov::EditOutcome::RefusedUnreachable, 3, 960, 1.5, 480},
        {"AGProvW", 1000, prov::EditOutcome::Changed, 3.125, 1000, 1.5, 480},
        {"VProvW", 500.07, prov::EditOutcome::RefusedUnreachable, 3.125, 1000, 1.5, 480},
        {"VProvP", 1.563, prov::EditOutcome::Changed, 3.125, 1000, 1.563, 500.16},
        {"VProvW", -500.07, prov::EditOutcome::RefusedUnreachable, 3.125, 1000, 1.563, 500.16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.typed));
        EXPECT_EQ(edit(open, 1, c.field, rt::Value(c.typed)), c.outcome);
        goToContract(open, 1);
        EXPECT_DOUBLE_EQ(open.fieldGet("AGProvP").asNumber(), c.agProvP);
        EXPECT_DOUBLE_EQ(open.fieldGet("AGProvW").asNumber(), c.agProvW);
        EXPECT_DOUBLE_EQ(open.fieldGet("VProvP").asNumber(), c.vProvP);
        EXPECT_DOUBLE_EQ(open.fieldGet("VProvW").asNumber(), c.vProvW);
        expectTotalsKept();
        if (c.outcome == prov::EditOutcome::RefusedUnreachable) {
            EXPECT_DOUBLE_EQ(a.refusedAmount().base, 32000);
            EXPECT_DOUBLE_EQ(a.refusedAmount().amount, c.typed);
        }
    }
}

TEST_F(AllocationEngine, AReloadCountsEveryAllocatedRowOnceAndDropsUnsavedMoves) {
    agreement("V100", true, "");
    const auto recs = contracts({{.vnr = 1, .netto = 10}, {.vnr = 2, .netto = 20}});
    line(7, recs[0], 1, {{"Netto", rt::Value(10.0)}});
    prov::ALLOCATION& a = load("Alpha", 100);
    edit(*a.OSRVOFFEN(), 2, "ZuOrdErl", rt::Value(true));
    EXPECT_EQ(a.allocatedTotals().count, 2);
    EXPECT_TRUE(a.VERTRAEGEAUFNEHMEN(program(), data(), lines_));
    EXPECT_EQ(a.allocatedTotals().count, 1);
    EXPECT_EQ(a.allocatedTotals().netto, 1000);
    EXPECT_EQ(a.openTotals().count, 1);
    expectTotalsKept();
}

TEST_F(AllocationEngine, AReloadUnderAnotherFilterKeepsWhatWasDoneToTheRowsStillShown) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    const auto recs = contracts({{.vnr = 1, .netto = 100},
                                 {.vnr = 2, .netto = 200},
                                 {.vnr = 3, .netto = 300},
                                 {.vnr = 4, .state = "Storno", .netto = 400},
                                 {.vnr = 5, .netto = 500}});
    line(7, recs[4], 5, {{"Netto", rt::Value(500.0)}, {"AGProvW", rt::Value(50.0)}});
    voucher(7, "Alpha", 1000, 0);
    prov::ALLOCATION& a = load("Alpha", 1000, 7, {"Eigen"});
    ASSERT_EQ(numbers(*a.OSRVOFFEN()), (std::vector<int>{1, 2, 3}));
    // Contract 1 ticked across with a typed net premium, contract 2 typed only, the line of
    // contract 5 taken back; contract 3 untouched, and the main program changes its premium.
    edit(*a.OSRVOFFEN(), 1, "Netto", rt::Value(150.0));
    edit(*a.OSRVOFFEN(), 1, "ZuOrdErl", rt::Value(true));
    edit(*a.OSRVOFFEN(), 2, "AGProvW", rt::Value(30.0));
    edit(*a.OSRVERL(), 5, "ZuOrdErl", rt::Value(false));
    {
        dbf::DbServer vertrag;
        ASSERT_EQ(prov::openContractTable(vertrag, program()), "");
        ASSERT_TRUE(vertrag.goTo(recs[2]));
        ASSERT_TRUE(vertrag.fieldPut("Netto", rt::Value(333.0)));
        ASSERT_TRUE(vertrag.commit());
        vertrag.close();
    }

    // Every state: contract 4 comes in, everything done is still there.
    a.setStates({});
    ASSERT_TRUE(a.RELOADKEEPINGCHANGES(program(), data(), lines_));
    EXPECT_EQ(numbers(*a.OSRVERL()), (std::vector<int>{1}));
    EXPECT_EQ(numbers(*a.OSRVOFFEN()), (std::vector<int>{2, 3, 4, 5}));
    goToContract(*a.OSRVERL(), 1);
    EXPECT_DOUBLE_EQ(a.OSRVERL()->fieldGet("Netto").asNumber(), 150.0);
    EXPECT_DOUBLE_EQ(a.OSRVERL()->fieldGet("AGProvW").asNumber(), 15.0);
    goToContract(*a.OSRVOFFEN(), 2);
    EXPECT_DOUBLE_EQ(a.OSRVOFFEN()->fieldGet("AGProvW").asNumber(), 30.0);
    EXPECT_DOUBLE_EQ(a.OSRVOFFEN()->fieldGet("AGProvP").asNumber(), 15.0);
    goToContract(*a.OSRVOFFEN(), 3);
    EXPECT_DOUBLE_EQ(a.OSRVOFFEN()->fieldGet("Netto").asNumber(), 333.0);
    expectTotalsKept();

    // Only "Storno": the ticked contract stays allocated although the filter hides it, the
    // typed-only contract 2 is no longer shown, the line taken back stays taken back. The save
    // writes what was done.
    a.setStates({"Storno"});
    ASSERT_TRUE(a.RELOADKEEPINGCHANGES(program(), data(), lines_));
    EXPECT_EQ(numbers(*a.OSRVERL()), (std::vector<int>{1}));
    EXPECT_EQ(numbers(*a.OSRVOFFEN()), (std::vector<int>{4, 5}));
    expectTotalsKept();
    ASSERT_EQ(saveAllocation(0), prov::SaveOutcome::Saved);
    const std::vector<std::uint32_t> saved = linesOf(7);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_DOUBLE_EQ(field(data() + "TabProZ.dbf", saved[0], "V_Nr").asNumber(), 1);
    EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[0], "Netto").asNumber(), 150.0);
}

TEST_F(AllocationEngine, ALoadThatCannotOpenATableNamesItAndKeepsTheRowsItHad) {
    agreement("V100", true, "");
    contracts({{.vnr = 1, .netto = 100}, {.vnr = 2, .netto = 200}});
    prov::ALLOCATION& a = load("Alpha", 1000);
    edit(*a.OSRVOFFEN(), 1, "ZuOrdErl", rt::Value(true));
    for (const std::string table : {"TabSchem.dbf", "ProvSV.dbf", "TabGRel.dbf", "Vertrag.dbf"}) {
        SCOPED_TRACE(table);
        dbf::DbServer other;
        ASSERT_TRUE(other.open((table == "Vertrag.dbf" ? program() : data()) + table, false));
        EXPECT_FALSE(a.RELOADKEEPINGCHANGES(program(), data(), lines_));
        EXPECT_EQ(a.unavailableTable(), table);
        EXPECT_EQ(numbers(*a.OSRVERL()), (std::vector<int>{1}));
        EXPECT_EQ(numbers(*a.OSRVOFFEN()), (std::vector<int>{2}));
        expectTotalsKept();
        if (table == "ProvSV.dbf") {
            EXPECT_FALSE(a.VERMITTLERLADEN(data()));
            EXPECT_EQ(a.AVERMITTLER(), (std::vector<std::string>{"V100"}));
        }
        other.close();
    }
    EXPECT_TRUE(a.RELOADKEEPINGCHANGES(program(), data(), lines_));
    EXPECT_EQ(a.unavailableTable(), "");
}

// Every value of every visible row, in the table's order.
std::vector<std::vector<rt::Value>> rowsOf(grid::ArrayServer& table) {
    std::vector<std::vector<rt::Value>> rows;
    for (const std::uint32_t recno : table.visibleRecNos()) {
        std::vector<rt::Value>& row = rows.emplace_back();
        for (int pos = 1; pos <= table.fCount(); ++pos) row.push_back(table.valueAt(recno, pos));
    }
    return rows;
}

void expectSameRows(grid::ArrayServer& reloaded, grid::ArrayServer& fresh) {
    const auto got = rowsOf(reloaded);
    const auto expected = rowsOf(fresh);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), expected[r].size());
        for (std::size_t c = 0; c < got[r].size(); ++c) {
            SCOPED_TRACE("row " + std::to_string(r + 1) + " " + reloaded.fieldName(int(c) + 1));
            EXPECT_EQ(got[r][c].type(), expected[r][c].type());
            EXPECT_TRUE(rt::exactEquals(got[r][c], expected[r][c]))
                << rt::toDisplayText(got[r][c]) << " / " << rt::toDisplayText(expected[r][c]);
        }
    }
}

TEST_F(AllocationEngine, AReloadAfterTheTablesChangedHoldsWhatAFreshLoadHolds) {
    agreement("V100", true, "Schema 1");
    schemeRow("Alpha", "Gebäude", "R1", 10, {5});
    const auto recs = contracts({{.vnr = 1, .line = "Gebäude", .netto = 100, .risk = "R1"},
                                 {.vnr = 2, .netto = 200, .zahlweise = "monatlich"},
                                 {.vnr = 3, .line = "Gebäude", .netto = 300, .risk = "R1"},
                                 {.vnr = 4, .netto = 400}});
    const std::string longText = "Einfamilienhaus mit Garage und Gartenhäuschen";
    const std::uint32_t line1 = line(7, recs[0], 1,
                                     {{"Netto", rt::Value(90.0)},
                                      {"AbrechID", rt::Value(17)},
                                      {"Risikobez", rt::Value(longText)},
                                      {"ProvStatus", rt::Value("gebucht am Monatsende")},
                                      {"Ende", rt::Value(rt::Date::fromYmd(2029, 6, 30))}});
    const std::uint32_t line2 = line(7, recs[1], 2,
                                     {{"Netto", rt::Value(190.0)},
                                      {"Risikobez", rt::Value(longText)},
                                      {"Zahlweise", rt::Value("vierteljährlich")}});
    prov::ALLOCATION& a = load("Alpha", 1000);
    ASSERT_EQ(numbers(*a.OSRVERL()), (std::vector<int>{1, 2}));
    ASSERT_EQ(numbers(*a.OSRVOFFEN()), (std::vector<int>{3, 4}));
    // An unsaved move leaves a deleted row behind in the open list.
    edit(*a.OSRVOFFEN(), 3, "ZuOrdErl", rt::Value(true));

    // The first line goes (its contract is open again, filled into a row that held a line), the
    // second loses its texts, contract 3 its policy number, and contract 4 gets a line.
    ASSERT_TRUE(lines_.goTo(line1));
    ASSERT_TRUE(lines_.deleteRecord());
    ASSERT_TRUE(lines_.goTo(line2));
    ASSERT_TRUE(lines_.fieldPut("Risikobez", rt::Value("")));
    ASSERT_TRUE(lines_.fieldPut("Zahlweise", rt::Value("")));
    ASSERT_TRUE(lines_.fieldPut("Ende", rt::Value(rt::Date())));
    ASSERT_TRUE(lines_.commit());
    {
        dbf::DbServer vertrag;
        ASSERT_EQ(prov::openContractTable(vertrag, program()), "");
        ASSERT_TRUE(vertrag.goTo(recs[2]));
        ASSERT_TRUE(vertrag.fieldPut("VersNr", rt::Value("")));
        ASSERT_TRUE(vertrag.commit());
        vertrag.close();
    }
    lines_.close();
    line(7, recs[3], 4, {{"Netto", rt::Value(40.0)}});
    ASSERT_TRUE(prov::openMasterTable(lines_, data(), "TabProZ.dbf"));

    ASSERT_TRUE(a.VERTRAEGEAUFNEHMEN(program(), data(), lines_));
    prov::ALLOCATION fresh(7, "Alpha", 1000);
    fresh.VERMITTLERLADEN(data());
    ASSERT_TRUE(fresh.VERTRAEGEAUFNEHMEN(program(), data(), lines_));
    EXPECT_EQ(numbers(*a.OSRVERL()), (std::vector<int>{2, 4}));
    EXPECT_EQ(numbers(*a.OSRVOFFEN()), (std::vector<int>{1, 3}));
    expectSameRows(*a.OSRVERL(), *fresh.OSRVERL());
    expectSameRows(*a.OSRVOFFEN(), *fresh.OSRVOFFEN());
    a.OSRVERL()->goTop();
    EXPECT_EQ(a.OSRVERL()->fieldGet("Risikobez").asString(), std::string(45, ' '));
    for (auto [reloaded, kept] : {std::pair{a.openTotals(), fresh.openTotals()},
                                  std::pair{a.allocatedTotals(), fresh.allocatedTotals()}}) {
        EXPECT_EQ(reloaded.count, kept.count);
        EXPECT_EQ(reloaded.netto, kept.netto);
        EXPECT_EQ(reloaded.agProvW, kept.agProvW);
        EXPECT_EQ(reloaded.vProvW, kept.vProvW);
    }
    // Once more after another unsaved move: now rows the last load left over are filled too.
    edit(*a.OSRVERL(), 2, "ZuOrdErl", rt::Value(false));
    ASSERT_TRUE(a.VERTRAEGEAUFNEHMEN(program(), data(), lines_));
    expectSameRows(*a.OSRVERL(), *fresh.OSRVERL());
    expectSameRows(*a.OSRVOFFEN(), *fresh.OSRVOFFEN());
    expectTotalsKept();
}

}  // namespace
