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

// On a large base a rate of three decimals moves the amount by more than a cent: many an amount
// the insurer pays is none that a rate gives back. Such an amount still belongs to the rate
// derived from it, and the rate is shown marked; an amount worked out on another base belongs to
// neither.
TEST(AllocationScheme, AnAmountBelongsToTheRateThatGivesItOrThatItGives) {
    struct Case {
        double base, percentage, amount;
        bool gives;  // base x rate is the amount to the cent
        bool agree;  // amount and rate belong together
        const char* shown;
    };
    const Case cases[] = {
        {300, 20, 60, true, true, "20,000"},
        {300, 20, 48, false, false, "≈ 20,000"},  // worked out on a base of 240
        {300, 3.333, 10, true, true, "3,333"},    // 9,999
        {5000, 0.667, 33.33, false, true, "≈ 0,667"},
        {32000, 3.125, 1000, true, true, "3,125"},
        {32000, 3.281, 1050, false, true, "≈ 3,281"},  // 3,281 % of 32.000 is 1.049,92
        {32000, 3.282, 1050, false, false, "≈ 3,282"},
        {32000, 0.781, 250, false, true, "≈ 0,781"},     // and 0,781 % is 249,92
        {32000, 3.281, 984.3, false, false, "≈ 3,281"},  // 3,281 % of 30.000
        {-200, 10, -20, true, true, "10,000"},           // a charge-back
        {-200, 10, 20, false, false, "≈ 10,000"},
        {-32000, 3.281, -1050, false, true, "≈ 3,281"},
        {0, 0, 30, false, true, "≈ 0,000"},  // typed without a base: no rate to derive
        {0, 20, 0, true, true, "20,000"},    // a rate on no base gives nothing
        {0, 20, 5, false, false, "≈ 20,000"},
        {123456.78, 1.234, 1523.46, true, true, "1,234"},  // 1.523,4566...
        {123456.78, 1.234, 1523.45, false, true, "≈ 1,234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " " + std::to_string(c.percentage) + " " +
                     std::to_string(c.amount));
        EXPECT_EQ(prov::rateGivesAmount(c.base, c.percentage, c.amount), c.gives);
        EXPECT_EQ(prov::figuresAgree(c.base, c.percentage, c.amount), c.agree);
        EXPECT_EQ(prov::rateText(c.base, c.percentage, c.amount), c.shown);
    }
}

// A typed amount gives the rate of three decimals that gives it back to the cent where there is
// one (a rate the row keeps first, then the quotient rounded or its neighbour), else the
// quotient rounded, which is then marked.
TEST(AllocationScheme, ATypedAmountGivesTheRateThatGivesItBackOrItsQuotientRounded) {
    struct Case {
        double base, amount, percentage;
        bool exact;
        std::vector<double> kept = {};
    };
    const Case cases[] = {
        {200, 30, 15, true},
        {1000, 123.45, 12.345, true},  // on 1.000,00 and less every cent
        {0, 30, 0, false},             // no base, no rate
        {0, 0, 0, true},
        {32000, 1000, 3.125, true},
        {32000, 1000.15, 3.125, false},
        {32000, 1050, 3.281, false},  // 3,28125 %
        {32000, 250, 0.781, false},
        {2000, 0.01, 0.001, false},     // the quotient 0,0005 rounds up
        {-5000, -33.33, 0.667, false},  // a negative base
        {123456.78, 1523.46, 1.234, true},
        {300, 10.00, 3.333, true},  // 3,3333... rounded gives 9,999 and so 10,00
        // The amount a row's rate gave, typed again: the row keeps its rate, which the
        // quotient's rounding (10,002; 3,999) would have replaced.
        {237.45, 23.75, 10.002, true},
        {237.45, 23.75, 10, true, {10}},
        {812.37, 32.49, 3.999, true},
        {812.37, 32.49, 4, true, {4}},
        {812.37, 32.49, 4, true, {4.5, 4}},  // the rate read with, behind one typed since
        {812.37, 32.50, 4.001, true, {4}},   // a rate that no longer gives it is not kept
        {32000, 1050, 3.281, false, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " " + std::to_string(c.amount));
        const prov::DerivedRate rate = prov::rateForAmount(c.base, c.amount, c.kept);
        EXPECT_DOUBLE_EQ(rate.amount, c.amount);
        EXPECT_DOUBLE_EQ(rate.percentage, c.percentage);
        EXPECT_EQ(rate.exact, c.exact);
        EXPECT_EQ(prov::rateGivesAmount(c.base, rate.percentage, c.amount), c.exact);
        EXPECT_TRUE(prov::figuresAgree(c.base, rate.percentage, c.amount));
    }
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

// The filters compare the texts trimmed and the broker in upper case, whatever the letters: plain
// ASCII, read from the stored bytes, and umlauts, which the code page turns into other bytes.
TEST_F(AllocationEngine, CandidatesAreFoundByTheirTrimmedTextsWithUmlautsAndBlanksAlike) {
    agreement("V100", true, "");
    agreement("MÜ200", true, "");
    link("Über-Rhein", "Alpha");
    contracts({{.vnr = 1, .insurer = "Über-Rhein"},
               {.vnr = 2, .insurer = "Über-Rhein", .broker = " v100"},
               {.vnr = 3, .insurer = "Über-Rhein", .broker = "mÜ200"},
               {.vnr = 4, .insurer = "Über-Rhein", .broker = "MÜ20"},
               {.vnr = 5, .insurer = "über-Rhein"},
               {.vnr = 6, .insurer = "Alpha", .broker = "V100", .state = " Storno"},
               {.vnr = 7, .insurer = "Alpha", .state = "Antrag"},
               {.vnr = 8, .insurer = "Ueber-Rhein"}});
    EXPECT_EQ(numbers(*load("Über-Rhein", 100, 7, {"Eigen", "Storno"}).OSRVOFFEN()),
              (std::vector<int>{1, 2, 3, 6}));
    lines_.close();
    EXPECT_EQ(numbers(*load("Über-Rhein", 100, 7, {}).OSRVOFFEN()),
              (std::vector<int>{1, 2, 3, 6, 7}));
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

// A charge-back is bound as a positive voucher is, in its own sign: a row that would take the
// allocated amounts below it is refused, one toward zero is taken; a voucher of 0,00 takes any.
TEST_F(AllocationEngine, AChargeBackIsAllocatedUpToItsAmountInItsOwnSign) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 100, {});
    contracts({{.vnr = 1, .netto = -315},
               {.vnr = 2, .netto = -100},
               {.vnr = 3, .netto = -0.01},
               {.vnr = 4, .netto = 50}});
    prov::ALLOCATION& a = load("Alpha", -100);
    grid::ArrayServer& open = *a.OSRVOFFEN();
    struct Step {
        int vnr;
        prov::EditOutcome outcome;
        double allocated;
    };
    const Step steps[] = {
        {1, prov::EditOutcome::RefusedLimit, 0},     // -315,00 of -100,00
        {2, prov::EditOutcome::Moved, -100},         // exactly the charge-back
        {3, prov::EditOutcome::RefusedLimit, -100},  // one cent beyond
        {4, prov::EditOutcome::Moved, -50},          // a credit goes toward zero
        {3, prov::EditOutcome::Moved, -50.01},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.vnr);
        EXPECT_EQ(edit(open, s.vnr, "ZuOrdErl", rt::Value(true)), s.outcome);
        EXPECT_DOUBLE_EQ(a.NZUGEORDNET(), s.allocated);
        expectTotalsKept();
    }
    EXPECT_EQ(numbers(open), (std::vector<int>{1}));
    goToContract(open, 1);
    EXPECT_FALSE(open.fieldGet("ZuOrdErl").asLogic());

    prov::ALLOCATION& none = load("Alpha", 0);
    EXPECT_EQ(edit(*none.OSRVOFFEN(), 1, "ZuOrdErl", rt::Value(true)), prov::EditOutcome::Moved);
    EXPECT_DOUBLE_EQ(none.NNICHTZUGEORDNET(), 315.0);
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

// Amounts typed on a valuation sum of 32.000,00, where a rate of three decimals moves the amount
// by 0,32: each is kept to the cent and its rate follows with three decimals, whether or not it
// gives the amount back. The same valuation sum typed again leaves the typed amounts; another
// one works the amounts out from the rates.
TEST_F(AllocationEngine, ATypedAmountIsKeptToTheCentAndItsRateFollowsWithThreeDecimals) {
    agreement("V100", true, "Schema 1");
    schemeRow("Alpha", "Leben", "", 3, {1.5});
    contracts({{.vnr = 1, .line = "Leben", .netto = 80, .bewSumme = 32000}});
    prov::ALLOCATION& a = load("Alpha", 5000);
    grid::ArrayServer& open = *a.OSRVOFFEN();
    struct Case {
        const char* field;
        double typed;
        double agProvP, agProvW, vProvP, vProvW;
    };
    const Case cases[] = {
        {"AGProvW", 1050, 3.281, 1050, 1.5, 480},
        {"VProvW", 250, 3.281, 1050, 0.781, 250},
        {"VProvP", 1.563, 3.281, 1050, 1.563, 500.16},
        {"VProvW", -500.07, 3.281, 1050, -1.563, -500.07},
        {"AGProvW", 1000, 3.125, 1000, -1.563, -500.07},
        {"BewSumme", 32000, 3.125, 1000, -1.563, -500.07},
        {"BewSumme", 30000, 3.125, 937.5, -1.563, -468.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.typed));
        EXPECT_EQ(edit(open, 1, c.field, rt::Value(c.typed)), prov::EditOutcome::Changed);
        goToContract(open, 1);
        EXPECT_DOUBLE_EQ(open.fieldGet("AGProvP").asNumber(), c.agProvP);
        EXPECT_DOUBLE_EQ(open.fieldGet("AGProvW").asNumber(), c.agProvW);
        EXPECT_DOUBLE_EQ(open.fieldGet("VProvP").asNumber(), c.vProvP);
        EXPECT_DOUBLE_EQ(open.fieldGet("VProvW").asNumber(), c.vProvW);
        expectTotalsKept();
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
    a.setContractWrite(*a.OSRVOFFEN(), "Netto", true);  // "Ja" to the window's question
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
    // writes what was done, the net premium confirmed for the contract too.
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
                                      {"ProvStatus", rt::Value("gebucht zum Quartal")},
                                      {"Ende", rt::Value(rt::Date::fromYmd(2029, 6, 30))}});
    const std::uint32_t line2 = line(7, recs[1], 2,
                                     {{"Netto", rt::Value(190.0)},
                                      {"Risikobez", rt::Value(longText)},
                                      {"Zahlweise", rt::Value("1/4 jährlich")}});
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
