// The settlement computation over real tables: which lines are open, when a voucher counts as
// paid, the cancellation reserve up to the broker's cap, and the open settlement per broker.

#include <gtest/gtest.h>

#include "commission/settlement/settlementcomputation.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/os/files.h"
#include "platform/runtime/strings.h"
#include "settlementfixture.h"

namespace {

using settlementtest::Line;
using settlementtest::SettlementTest;

// Runs the settlement computation on real tables in a scratch folder and compares the rows and
// sums it yields with hand-worked figures. A test first writes agreements, vouchers and lines
// through the fixture, then calls run(), which reads the broker accounts and reserve lines and
// hands them to the pass with the open tables. The pass returns one table of open lines and one of
// sums per broker, and moves the balances in the accounts it was given. Rows must be written
// before run(), and the accounts hold their final balances only after it. A few tests call the
// reserve, payment and reading functions directly.
class Computation : public SettlementTest {
protected:
    // Reads brokers, reserve lines and runs the pass as the window does.
    prov::SettlementPass run() {
        // Only the reading of the accounts needs this server, so it is local. The servers for
        // lines and vouchers are members and outlive the call, which lets a test check the state
        // the pass leaves them in.
        dbf::DbServer agreements;
        openTable(agreements, "ProvSV.dbf");
        brokers = prov::readSettlementBrokers(agreements);
        reserveLines = prov::readReserveLines(data()).value();
        openTable(lines, "TabProZ.dbf");
        openTable(vouchers, "ProvGB.dbf");
        // The accounts go in with the balances stored in ProvSV.dbf and come back changed: a
        // broker stored with 480 who has 20 withheld stands at 500 afterwards.
        return prov::computeOpenSettlements(lines, vouchers, brokers.accounts, reserveLines);
    }

    // The member order matters, because rowsOf fills the struct by position.
    struct Row {
        double commission, reserve, payout;
        bool paid;
    };
    // Copies the whole table in its current order, so rows[0] is the first row shown and not
    // necessarily record 1. It leaves the table at its end; a test that reads fields afterwards
    // has to call goTop() first.
    static std::vector<Row> rowsOf(grid::ArrayServer& table) {
        std::vector<Row> rows;
        for (table.goTop(); !table.eof(); table.skip(1))
            rows.push_back(
                {table.fieldGet("VProvW").asNumber(), table.fieldGet("VStoRes").asNumber(),
                 table.fieldGet("Auszahl").asNumber(), table.fieldGet("ProvEin").asLogic()});
        return rows;
    }

    // Filled by run(); until then there is no account to look at.
    prov::SettlementBrokers brokers;
    std::vector<std::string> reserveLines;
    dbf::DbServer lines;
    dbf::DbServer vouchers;
};

// Works the cap through one broker: the balance starts at 480 of 500, so 20 can still be withheld.
// The first line takes 10 % of 100 and brings it to 490, the unpaid line takes nothing, and the
// third gets only the last 10.
TEST_F(Computation, TheReserveStopsAtTheCapAndOnlyPaidLinesArePaidOut) {
    addAgreement("V100", true, 10, 500, 480);
    addVoucher(1, today());
    addVoucher(2, {});
    addLines({{"V100", "Leben", 100, 1}, {"V100", "Leben", 150, 2}, {"V100", "Leben", 300, 1}});
    prov::SettlementPass pass = run();

    const std::vector<Row> rows = rowsOf(*pass.openLines);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].reserve, 10);
    EXPECT_DOUBLE_EQ(rows[0].payout, 90);
    EXPECT_TRUE(rows[0].paid);
    // Nothing is withheld from an unpaid line: it neither keeps a reserve nor uses the cap.
    EXPECT_DOUBLE_EQ(rows[1].reserve, 0);
    EXPECT_DOUBLE_EQ(rows[1].payout, 0);
    EXPECT_FALSE(rows[1].paid);
    EXPECT_DOUBLE_EQ(rows[2].reserve, 10);  // 30 would pass the cap
    EXPECT_DOUBLE_EQ(rows[2].payout, 290);
    // 480 + 10 + 10: the balance ends on the cap, not at the 520 that a full 30 for the third line
    // would give.
    EXPECT_DOUBLE_EQ(brokers.accounts[0].balance, 500);

    grid::ArrayServer& open = *pass.openSettlements;
    ASSERT_EQ(open.recCount(), 1u);
    open.goTop();
    EXPECT_EQ(open.fieldGet("Vermittler").asString(), "V100");
    // Commission counts the unpaid line too (100 + 150 + 300), while the payout holds paid lines
    // only (90 + 290). The payout is therefore not commission less reserve, which would be 530.
    EXPECT_DOUBLE_EQ(open.fieldGet("VProvW").asNumber(), 550);
    EXPECT_DOUBLE_EQ(open.fieldGet("VStoRes").asNumber(), 20);
    EXPECT_DOUBLE_EQ(open.fieldGet("Auszahl").asNumber(), 380);
    EXPECT_DOUBLE_EQ(open.fieldGet("AbrNummer").asNumber(), 0);

    // The rows carry the line's record number and the line's own fields.
    pass.openLines->goTop();
    EXPECT_EQ(pass.openLines->fieldGet("ZRecord").asNumber(), 1);
    // The fixture stores record number + 100 in VRecord, so the first line has 101 and a mix-up
    // with ZRecord would show.
    EXPECT_EQ(pass.openLines->fieldGet("VRecord").asNumber(), 101);
    EXPECT_EQ(rt::rtrim(pass.openLines->fieldGet("Gesell").asString()), "Versicherer 1");
    EXPECT_EQ(pass.openLines->fieldGet("Beginn").asDate(), rt::Date::fromYmd(2025, 1, 1));
    // The lines' server is back on its first index at the top.
    EXPECT_EQ(lines.order(), 1);
    // No temporary index may remain in the data folder once the pass is done.
    EXPECT_FALSE(os::fileExists(data() + "Temp1.ntx"));
}

// Calls lineReserve without tables. It returns the amount to withhold and adds the same amount to
// the account's balance, so each case checks both. With 520 on an account capped at 500, the 10
// for the line would make 530; the result is -20, which pays the excess back and lands on 500.
TEST_F(Computation, ReserveRules) {
    struct Case {
        const char* what;
        double percent, cap, balance, commission;
        double reserve, balanceAfter;
    };
    const Case cases[] = {
        {"below the cap", 10, 500, 0, 100, 10, 10},
        {"halves round away from zero", 10, 500, 0, 0.05, 0.01, 0.01},
        {"negative halves too", 10, 500, 0, -0.05, -0.01, -0.01},
        {"balance above the cap", 10, 500, 520, 100, -20, 500},
        {"zero percent above the cap", 0, 500, 520, 100, -20, 500},
        {"zero cap and balance", 10, 0, 0, 100, 0, 0},
        {"a chargeback lowers the balance below zero", 10, 500, 0, -100, -10, -10},
        {"exactly at the cap", 10, 20, 10, 100, 10, 20},
    };
    for (const Case& c : cases) {
        // A fresh account for each case, since the call changes the balance and would otherwise
        // carry it into the next one.
        prov::ReserveAccount account{"V1", c.percent, c.cap, c.balance};
        EXPECT_DOUBLE_EQ(prov::lineReserve(c.commission, &account), c.reserve) << c.what;
        EXPECT_DOUBLE_EQ(account.balance, c.balanceAfter) << c.what;
    }
    // Without an agreement: percentage, cap and balance 0.
    EXPECT_DOUBLE_EQ(prov::lineReserve(100, nullptr), 0);
    // A chargeback without an agreement gives 0 as well, so no negative reserve arises where there
    // is no account to hold it.
    EXPECT_DOUBLE_EQ(prov::lineReserve(-100, nullptr), 0);
}

// Each line differs from a plain open line in one respect, noted beside it. Agreements have a cap
// of 1000 and a balance of 0, so the cap never plays a part and a reserve of 0 must come from the
// rule under test.
TEST_F(Computation, OnlyOpenLinesOfReserveLinesOfBusinessAreReadAndSummedPerBroker) {
    addAgreement("V100", true, 10, 1000, 0);
    addAgreement("V200", true, 10, 1000, 0);
    addVoucher(1, today());
    addVoucher(2, today() + 1);  // paid tomorrow: not yet
    addLines({
        {"V200", "Leben", 100, 1},           // first broker to appear
        {"V100", "Leben", 50, 1, true},      // settled: Zahlung
        {"V100", "Leben", 60, 1, false, 7},  // settled before, saved again
        {"V100", "leben", 100, 1},           // other case: no reserve line
        {"V100", "Kranken-PKV", 200, 2},     // unpaid: no reserve
        {"", "Leben", 80, 1},                // no broker: listed, not summed
        {"V300", "Leben", 40, 1},            // no agreement: no reserve
        {"V100", "Hausrat", 30, 99},         // unknown voucher: unpaid
        {"V100", "Kranken -PKV", 10, 1},     // inner blank differs: no reserve
    });
    {
        // A tenth line is written and then deleted to show that deleted records are left out. The
        // block ends this server's life before run() opens the table again.
        dbf::DbServer t;
        openTable(t, "TabProZ.dbf");
        const std::uint32_t deleted = addLines({{"V100", "Leben", 999, 1}});
        t.goTo(deleted);
        t.deleteRecord();
        t.commit();
    }
    prov::SettlementPass pass = run();

    std::vector<double> records;
    for (pass.openLines->goTop(); !pass.openLines->eof(); pass.openLines->skip(1))
        records.push_back(pass.openLines->fieldGet("ZRecord").asNumber());
    // Records 2 and 3 are missing because either mark, Zahlung or a settlement number in AbrechID,
    // closes a line. Record 10 is the deleted one. Row indexes below follow this list, so rows[2]
    // is record 5.
    EXPECT_EQ(records, (std::vector<double>{1, 4, 5, 6, 7, 8, 9}));

    const std::vector<Row> rows = rowsOf(*pass.openLines);
    EXPECT_DOUBLE_EQ(rows[1].reserve, 0);  // "leben"
    EXPECT_DOUBLE_EQ(rows[1].payout, 100);
    EXPECT_DOUBLE_EQ(rows[2].reserve, 0);  // unpaid Kranken-PKV
    EXPECT_DOUBLE_EQ(rows[2].payout, 0);
    EXPECT_FALSE(rows[2].paid);
    EXPECT_DOUBLE_EQ(rows[4].reserve, 0);  // V300
    EXPECT_DOUBLE_EQ(rows[4].payout, 40);
    EXPECT_FALSE(rows[5].paid);  // voucher 99
    EXPECT_DOUBLE_EQ(rows[6].reserve, 0);

    struct Sum {
        std::string broker;
        double commission, reserve, payout;
    };
    std::vector<Sum> sums;
    grid::ArrayServer& open = *pass.openSettlements;
    for (open.goTop(); !open.eof(); open.skip(1))
        sums.push_back({open.fieldGet("Vermittler").asString(), open.fieldGet("VProvW").asNumber(),
                        open.fieldGet("VStoRes").asNumber(), open.fieldGet("Auszahl").asNumber()});
    // Three brokers for seven open lines: the line without a broker is listed above but forms no
    // sum. The sums come in order of first appearance, hence V200 before V100.
    ASSERT_EQ(sums.size(), 3u);
    EXPECT_EQ(sums[0].broker, "V200");
    // 100 less 10 % reserve; this is the one line here that has a reserve withheld.
    EXPECT_DOUBLE_EQ(sums[0].payout, 90);
    EXPECT_EQ(sums[1].broker, "V100");
    // 100 + 200 + 30 + 10 from records 4, 5, 8 and 9. Only records 4 and 9 are paid, which gives
    // the payout of 110.
    EXPECT_DOUBLE_EQ(sums[1].commission, 340);
    EXPECT_DOUBLE_EQ(sums[1].reserve, 0);
    EXPECT_DOUBLE_EQ(sums[1].payout, 110);
    EXPECT_EQ(sums[2].broker, "V300");
    EXPECT_DOUBLE_EQ(sums[2].payout, 40);
}

// The cap is 15 and both lines would reserve 10. If the unpaid first line used up its 10, just 5
// would be left for the second, and its payout would be 95 instead of 90.
TEST_F(Computation, AnUnpaidLineEarlierInRecordOrderLeavesTheCapToLaterPaidLines) {
    addAgreement("V100", true, 10, 15, 0);
    addVoucher(1, today());
    addVoucher(2, {});
    addLines({{"V100", "Leben", 100, 2}, {"V100", "Leben", 100, 1}});
    prov::SettlementPass pass = run();
    const std::vector<Row> rows = rowsOf(*pass.openLines);
    EXPECT_DOUBLE_EQ(rows[0].reserve, 0);
    EXPECT_DOUBLE_EQ(rows[1].reserve, 10);
    EXPECT_DOUBLE_EQ(rows[1].payout, 90);
    EXPECT_DOUBLE_EQ(brokers.accounts[0].balance, 10);
}

TEST_F(Computation, SumsThatCancelOutAreExactlyZero) {
    // 0.1 + 0.2 - 0.3 is not 0 in binary floating point; a payout sum of zero must be zero, or
    // a settlement without payout would be offered for booking.
    addAgreement("V100", true, 0, 0, 0);
    addVoucher(1, today());
    addLines(
        {{"V100", "Hausrat", 0.1, 1}, {"V100", "Hausrat", 0.2, 1}, {"V100", "Hausrat", -0.3, 1}});
    prov::SettlementPass pass = run();
    pass.openSettlements->goTop();
    // Compared exactly on purpose: adding the three doubles as they stand leaves about 5.6e-17.
    EXPECT_EQ(pass.openSettlements->fieldGet("Auszahl").asNumber(), 0.0);
}

// A voucher counts as paid from its payment date on, today included. A later date, an empty date
// and a voucher number that does not exist (5) all count as unpaid.
TEST_F(Computation, ThePaymentTestComparesThePaymentDateWithToday) {
    addVoucher(1, today());
    addVoucher(2, today() + 1);
    addVoucher(3, {});
    addVoucher(4, today() - 30);
    dbf::DbServer v;
    openTable(v, "ProvGB.dbf");
    EXPECT_TRUE(prov::ZAHLUNGSEINGANG(v, 1));
    EXPECT_FALSE(prov::ZAHLUNGSEINGANG(v, 2));
    EXPECT_FALSE(prov::ZAHLUNGSEINGANG(v, 3));
    EXPECT_TRUE(prov::ZAHLUNGSEINGANG(v, 4));
    EXPECT_FALSE(prov::ZAHLUNGSEINGANG(v, 5));
}

// A line counts without commission received for a reason the settlement names: no payment
// booked, a payment booked for a day ahead (a year typed one too high), a voucher not found.
// The broker's unpaid part names the reason its lines share.
TEST_F(Computation, AnUnpaidLineNamesWhyByItsPaymentDate) {
    // Percentage, cap and balance are 0, so no reserve blurs the unpaid amounts.
    addAgreement("V100", true, 0, 0, 0);
    addAgreement("V200", true, 0, 0, 0);
    addAgreement("V300", true, 0, 0, 0);
    addVoucher(1, today() - 3);
    addVoucher(2, {});
    addVoucher(3, today() + 22);
    addLines({{"V100", "Leben", 100, 1},
              {"V100", "Leben", 50, 3},
              {"V200", "Leben", 70, 2},
              {"V200", "Leben", 30, 3},
              {"V300", "Leben", 20, 9},
              {"V300", "Leben", 25, 1}});
    prov::SettlementPass pass = run();
    std::vector<std::string> lineTexts;
    for (pass.openLines->goTop(); !pass.openLines->eof(); pass.openLines->skip(1))
        lineTexts.push_back(rt::rtrim(pass.openLines->fieldGet("EingangTxt").asString()));
    const std::string paidOn = "am " + rt::dtoc(today() - 3);
    const std::string ahead = "gebucht zum " + rt::dtoc(today() + 22) + ", liegt in der Zukunft";
    EXPECT_EQ(lineTexts, (std::vector<std::string>{paidOn, ahead, "nicht gebucht", ahead,
                                                   "Beleg 9 nicht gefunden", paidOn}));
    std::vector<std::pair<double, std::string>> unpaid;
    grid::ArrayServer& open = *pass.openSettlements;
    for (open.goTop(); !open.eof(); open.skip(1))
        unpaid.emplace_back(open.fieldGet("VProvUnbez").asNumber(),
                            rt::rtrim(open.fieldGet("UnbezGrund").asString()));
    // V100 has 50 unpaid for one reason, so that text is passed on. V200 has 70 + 30 unpaid for
    // two different reasons and gets the general text. V300's 25 is paid and stays out of its 20.
    EXPECT_EQ(unpaid,
              (std::vector<std::pair<double, std::string>>{
                  {50, ahead}, {100, prov::kUnpaidReasonsDiffer}, {20, "Beleg 9 nicht gefunden"}}));
}

// V150 is dropped because its Provision flag is false. Of the two rows for one broker the first
// written wins, with its spelling, so the values are 7, 200 and 2 and not those of the fourth row.
TEST_F(Computation, BrokersWithAnAgreementAreListedOnceInIndexOrder) {
    addAgreement("V200", true, 5, 100, 1);
    addAgreement("v100", true, 7, 200, 2);
    addAgreement("V150", false, 9, 300, 3);
    addAgreement("V100 ", true, 8, 400, 4);  // the same broker as "v100" after upper-casing
    dbf::DbServer t;
    openTable(t, "ProvSV.dbf");
    const prov::SettlementBrokers brokers = prov::readSettlementBrokers(t);
    // The choices start with an entry for all brokers that has no account, so choices[1] belongs
    // to accounts[0].
    EXPECT_EQ(brokers.choices, (std::vector<std::string>{"<alle>", "v100", "V200"}));
    ASSERT_EQ(brokers.accounts.size(), 2u);
    EXPECT_EQ(brokers.accounts[0].broker, "v100");
    EXPECT_DOUBLE_EQ(brokers.accounts[0].percent, 7);
    EXPECT_DOUBLE_EQ(brokers.accounts[0].cap, 200);
    EXPECT_DOUBLE_EQ(brokers.accounts[0].balance, 2);
}

// The fixture has already made the table, so it is removed with its index to force
// readReserveLines to create it.
TEST_F(Computation, AMissingReserveTableIsMadeWithItsDefaultLines) {
    for (const char* file : {"TabSR.dbf", "TabSR1.ntx"}) std::filesystem::remove(data() + file);
    const std::vector<std::string> lines = prov::readReserveLines(data()).value();
    EXPECT_EQ(lines.size(), 9u);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Fremd = keine Vers."), lines.end());
    // Other tests rely on this: they use Hausrat as a line of business without a reserve.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Hausrat"), lines.end());
}

// The only line is already settled. Both tables must still exist with their full set of columns,
// so callers can use them without a special case for an empty result.
TEST_F(Computation, NoOpenLineLeavesBothTablesEmpty) {
    addAgreement("V100", true, 10, 500, 0);
    addLines({{"V100", "Leben", 100, 1, true, 3}});
    prov::SettlementPass pass = run();
    EXPECT_EQ(pass.openLines->recCount(), 0u);
    EXPECT_EQ(pass.openSettlements->recCount(), 0u);
    EXPECT_EQ(pass.openLines->fCount(), 30);
    EXPECT_EQ(pass.openSettlements->fCount(), 10);
}

}  // namespace
