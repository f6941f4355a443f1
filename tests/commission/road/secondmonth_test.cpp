// A bookkeeper's first two months through the commission program's real windows, each step
// checked against the stored tables and the printouts against a computation by hand.
//
// The firm: insurer Alsenia pays commission on two contracts of broker V100 (scheme 1, a
// cancellation reserve of 10 % up to 500,00, nothing collected yet); its scheme gives 15 %
// agency and 6 % broker commission on Hausrat and on Haftpflicht, and both lines keep a
// reserve. The net premium is the base of both lines.
//
//   contract 1  Hausrat      HR-4711   Netto 400,00  agency 60,00  broker 24,00
//   contract 2  Haftpflicht  PHV-0815  Netto  85,00  agency 12,75  broker  5,10
//
// Month 1 (30.06.2026): voucher 1 over 72,75 takes both contracts (60,00 + 12,75 = 72,75, the
// voucher is complete) and is paid. The settlement walks the lines in record order:
//   Hausrat      24,00  reserve 2,40 (balance 2,40)  payout 21,60
//   Haftpflicht   5,10  reserve 0,51 (balance 2,91)  payout  4,59
//   settlement 1:  commission 29,10  reserve 2,91  payout 26,19; the account stands at 2,91.
//
// Month 2 (31.07.2026): contract 2 was cancelled (state "Storno" in the main program). The
// insurer's charge-back voucher 2 over -12,75 is allocated to it with -12,75 agency and -5,10
// broker commission (-15 % and -6 % of 85,00), after "Storno" was added to the contract filter:
// the default filter hides cancelled contracts. A charge-back never changes the scheme: the
// Haftpflicht row keeps 15 % and 6 %. The settlement of the paid charge-back:
//   Haftpflicht  -5,10  reserve -0,51 (balance 2,91 - 0,51 = 2,40)  payout -4,59
//   settlement 2:  commission -5,10  reserve -0,51  payout -4,59; the account stands at 2,40.
// Both printouts name the firm that sends them, and the letter of settlement 2 names the 4,59
// the broker owes. Settlement 1 printed again in month 2 shows exactly what it showed in
// month 1, its reserve account balance 2,91 included.

#include <QWidget>

#include <gtest/gtest.h>

#include "commission/allocation/dtaprovgesellzuordnen.h"
#include "commission/shell/winshell.h"
#include "commission/statements/dtaprovgesellpa.h"
#include "framework/slenumeric.h"
#include "platform/grid/browser.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"
#include "roadfixture.h"

namespace {

using roadtest::CommissionRoad;
using roadtest::Printout;
using Words = std::vector<std::string>;

double amount(const prov::DTAPROVGESELLZUORDNEN& w, const char* name) {
    return w.control<fw::SLENUMERIC>(name)->VALUE();
}

class SecondMonth : public CommissionRoad {
protected:
    void SetUp() override {
        CommissionRoad::SetUp();
        addContracts(
            {{.vnr = 1, .line = "Hausrat", .policy = "HR-4711", .state = "Eigen", .netto = 400.0},
             {.vnr = 2,
              .line = "Haftpflicht",
              .policy = "PHV-0815",
              .state = "Eigen",
              .netto = 85.0}});
        addSchemeRow("Hausrat", 15.0, 6.0);
        addSchemeRow("Haftpflicht", 15.0, 6.0);
        markReserveLines({"Hausrat", "Haftpflicht"});
        for (const char* line : {"Hausrat", "Haftpflicht", "Unfall"}) {
            const std::uint32_t record = recordOf("TabSR.dbf", "Status", rt::Value(line));
            EXPECT_EQ(field("TabSR.dbf", record, "Aktiv").asLogic(), line != std::string("Unfall"))
                << line;
        }
    }

    // The record of the voucher's line of the contract in TabProZ.dbf (0: none).
    std::uint32_t lineOf(int belegId, int vnr) const {
        for (std::uint32_t record : linesOf(belegId))
            if (field("TabProZ.dbf", record, "V_Nr").asNumber() == vnr) return record;
        return 0;
    }

    // Month 1, checked step by step; returns what "Drucken" printed.
    Printout firstMonth() {
        const int voucher = enterVoucher(
            {.number = "AB-2026-06", .date = "25.06.2026", .sum = 72.75, .payout = 72.75});
        EXPECT_EQ(voucher, 1);
        const std::uint32_t voucherRecord = recordOf("ProvGB.dbf", "BelegID", rt::Value(1));
        EXPECT_EQ(field("ProvGB.dbf", voucherRecord, "ProvSumme").asNumber(), 72.75);
        EXPECT_EQ(field("ProvGB.dbf", voucherRecord, "ZuOrdF").asNumber(), 72.75);
        EXPECT_FALSE(field("ProvGB.dbf", voucherRecord, "ZuOrdnung").asLogic());

        prov::DTAPROVGESELLZUORDNEN& w = openAllocation(voucher);
        grid::Browser& open = *w.BBVERTRAEGE();
        grid::Browser& allocated = *w.BBVERTRAEGEERL();
        EXPECT_EQ(roadtest::columnTexts(open, "VersNr"), (Words{"HR-4711", "PHV-0815"}));
        EXPECT_EQ(roadtest::columnTexts(open, "AGProvW"), (Words{"60,00", "12,75"}));
        EXPECT_EQ(roadtest::columnTexts(open, "VProvW"), (Words{"24,00", "5,10"}));
        EXPECT_DOUBLE_EQ(amount(w, "SLEPROVBETRAG"), 72.75);
        for (const char* policy : {"HR-4711", "PHV-0815"}) {
            const int row = roadtest::rowWhere(open, "VersNr", policy);
            EXPECT_GT(row, 0) << policy;
            EXPECT_TRUE(roadtest::tick(open, row, "ZuOrdErl", true)) << policy;
            processEvents();
        }
        EXPECT_EQ(open.rowCount(), 0);
        EXPECT_EQ(allocated.rowCount(), 2);
        EXPECT_DOUBLE_EQ(amount(w, "SLEPROVBETRAGZUGEORDNET"), 72.75);
        EXPECT_DOUBLE_EQ(amount(w, "SLEPROVBETRAGNICHTZUGEORDNET"), 0.0);
        w.control<gui::PushButton>("PSHOK")->click();
        processEvents();
        EXPECT_EQ(mainWindow().FINDCHILDCLASS("DTAPROVGESELLZUORDNEN"), nullptr);
        // The voucher list that opened the allocation, on "Belegzuordnung fehlt", lets the
        // allocated voucher go at once.
        EXPECT_EQ(roadtest::rowShowing(*voucherList().BBBELEGE(), 1, std::to_string(voucher)), 0);
        closeWindows("DTAPROVGESELLPA");

        // Two lines, the voucher complete, the scheme as it was.
        EXPECT_EQ(linesOf(voucher).size(), 2u);
        const std::uint32_t hausrat = lineOf(voucher, 1);
        const std::uint32_t haftpflicht = lineOf(voucher, 2);
        EXPECT_NE(hausrat, 0u);
        EXPECT_NE(haftpflicht, 0u);
        for (const auto& [record, agency, broker] :
             {std::tuple{hausrat, 60.0, 24.0}, std::tuple{haftpflicht, 12.75, 5.10}}) {
            EXPECT_DOUBLE_EQ(field("TabProZ.dbf", record, "AGProvP").asNumber(), 15.0);
            EXPECT_DOUBLE_EQ(field("TabProZ.dbf", record, "AGProvW").asNumber(), agency);
            EXPECT_DOUBLE_EQ(field("TabProZ.dbf", record, "VProvP").asNumber(), 6.0);
            EXPECT_DOUBLE_EQ(field("TabProZ.dbf", record, "VProvW").asNumber(), broker);
            EXPECT_EQ(field("TabProZ.dbf", record, "AbrechID").asNumber(), 0);
            EXPECT_FALSE(field("TabProZ.dbf", record, "Zahlung").asLogic());
        }
        EXPECT_DOUBLE_EQ(field("ProvGB.dbf", voucherRecord, "ZuOrdW").asNumber(), 72.75);
        EXPECT_DOUBLE_EQ(field("ProvGB.dbf", voucherRecord, "ZuOrdF").asNumber(), 0.0);
        EXPECT_TRUE(field("ProvGB.dbf", voucherRecord, "ZuOrdnung").asLogic());
        EXPECT_EQ(scheme("Hausrat"), std::pair(15.0, 6.0));
        EXPECT_EQ(scheme("Haftpflicht"), std::pair(15.0, 6.0));

        bookPayment(voucher, "30.06.2026");
        EXPECT_EQ(field("ProvGB.dbf", voucherRecord, "ZahlDatum").asDate(),
                  rt::Date::fromYmd(2026, 6, 30));

        Printout printed = bookAndPrint(roadtest::kBroker, 1);
        const std::uint32_t settlement = recordOf("TabProA.dbf", "AbrechID", rt::Value(1));
        EXPECT_NE(settlement, 0u);
        EXPECT_EQ(field("TabProA.dbf", settlement, "AbrNummer").asNumber(), 1);
        EXPECT_EQ(field("TabProA.dbf", settlement, "AbrDatum").asDate(),
                  rt::Date::fromYmd(2026, 6, 30));
        EXPECT_EQ(field("TabProA.dbf", settlement, "Vermittler").asString(), roadtest::kBroker);
        EXPECT_DOUBLE_EQ(field("TabProA.dbf", settlement, "VProvW").asNumber(), 29.10);
        EXPECT_DOUBLE_EQ(field("TabProA.dbf", settlement, "VStoRes").asNumber(), 2.91);
        EXPECT_DOUBLE_EQ(field("TabProA.dbf", settlement, "Auszahl").asNumber(), 26.19);
        for (const auto& [record, reserve, payout] :
             {std::tuple{hausrat, 2.40, 21.60}, std::tuple{haftpflicht, 0.51, 4.59}}) {
            EXPECT_EQ(field("TabProZ.dbf", record, "AbrechID").asNumber(), 1);
            EXPECT_TRUE(field("TabProZ.dbf", record, "Zahlung").asLogic());
            EXPECT_DOUBLE_EQ(field("TabProZ.dbf", record, "VStoRes").asNumber(), reserve);
            EXPECT_DOUBLE_EQ(field("TabProZ.dbf", record, "Auszahl").asNumber(), payout);
        }
        EXPECT_DOUBLE_EQ(field("ProvSV.dbf", 1, "StornoKto").asNumber(), 2.91);

        // The printed settlement: a sum per line of business, the total and the account.
        EXPECT_EQ(roadtest::wordsAfter(printed.settlement, "Gesamt Hausrat"),
                  (Words{"24,00", "2,40", "21,60"}));
        EXPECT_EQ(roadtest::wordsAfter(printed.settlement, "Gesamt Haftpflicht"),
                  (Words{"5,10", "0,51", "4,59"}));
        EXPECT_EQ(roadtest::wordsAfter(printed.settlement, "Gesamt Abrechnung:"),
                  (Words{"29,10", "2,91", "26,19"}));
        EXPECT_EQ(roadtest::wordsAfter(printed.settlement, "Stand Stornoreservekonto kum.:"),
                  (Words{"2,91"}));
        EXPECT_NE(printed.settlement.find("Steuernummer 143/222/33344 beim Finanzamt München III"),
                  std::string::npos)
            << printed.settlement;
        // The cover letter: the broker's address, the date and the firm's text filled in.
        for (const char* text :
             {"Herr", "Jörg Häberle", "Lindenweg 4", "80331 München", "Datum: 30.06.2026",
              "Sehr geehrter Herr Häberle,", "Konto Nr. 4711815 bei der Stadtsparkasse",
              "(BLZ 90020000), Kontoinhaber Jörg Häberle."})
            EXPECT_NE(printed.letter.find(text), std::string::npos) << text << "\n"
                                                                    << printed.letter;
        return printed;
    }
};

TEST_F(SecondMonth, TheFirstMonthIsSettledAndPrintedAsComputedByHand) {
    firstMonth();
}

TEST_F(SecondMonth, AChargeBackOfACancelledContractIsSettledAndTheFirstReprintedAlike) {
    const Printout first = firstMonth();

    setToday(rt::Date::fromYmd(2026, 7, 31));
    setContractState(2, "Storno");
    const int voucher = enterVoucher(
        {.number = "AB-2026-07", .date = "28.07.2026", .sum = -12.75, .payout = -12.75});
    EXPECT_EQ(voucher, 2);
    const std::uint32_t voucherRecord = recordOf("ProvGB.dbf", "BelegID", rt::Value(2));

    // The default filter leaves the cancelled contract out.
    prov::DTAPROVGESELLZUORDNEN& w = openAllocation(voucher);
    grid::Browser& open = *w.BBVERTRAEGE();
    grid::Browser& allocated = *w.BBVERTRAEGEERL();
    EXPECT_EQ(w.control<gui::SingleLineEdit>("SLEVERTRAGSFILTER")->text(), "aktiver Filter");
    EXPECT_EQ(roadtest::columnTexts(open, "VersNr"), (Words{"HR-4711"}));
    EXPECT_EQ(allocated.rowCount(), 0);

    // "…" beside the filter: "Storno" ticked in the real dialog, OK; the grids are painted.
    {
        gui::test::ModalScript script;
        script.expectDialog("DLGVERTRAGSFILTER", [](gui::DialogWindow& d) {
            auto* states = d.control<grid::Browser>("BBVERTRAGSSTATUS");
            ASSERT_NE(states, nullptr);
            const int row = roadtest::rowShowing(*states, 2, "Storno");
            ASSERT_GT(row, 0);
            ASSERT_TRUE(states->SetCurrentRow(row));
            d.control<gui::PushButton>("PSHMARK")->click();
            d.control<gui::PushButton>("PSHOK")->click();
        });
        w.control<gui::PushButton>("PSHVERTRAGSFILTER")->click();
    }
    processEvents();
    EXPECT_FALSE(w.frameWidget()->grab().isNull());
    processEvents();
    const std::uint32_t storno = recordOf("TabVF.dbf", "Status", rt::Value(std::string("Storno")));
    EXPECT_TRUE(field("TabVF.dbf", storno, "Aktiv").asLogic());
    EXPECT_EQ(w.control<gui::SingleLineEdit>("SLEVERTRAGSFILTER")->text(), "aktiver Filter");
    ASSERT_EQ(roadtest::columnTexts(open, "VersNr"), (Words{"HR-4711", "PHV-0815"}));

    // The scheme proposes the ordinary commission; the charge-back is typed over it.
    int row = roadtest::rowWhere(open, "VersNr", "PHV-0815");
    EXPECT_EQ(roadtest::cellOf(open, row, "Vertrag"), "Storno");
    EXPECT_EQ(roadtest::cellOf(open, row, "AGProvW"), "12,75");
    EXPECT_EQ(roadtest::cellOf(open, row, "VProvW"), "5,10");
    EXPECT_TRUE(roadtest::typeInto(open, row, "AGProvW", "-12,75"));
    processEvents();
    row = roadtest::rowWhere(open, "VersNr", "PHV-0815");
    EXPECT_TRUE(roadtest::typeInto(open, row, "VProvW", "-5,10"));
    processEvents();
    row = roadtest::rowWhere(open, "VersNr", "PHV-0815");
    EXPECT_EQ(roadtest::cellOf(open, row, "AGProvP"), "-15,000");
    EXPECT_EQ(roadtest::cellOf(open, row, "VProvP"), "-6,000");
    EXPECT_TRUE(roadtest::tick(open, row, "ZuOrdErl", true));
    processEvents();
    EXPECT_EQ(roadtest::columnTexts(open, "VersNr"), (Words{"HR-4711"}));
    EXPECT_EQ(roadtest::columnTexts(allocated, "VersNr"), (Words{"PHV-0815"}));
    EXPECT_DOUBLE_EQ(amount(w, "SLEPROVBETRAGZUGEORDNET"), -12.75);
    EXPECT_DOUBLE_EQ(amount(w, "SLEPROVBETRAGNICHTZUGEORDNET"), 0.0);
    EXPECT_FALSE(w.frameWidget()->grab().isNull());
    w.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    EXPECT_EQ(mainWindow().FINDCHILDCLASS("DTAPROVGESELLZUORDNEN"), nullptr);
    closeWindows("DTAPROVGESELLPA");

    // One line of the charge-back; the scheme keeps the firm's rates; month 1 stays settled.
    ASSERT_EQ(linesOf(voucher).size(), 1u);
    const std::uint32_t chargeBack = lineOf(voucher, 2);
    ASSERT_NE(chargeBack, 0u);
    EXPECT_DOUBLE_EQ(field("TabProZ.dbf", chargeBack, "AGProvP").asNumber(), -15.0);
    EXPECT_DOUBLE_EQ(field("TabProZ.dbf", chargeBack, "AGProvW").asNumber(), -12.75);
    EXPECT_DOUBLE_EQ(field("TabProZ.dbf", chargeBack, "VProvP").asNumber(), -6.0);
    EXPECT_DOUBLE_EQ(field("TabProZ.dbf", chargeBack, "VProvW").asNumber(), -5.10);
    EXPECT_EQ(field("TabProZ.dbf", chargeBack, "Vertrag").asString(), "Storno");
    EXPECT_EQ(field("TabProZ.dbf", chargeBack, "AbrechID").asNumber(), 0);
    EXPECT_DOUBLE_EQ(field("ProvGB.dbf", voucherRecord, "ZuOrdW").asNumber(), -12.75);
    EXPECT_DOUBLE_EQ(field("ProvGB.dbf", voucherRecord, "ZuOrdF").asNumber(), 0.0);
    EXPECT_TRUE(field("ProvGB.dbf", voucherRecord, "ZuOrdnung").asLogic());
    EXPECT_EQ(scheme("Haftpflicht"), std::pair(15.0, 6.0));
    EXPECT_EQ(scheme("Hausrat"), std::pair(15.0, 6.0));
    EXPECT_EQ(contractField(2, "Vertrag").asString(), "Storno");
    EXPECT_DOUBLE_EQ(contractField(2, "Netto").asNumber(), 85.0);
    for (std::uint32_t record : linesOf(1)) {
        EXPECT_EQ(field("TabProZ.dbf", record, "AbrechID").asNumber(), 1);
        EXPECT_TRUE(field("TabProZ.dbf", record, "Zahlung").asLogic());
    }

    bookPayment(voucher, "31.07.2026");
    const Printout second = bookAndPrint(roadtest::kBroker, 2);
    const std::uint32_t settlement = recordOf("TabProA.dbf", "AbrechID", rt::Value(2));
    ASSERT_NE(settlement, 0u);
    EXPECT_EQ(field("TabProA.dbf", settlement, "AbrNummer").asNumber(), 2);
    EXPECT_DOUBLE_EQ(field("TabProA.dbf", settlement, "VProvW").asNumber(), -5.10);
    EXPECT_DOUBLE_EQ(field("TabProA.dbf", settlement, "VStoRes").asNumber(), -0.51);
    EXPECT_DOUBLE_EQ(field("TabProA.dbf", settlement, "Auszahl").asNumber(), -4.59);
    EXPECT_EQ(field("TabProZ.dbf", chargeBack, "AbrechID").asNumber(), 2);
    EXPECT_TRUE(field("TabProZ.dbf", chargeBack, "Zahlung").asLogic());
    EXPECT_DOUBLE_EQ(field("TabProZ.dbf", chargeBack, "VStoRes").asNumber(), -0.51);
    EXPECT_DOUBLE_EQ(field("TabProZ.dbf", chargeBack, "Auszahl").asNumber(), -4.59);
    EXPECT_DOUBLE_EQ(field("ProvSV.dbf", 1, "StornoKto").asNumber(), 2.40);
    EXPECT_EQ(roadtest::wordsAfter(second.settlement, "Gesamt Abrechnung:"),
              (Words{"-5,10", "-0,51", "-4,59"}));
    EXPECT_EQ(roadtest::wordsAfter(second.settlement, "Stand Stornoreservekonto kum.:"),
              (Words{"2,40"}));
    // Both printouts name the firm that sends them; the letter of a settlement the broker pays
    // back names the amount he owes and the firm's main account to transfer it to.
    EXPECT_NE(second.settlement.find(roadtest::kFirm), std::string::npos) << second.settlement;
    EXPECT_NE(second.letter.find(roadtest::kFirm), std::string::npos) << second.letter;
    EXPECT_NE(second.letter.find("4,59"), std::string::npos) << second.letter;
    EXPECT_NE(second.letter.find("4711000815"), std::string::npos) << second.letter;
    EXPECT_NE(second.letter.find("Lindentaler Sparkasse"), std::string::npos) << second.letter;

    // Settlement 1 printed again: the same figures as in month 1, its balance included.
    const Printout again = reprint(1);
    EXPECT_EQ(roadtest::wordsAfter(again.settlement, "Gesamt Abrechnung:"),
              (Words{"29,10", "2,91", "26,19"}));
    EXPECT_EQ(roadtest::wordsAfter(again.settlement, "Stand Stornoreservekonto kum.:"),
              (Words{"2,91"}));
    EXPECT_EQ(again.settlement, first.settlement);
    // The letter is dated the day it is printed; everything else is the same.
    EXPECT_NE(again.letter.find("Datum: 31.07.2026"), std::string::npos) << again.letter;
    EXPECT_EQ(roadtest::withoutLineOf(again.letter, "Datum:"),
              roadtest::withoutLineOf(first.letter, "Datum:"));
    EXPECT_EQ(scheme("Haftpflicht"), std::pair(15.0, 6.0));
}

}  // namespace
