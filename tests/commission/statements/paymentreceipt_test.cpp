// The payment receipt window over a real ProvGB.dbf: the unpaid vouchers oldest first, the
// insurer filter and footers, booking through the voucher dialog with rights and locks, the
// search over every unpaid voucher, and the layout when the window grows.

#include <map>

#include <gtest/gtest.h>

#include "commission/shell/loginrights.h"
#include "commission/statements/dtaprovgesellpe.h"
#include "framework/slenumeric.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "statementstest.h"
#include "tests/support/screenshot.h"

namespace {

using gui::BoxAnswer;

using statementstest::day;

// Opens the payment receipt window over a voucher table and checks what it lists, adds up, books
// and finds. The fixture writes four vouchers before a test constructs its window; number 3 has a
// payment date, so 2, 4 and 1 remain, in the order of their receipt dates. The tests work through
// the controls or the window's methods, queue the answers to modal dialogs beforehand, and compare
// the grid with the table itself. The expected counts, sums and row numbers all rest on these
// records, so a change to one of them changes the expectations in several tests.
class PaymentReceipt : public statementstest::StatementsTest {
protected:
    void SetUp() override {
        StatementsTest::SetUp();
        addAccount(1, "Sparkasse", true);
        // The lowest number has the latest receipt date. Sorting by number would give 1, 2, 4 and
        // sorting by insurer 2, 1, 4, so the expected 2, 4, 1 can only come from the date.
        addVoucher({.id = 1,
                    .gesell = "Zandor",
                    .eingangDat = day(5, 3, 2026),
                    .provBetrag = 10,
                    .provSumme = 12});
        addVoucher({.id = 2,
                    .gesell = "Alsenia",
                    .eingangDat = day(1, 3, 2026),
                    .provBetrag = 20,
                    .provStoRes = 2,
                    .provSumme = 22});
        // Already paid. If it slipped into the list, the commission footer would show 100,00
        // instead of 70,00.
        addVoucher({.id = 3,
                    .gesell = "Alsenia",
                    .eingangDat = day(3, 3, 2026),
                    .zahlDatum = day(4, 3, 2026),
                    .provBetrag = 30});
        // Differs from the insurer of voucher 2 in letter case alone, which shows whether the
        // filter keeps the two apart.
        addVoucher({.id = 4,
                    .gesell = "alsenia",
                    .eingangDat = day(2, 3, 2026),
                    .provBetrag = 40,
                    .provSumme = 44});
    }
};

TEST_F(PaymentReceipt, UnpaidVouchersAreListedOldestReceiptFirstAndFilteredByInsurer) {
    prov::DTAPROVGESELLPE window(nullptr, data());
    EXPECT_EQ(window.caption(), "Gesellschaft [Provisionseingang buchen]");
    // The entry for all comes first, then the insurers of unpaid vouchers with capitals before
    // small letters, so "Zandor" stands ahead of "alsenia".
    EXPECT_EQ(window.insurers(),
              (std::vector<std::string>{"<alle>", "Alsenia", "Zandor", "alsenia"}));
    EXPECT_EQ(listedIds(window), (std::vector<int>{2, 4, 1}));
    grid::Browser* grid = window.BBBELEGE();
    EXPECT_EQ(grid->ColumnCount(), 17);
    EXPECT_EQ(grid->footerText(3), "3 Vorgänge");
    // The sum of the unpaid commissions: 10 + 20 + 40 = 70.
    EXPECT_EQ(grid->footerText(7), "70,00");
    EXPECT_EQ(grid->footerText(14), "2,00");
    // The total of the provSumme values: 12 + 22 + 44 = 78. The 2,00 above comes from voucher 2
    // alone.
    EXPECT_EQ(grid->footerText(15), "78,00");
    EXPECT_EQ(grid->cellText(1, 10), "");

    auto* insurer = window.control<gui::ComboBox>("CMBGESELL");
    // The comparison is made in scrambled form: letter case counts.
    insurer->chooseItem(insurer->findItem("Alsenia"));
    // Voucher 4 drops out because its insurer is spelled with a small letter. The footers follow
    // the filter, including the singular for a single voucher.
    EXPECT_EQ(listedIds(window), (std::vector<int>{2}));
    EXPECT_EQ(grid->footerText(3), "1 Vorgang");
    EXPECT_EQ(grid->footerText(7), "20,00");
    insurer->chooseItem(insurer->findItem("<alle>"));
    EXPECT_EQ(listedIds(window), (std::vector<int>{2, 4, 1}));
    EXPECT_TRUE(testsupport::screenshot(window, "paymentreceipt"));
}

TEST_F(PaymentReceipt, WithoutUnpaidVouchersOnlyAllIsOffered) {
    // The four vouchers of the fixture are removed with their file, so that the paid one added
    // next is the only record.
    std::filesystem::remove(dataFile("ProvGB.dbf"));
    addVoucher({.id = 1, .gesell = "Alsenia", .zahlDatum = day(1, 1, 2026), .provBetrag = 5});
    prov::DTAPROVGESELLPE window(nullptr, data());
    // The insurer of the paid voucher is not offered, because the choice is drawn from unpaid
    // vouchers.
    EXPECT_EQ(window.insurers(), (std::vector<std::string>{"<alle>"}));
    EXPECT_EQ(window.BBBELEGE()->rowCount(), 0);
    // With nothing to add up, the footers show words for the count and zero amounts instead of
    // staying blank.
    for (const auto& [column, text] : {std::pair{3, "keine Vorgänge"}, std::pair{7, "0,00"},
                                       std::pair{14, "0,00"}, std::pair{15, "0,00"}})
        EXPECT_EQ(window.BBBELEGE()->footerText(column), text);
    // Nothing to book: no dialog opens.
    window.PSHBUCHEN();
}

TEST_F(PaymentReceipt, BookingWritesThePaymentAndKeepsTheFootersUntilTheNextFilter) {
    prov::DTAPROVGESELLPE window(nullptr, data());
    window.vouchers()->skip(1);  // voucher 4
    // The record number is kept because the booked voucher leaves the list and the window's cursor
    // can no longer be relied on to stand on it.
    const std::uint32_t record = window.vouchers()->recNo();
    gui::test::ModalScript script;
    script.expectDialog("DLGPROVGESELL", [this, record](gui::DialogWindow& d) {
        // Runs while the dialog is open: the voucher is locked for that time, so nobody else can
        // change it meanwhile.
        EXPECT_FALSE(voucherLockable(record));
        EXPECT_EQ(d.control("SLEBELEGID")->text(), "4");
        EXPECT_EQ(d.control<gui::ComboBox>("CMBGESELL")->text(), "alsenia");
        d.control("SLEZAHLDATUM")->setText("15.05.2026");
        d.control<gui::PushButton>("PSHOK")->click();
    });
    // A double click on a row books in the same way as the button.
    window.CELLDOUBLECLICK({});
    EXPECT_EQ(voucherField(record, "ZahlDatum").asDate(), day(15, 5, 2026));
    // The booked voucher has already left the list, but the footers are recomputed by FILTERSETZEN
    // and still count three until it runs.
    EXPECT_EQ(window.BBBELEGE()->footerText(3), "3 Vorgänge");
    EXPECT_EQ(listedIds(window), (std::vector<int>{2, 1}));
    window.FILTERSETZEN();
    EXPECT_EQ(window.BBBELEGE()->footerText(3), "2 Vorgänge");
    // The lock taken for the dialog has to be released after booking, or the voucher would stay
    // closed to other users.
    EXPECT_TRUE(voucherLockable(record));
}

TEST_F(PaymentReceipt, BookingNeedsTheRightAndAFreeVoucher) {
    prov::ISTADMINISTRATOR = false;
    // Rights are set directly instead of through a login. The two lists in this test differ in the
    // second flag alone, so that flag decides about booking; the window itself opens with the
    // first.
    prov::RECHTELISTE = {{rt::Symbol("PROVGESELLPE"), {true, false, false, false, false}}};
    prov::DTAPROVGESELLPE window(nullptr, data());
    gui::test::ModalScript script;
    script.expectBox(BoxAnswer::Ok, "\"Buchen von Gesellschafts-Provisionsabrechnungen\"");
    window.control<gui::PushButton>("PSHBUCHEN")->click();

    prov::RECHTELISTE = {{rt::Symbol("PROVGESELLPE"), {true, true, false, false, false}}};
    dbf::DbServer other;
    ASSERT_TRUE(other.open(dataFile("ProvGB.dbf"), true));
    // A second handle locks the very record the window stands on, as another user's open dialog
    // would. With the right now granted, booking gets as far as this lock.
    ASSERT_TRUE(other.rlock(window.vouchers()->recNo()));
    script.expectBox(BoxAnswer::Ok, "Benutzer bearbeitet und kann daher nicht geöffnet werden!");
    window.PSHBUCHEN();
    EXPECT_EQ(script.shown().back().title, "Netzwerkmeldung");
    other.close();
    // Mahnung and Drucken do nothing.
    window.control<gui::PushButton>("PSHMAHNUNG")->click();
    window.control<gui::PushButton>("PSHDRUCKEN")->click();
}

TEST_F(PaymentReceipt, TheSearchResetsTheInsurerAndFindsOnlyUnpaidVouchers) {
    prov::DTAPROVGESELLPE window(nullptr, data());
    auto* insurer = window.control<gui::ComboBox>("CMBGESELL");
    // The filter hides voucher 4, so the search can reach it only by setting the insurer back to
    // all.
    insurer->chooseItem(insurer->findItem("Zandor"));
    ASSERT_EQ(listedIds(window), (std::vector<int>{1}));
    gui::test::ModalScript script;
    script
        .expectDialog("DLGSUCHENBELEG",
                      [](gui::DialogWindow& d) {
                          // Voucher 3 exists but is paid, so the search reports no match and
                          // leaves the dialog open for another number. The unpaid voucher 4 is
                          // found and ends it.
                          d.control("SLEBELEGID")->setText("3");
                          d.control<gui::PushButton>("PSHSUCHEN")->click();
                          EXPECT_FALSE(d.isEnded());
                          d.control("SLEBELEGID")->setText("4");
                          d.control<gui::PushButton>("PSHSUCHEN")->click();
                          EXPECT_TRUE(d.isEnded());
                      })
        .expectBox(BoxAnswer::Ok, "ID-Nr. 3")
        .expectBox(BoxAnswer::Ok, "Es konnte kein Beleg");
    window.PSHSUCHEN();
    EXPECT_EQ(window.insurer(), "<alle>");
    EXPECT_EQ(insurer->text(), "<alle>");
    EXPECT_EQ(listedIds(window), (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(window.vouchers()->fieldGet("BelegID").asNumber(), 4);
    // Rows count from 1, and voucher 4 is the second of 2, 4, 1. Grid and table cursor have to
    // agree, because booking works on the voucher at the cursor.
    EXPECT_EQ(window.BBBELEGE()->CurrentRow(), 2);
    // The list has to be in receipt order again after the search, whichever way the number was
    // looked up.
    EXPECT_EQ(window.vouchers()->order(), prov::kOrderEingang);
}

TEST_F(PaymentReceipt, WideningTheWindowWidensTitleAndGridAndMovesTheRightControls) {
    prov::DTAPROVGESELLPE window(nullptr, data());
    window.show();
    std::map<std::string, gui::Rect> before;
    // The positions are kept before the resize, so that the checks compare differences and do not
    // depend on absolute coordinates.
    for (const char* name : {"CCUEBERSCHRIFT", "BBBELEGE", "CMBGESELL", "TXTGESELL", "PSHOK",
                             "PSHBUCHEN", "PSHSUCHEN"})
        before[name] = window.control(name)->geometry();
    const gui::Size size = window.clientSize();
    window.setClientSize({size.width + 100, size.height});
    // Pending events are handled before measuring, so that the layout has taken up the new size.
    processEvents();
    EXPECT_EQ(window.control("CCUEBERSCHRIFT")->geometry().width,
              before["CCUEBERSCHRIFT"].width + 100);
    EXPECT_EQ(window.control("BBBELEGE")->geometry().width, before["BBBELEGE"].width + 100);
    // These controls keep their distance to the right edge: 100 more in width moves each of them
    // 100 to the right.
    for (const char* name : {"CMBGESELL", "TXTGESELL", "PSHOK"})
        EXPECT_EQ(window.control(name)->geometry().x, before[name].x + 100) << name;
    for (const char* name : {"PSHBUCHEN", "PSHSUCHEN"})
        EXPECT_EQ(window.control(name)->geometry(), before[name]) << name;
}

}  // namespace
