// The voucher rules without a window: the choice lists read from the master tables, the
// allocation state, and the texts built from vouchers.

#include <gtest/gtest.h>

#include "commission/statements/statementsforms.h"
#include "commission/statements/voucherrules.h"
#include "framework/commission/fwctlregistration.h"
#include "framework/editclasses.h"
#include "platform/gui/window.h"
#include "tests/support/formcheck.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "statementstest.h"

namespace {

using statementstest::VoucherRow;

// The tests fill the master and voucher tables through the base fixture's helpers, then call the
// prov functions either on data() or on a voucher server opened with openVoucherTable. What they
// compare is the returned list, state or text; no dialog is involved.
class VoucherRules : public statementstest::StatementsTest {};

// Of the five agreements added, "Ohne" drops out because its flag is false and the two spellings
// of Alsenia merge, which leaves three insurers behind the leading "<alle>".
TEST_F(VoucherRules, AgreementsGiveEachInsurerOnceInNameOrder) {
    addAgreement("Zandor", true);
    addAgreement("alsenia", true);
    addAgreement("Ohne", false);
    addAgreement(" Alsenia", true);
    addAgreement("Borsum", true);
    const std::vector<std::string> names = *prov::insurersWithAgreement(data());
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "<alle>");
    // "alsenia" and " Alsenia" are one insurer: the first in name order stays.
    EXPECT_EQ(rt::upper(names[1]), "ALSENIA");
    EXPECT_EQ(names[2], "Borsum");
    EXPECT_EQ(names[3], "Zandor");
    // A missing table must give no value at all, so that a caller can tell it from a list that
    // holds just "<alle>".
    std::filesystem::remove(dataFile("ProvSG.dbf"));
    EXPECT_FALSE(prov::insurersWithAgreement(data()).has_value());
}

TEST_F(VoucherRules, AccountsComeInDesignationOrderAndTheLastFlaggedIsMain) {
    // With no account stored the main account is -1, which is no valid index into the list.
    EXPECT_TRUE(prov::readAccounts(data()).accounts.empty());
    EXPECT_EQ(prov::readAccounts(data()).mainAccount, -1);
    // The trailing blanks are there on purpose: the designation has to come back without them.
    addAccount(3, "Volksbank  ", true);
    addAccount(1, "Sparkasse", true);
    addAccount(2, "Hansabank", false);
    // mainAccount is an index into accounts, not an account number. Sorted, the list is Hansabank
    // (2), Sparkasse (1), Volksbank (3), so index 2 stands for account number 3.
    const prov::AccountList list = prov::readAccounts(data());
    ASSERT_EQ(list.accounts.size(), 3u);
    EXPECT_EQ(list.accounts[0].designation, "Hansabank");
    EXPECT_EQ(list.accounts[2].designation, "Volksbank");
    EXPECT_EQ(list.accounts[2].number, 3);
    // Read in designation order, Volksbank is flagged last.
    EXPECT_EQ(list.mainAccount, 2);
    EXPECT_EQ(prov::countAccounts(data()), 3u);
    // Unlike the insurer list, the count does not report a missing table separately: it gives 0,
    // as for an empty one.
    std::filesystem::remove(dataFile("ProvKto.dbf"));
    EXPECT_EQ(prov::countAccounts(data()), 0u);
}

TEST_F(VoucherRules, TheAllocationFlagDecidesBeforeTheAmounts) {
    struct Case {
        bool done;
        double allocated;
        prov::AllocationState state;
    };
    // A set flag means Done even with nothing allocated. Without it the amount decides: 0.004 is
    // under a cent and counts as Missing, 0.01 is Begun, and so is -10, because the sign does not
    // matter.
    const Case cases[] = {{true, 0, prov::AllocationState::Done},
                          {true, 50, prov::AllocationState::Done},
                          {false, 0.004, prov::AllocationState::Missing},
                          {false, -10, prov::AllocationState::Begun},
                          {false, 0.01, prov::AllocationState::Begun}};
    // Rising ids make the order by BelegID return the rows in the order of the cases, which the
    // reading loop relies on when it skips one record per case.
    std::uint32_t id = 0;
    for (const Case& c : cases)
        addVoucher({.id = ++id, .gesell = "A", .zuOrdnung = c.done, .zuOrdW = c.allocated});
    dbf::DbServer vouchers;
    ASSERT_TRUE(prov::openVoucherTable(vouchers, data(), prov::kOrderBelegId));
    for (const Case& c : cases) {
        EXPECT_EQ(prov::allocationState(vouchers), c.state) << vouchers.recNo();
        vouchers.skip(1);
    }
    vouchers.close();
}

TEST_F(VoucherRules, TheDuplicateNoticeShowsThePlainAmountWithoutGrouping) {
    const prov::DuplicateVoucher duplicate{rt::makeDate(2025, 12, 1), 1234567.5};
    // The insurer is trimmed and put in capitals, and the amount gets a decimal comma and two
    // places: 1234567.5 becomes 1234567,50.
    EXPECT_EQ(prov::duplicateNotice(duplicate, " hanse leben "),
              "Ein Beleg mit dieser Gesellschaftsbelegnummer und dem Belegdatum 01.12.2025\r\n"
              "wurde bereits unter der Gesellschaft HANSE LEBEN\r\n"
              "mit einer Provisionssumme in Höhe von EUR 1234567,50 erfasst!");
    // An amount below one keeps its leading zero and its sign, and an empty date still yields a
    // notice.
    EXPECT_NE(prov::duplicateNotice({rt::Date(), -0.5}, "x").find("EUR -0,50 erfasst!"),
              std::string::npos);
}

TEST_F(VoucherRules, UnpaidInsurersAreReadWithoutMovingTheServer) {
    addVoucher({.id = 1, .gesell = "Zandor"});
    // Alsenia's one voucher has a payment date, so Alsenia must be missing from the result, while
    // Zandor with two unpaid vouchers appears once.
    addVoucher({.id = 2, .gesell = "Alsenia", .zahlDatum = rt::makeDate(2026, 1, 1)});
    addVoucher({.id = 3, .gesell = "Borsum"});
    addVoucher({.id = 4, .gesell = "Zandor"});
    dbf::DbServer vouchers;
    ASSERT_TRUE(prov::openVoucherTable(vouchers, data(), prov::kOrderEingang));
    // Placed away from the first record, so that a scan that fails to restore the position shows
    // up in the checks below.
    vouchers.goTo(3);
    EXPECT_EQ(prov::insurersWithUnpaidVouchers(vouchers),
              (std::vector<std::string>{"<alle>", "Borsum", "Zandor"}));
    EXPECT_EQ(vouchers.recNo(), 3u);
    EXPECT_EQ(vouchers.order(), prov::kOrderEingang);
    vouchers.close();
}

}  // namespace

namespace {

TEST(StatementForms, EveryFormFitsItsCaptionsAndTexts) {
    fw::registerEditClasses();
    fwc::registerCtlClasses();
    gui::FormCatalog forms;
    prov::addStatementForms(forms);
    // The loop cannot notice a form that was never added, so the number is fixed here and has to
    // change along with the catalog.
    EXPECT_EQ(forms.size(), 5u);
    gui::Window host;
    for (const gui::CatalogForm& form : forms) {
        const std::unique_ptr<gui::Window> window = form.build(host);
        for (const gui::test::Misfit& misfit : gui::test::misfits(*window))
            ADD_FAILURE() << gui::test::describe(form.layoutClass, misfit);
        // The second check is made with the sample texts filled in, since a control that fits as
        // built may be too small for its contents. Misfits are reported without stopping, so one
        // run names them all.
        for (const gui::SampleText& sample : form.samples) {
            gui::Control* control = window->control(sample.control);
            ASSERT_NE(control, nullptr) << sample.control;
            control->setText(sample.text);
        }
        for (const gui::test::Misfit& misfit : gui::test::misfits(*window))
            ADD_FAILURE() << gui::test::describe(form.layoutClass, misfit);
    }
}

// A voucher without a commission sum is allocated against its payout: the payout lowered below
// what is allocated is refused naming it; an amount of 0,00 sets no bound, and unreadable
// amounts stay as stored and are not weighed.
TEST_F(VoucherRules, TheAmountToAllocateMayNotFallBelowTheAllocatedSumInItsSign) {
    const std::uint32_t record = addVoucher({.id = 3, .gesell = "Alsenia", .provBetrag = 1200});
    dbf::DbServer vouchers;
    ASSERT_TRUE(prov::openVoucherTable(vouchers, data(), prov::kOrderBelegId));
    ASSERT_TRUE(vouchers.goTo(record));
    struct Case {
        double provSumme, provBetrag, allocated;
        const char* field;  // nullptr: taken
        bool unreadable = false;
    };
    // In the first case the sum is 0, so the payout of 1100 is the bound and 1120 exceeds it; the
    // second mirrors this below zero. Equal amounts pass. In the last case both amounts lie under
    // 1120, yet the unreadable sum is not weighed and the payout does not take its place.
    const Case cases[] = {
        {0, 1100, 1120, "ProvBetrag"},
        {0, -1100, -1120, "ProvBetrag"},
        {0, 1120, 1120, nullptr},
        {1100, 2000, 1120, "ProvSumme"},  // the sum decides, not the payout
        {1200, 1000, 1120, nullptr},
        {0, 0, 1120, nullptr},
        {-1200, -1000, 1120, nullptr},  // a charge-back is exceeded only below it
        {1100, 1000, 1120, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.provSumme) + " " + std::to_string(c.provBetrag));
        // Read afresh for each case and never saved, so no case sees the amounts of the one
        // before.
        prov::VoucherEntry entry = prov::readVoucher(vouchers);
        entry.provSumme = c.provSumme;
        entry.provBetrag = c.provBetrag;
        if (c.unreadable) entry.unreadable = {"ProvSumme"};
        const std::optional<prov::VoucherRefusal> refusal =
            prov::voucherEntryRefusal(vouchers, entry, c.allocated);
        if (c.field == nullptr) {
            // The streamed text is evaluated only if the expectation fails, which is when a
            // refusal exists to be read.
            EXPECT_FALSE(refusal.has_value()) << refusal->text;
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->field, c.field);
        EXPECT_NE(refusal->text.find(std::string(c.field) == "ProvBetrag" ? "der Auszahlungsbetrag"
                                                                          : "die Provisionssumme"),
                  std::string::npos)
            << refusal->text;
    }
    vouchers.close();
}

}  // namespace
