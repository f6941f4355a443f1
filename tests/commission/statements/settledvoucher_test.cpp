// A paid or settled voucher keeps its amounts: the voucher dialog shows them read-only with the
// reason beside them, whichever window opens it, and saving writes only what may still change.

#include <gtest/gtest.h>

#include "commission/masterdata/mastertables.h"
#include "commission/statements/dlgprovgesell.h"
#include "commission/statements/dtaprovgesellpa.h"
#include "commission/statements/voucherrules.h"
#include "framework/slenumeric.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "statementstest.h"

namespace {

using gui::BoxAnswer;
using statementstest::day;

class SettledVoucher : public statementstest::StatementsTest {
protected:
    void SetUp() override {
        StatementsTest::SetUp();
        addAgreement("Alsenia", true);
    }

    // Appends an allocation line of the voucher to TabProZ.dbf.
    void addLine(std::uint32_t voucherId, double settlementId, bool paidOut) const {
        dbf::DbServer lines;
        // A failed ASSERT leaves addLine but not the test that called it, which goes on with the
        // failure recorded and without the line.
        ASSERT_TRUE(prov::openMasterTable(lines, data(), "TabProZ.dbf", 2));
        ASSERT_TRUE(lines.append());
        lines.fieldPut("BelegID", voucherId);
        lines.fieldPut("AbrechID", settlementId);
        lines.fieldPut("Zahlung", paidOut);
        lines.fieldPut("VProvW", 40.0);
        ASSERT_TRUE(lines.commit());
        lines.close();
    }

    // The voucher list on every voucher, standing on the only one.
    static void listAll(prov::DTAPROVGESELLPA& window) {
        auto* state = window.control<gui::ComboBox>("CMBBELEGSTATUS");
        state->chooseItem(state->findItem("<alle>"));
    }
};

TEST_F(SettledVoucher, APaidOrSettledVoucherKeepsItsAmountsAndSaysWhy) {
    enum class Lines { None, Open, Settled, PaidOut, Unreadable };
    struct Case {
        rt::Date paid;
        Lines lines;
        const char* reason;  // nullptr: the amounts may change
    };
    const std::string paidText =
        "Der Zahlungseingang ist am 20.05.2026 gebucht:\r\n"
        "die Beträge können nicht mehr geändert werden.";
    // Held as named strings because Case stores bare pointers from c_str(), which are valid no
    // longer than these locals live.
    const std::string settledText(prov::kAmountsSettledText);
    const std::string unreadableText(prov::kAmountsUnreadableText);
    // The fourth row has both a payment date and a settled line and expects the settled text, so a
    // settlement outranks the payment as the reason shown.
    const Case cases[] = {
        {{}, Lines::None, nullptr},
        {{}, Lines::Open, nullptr},
        {day(20, 5, 2026), Lines::None, paidText.c_str()},
        {day(20, 5, 2026), Lines::Settled, settledText.c_str()},
        // Settled, the settlement id not yet written: Zahlung alone closes the line.
        {{}, Lines::PaidOut, settledText.c_str()},
        // Lines that cannot be read may be settled ones.
        {{}, Lines::Unreadable, unreadableText.c_str()},
    };
    std::uint32_t id = 0;
    for (const Case& c : cases) {
        ++id;
        // A voucher allocated whole: 1000.00 of 1000.00.
        const std::uint32_t record = addVoucher({.id = id,
                                                 .gesell = "Alsenia",
                                                 .gesDatum = day(1, 4, 2026),
                                                 .zahlDatum = c.paid,
                                                 .provBetrag = 1000,
                                                 .provSumme = 1000,
                                                 .zuOrdnung = true,
                                                 .zuOrdW = 1000});
        if (c.lines == Lines::Open) addLine(id, 0, false);
        if (c.lines == Lines::Settled) addLine(id, 12, true);
        if (c.lines == Lines::PaidOut) addLine(id, 0, true);
        dbf::DbServer holder;
        // Opened with false where the test helpers pass true to share a table, this server keeps
        // TabProZ.dbf to itself. It must be open before the window is built, so that the lines
        // cannot be read from the start.
        if (c.lines == Lines::Unreadable) {
            ASSERT_TRUE(holder.open(dataFile("TabProZ.dbf"), false));
        }

        prov::DTAPROVGESELLPA window(nullptr, data());
        listAll(window);
        // Vouchers of earlier passes stay in the table. The assertion on the record number makes
        // sure that row 1 is the voucher just written before the dialog is opened on it.
        ASSERT_TRUE(window.BBBELEGE()->SetCurrentRow(1));
        ASSERT_EQ(window.vouchers()->recNo(), record);
        gui::test::ModalScript script;
        script.expectDialog("DLGPROVGESELL", [&c](gui::DialogWindow& d) {
            for (const char* name : {"SLEPROVSUMME", "SLEPROVSTORES", "SLEPROVBETRAG"})
                EXPECT_EQ(d.control(name)->isEnabled(), c.reason == nullptr) << name;
            EXPECT_EQ(d.control("TXTBETRAEGEGESPERRT")->text(),
                      c.reason != nullptr ? c.reason : "");
            // What a program could still put into the edits is not written either.
            d.control<fw::SLENUMERIC>("SLEPROVSUMME")->VALUE(1200.0);
            d.control("SLEBEMERKUNG")->setText("geprüft");
            d.control<gui::PushButton>("PSHOK")->click();
            EXPECT_TRUE(d.isEnded());
        });
        window.PSHBEARBEITEN();
        // Held until the dialog has ended, so that the save too, and not just the opening, meets
        // lines it cannot read.
        holder.close();
        window.close();
        processEvents();
        const bool frozen = c.reason != nullptr;
        // Traced for an open voucher: the sum 1200 less the 1000 allocated leaves ZuOrdF 200 and
        // clears ZuOrdnung. For a frozen one the 1200 is dropped, so the sum stays 1000, the rest
        // 0 and the flag set. The note is written either way.
        EXPECT_EQ(voucherField(record, "ProvSumme").asNumber(), frozen ? 1000 : 1200) << id;
        EXPECT_EQ(voucherField(record, "ZuOrdnung").asLogic(), frozen) << id;
        EXPECT_EQ(voucherField(record, "ZuOrdF").asNumber(), frozen ? 0 : 200) << id;
        EXPECT_EQ(plainVoucherField("Bemerkung", record), "geprüft") << id;
    }
}

// The lines are judged twice. On opening there are none, so the payout can be edited; the first OK
// finds the line added since, refuses, restores the stored amount and locks the edit. The second
// OK then saves what may still change.
TEST_F(SettledVoucher, ASettlementWhileTheDialogIsOpenStopsTheChangeOfItsAmounts) {
    const std::uint32_t record = addVoucher({.id = 7,
                                             .gesell = "Alsenia",
                                             .gesDatum = day(1, 4, 2026),
                                             .provBetrag = 500,
                                             .provSumme = 500,
                                             .zuOrdnung = true,
                                             .zuOrdW = 500});
    dbf::DbServer vouchers;
    ASSERT_TRUE(prov::openVoucherTable(vouchers, data(), prov::kOrderBelegId));
    ASSERT_TRUE(vouchers.goTo(record) && vouchers.rlock());
    gui::test::ModalScript script;
    script
        .expectDialog("DLGPROVGESELL",
                      [this](gui::DialogWindow& d) {
                          // Booking corrects the payout of a voucher nobody settled yet.
                          auto* payout = d.control<fw::SLENUMERIC>("SLEPROVBETRAG");
                          ASSERT_TRUE(payout->isEnabled());
                          // A day before the fixture's today, 14.05.2026, so no question about a
                          // future date comes between the clicks; the script expects one box, the
                          // settlement notice.
                          d.control("SLEZAHLDATUM")->setText("02.05.2026");
                          payout->VALUE(480.0);
                          d.control("SLEBEMERKUNG")->setText("Skonto");
                          // Meanwhile another station settles a line of the voucher.
                          addLine(7, 3, true);
                          d.control<gui::PushButton>("PSHOK")->click();
                          EXPECT_FALSE(d.isEnded());
                          EXPECT_FALSE(payout->isEnabled());
                          // The typed 480 gives way to the stored 500, while the note typed beside
                          // it survives for the second OK.
                          EXPECT_EQ(payout->VALUE(), 500);
                          EXPECT_EQ(d.control("SLEBEMERKUNG")->text(), "Skonto");
                          d.control<gui::PushButton>("PSHOK")->click();
                          EXPECT_TRUE(d.isEnded());
                      })
        .expectBox(BoxAnswer::Ok, std::string(prov::kAmountsSettledText));
    prov::DLGPROVGESELL dialog(nullptr, vouchers, rt::Value::array({"<alle>", "Alsenia"}),
                               rt::Value(), prov::DLGPROVGESELL::Mode::BUCHEN, data());
    dialog.show();
    vouchers.unlock(record);
    vouchers.close();
    EXPECT_EQ(voucherField(record, "ProvBetrag").asNumber(), 500);
    EXPECT_EQ(plainVoucherField("Bemerkung", record), "Skonto");
}

}  // namespace
