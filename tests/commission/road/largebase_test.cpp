// A life contract's commission is paid on its valuation sum of 32.000,00, where a rate of three
// decimals moves the amount by 0,32: the insurer's 1.050,00 and the 250,00 agreed with the
// broker are no amounts such a rate gives. The bookkeeper types both into the allocation; they
// are stored as typed, the broker's settlement pays him 250,00, and the printed settlement
// shows the rate marked "≈ 0,781" beside the 250,00, so that he sees the amount is the figure.
//
//   contract 1  Leben  LV-1  valuation sum 32.000,00  agency 1.050,00 (3,281 %)  broker 250,00
//   voucher 1 over 1.050,00, allocated exactly, paid on 30.06.2026
//   settlement 1: commission 250,00, the broker's cancellation reserve of 10 % on it 25,00,
//   payout 225,00

#include <gtest/gtest.h>

#include "commission/allocation/allocationgridview.h"
#include "commission/allocation/dtaprovgesellzuordnen.h"
#include "commission/shell/winshell.h"
#include "platform/grid/browser.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/strings.h"
#include "roadfixture.h"

namespace {

using roadtest::CommissionRoad;
using roadtest::Printout;
using Words = std::vector<std::string>;

class LargeBase : public CommissionRoad {
protected:
    void SetUp() override {
        CommissionRoad::SetUp();
        addContracts({{.vnr = 1,
                       .line = "Leben",
                       .policy = "LV-1",
                       .state = "Eigen",
                       .netto = 80.0,
                       .bewSumme = 32000.0}});
        addSchemeRow("Leben", 3.0, 1.5);
    }
};

TEST_F(LargeBase, TheTypedAmountsAreStoredSettledAndPrintedAsTyped) {
    const int voucher =
        enterVoucher({.number = "LV-2026-06", .date = "25.06.2026", .sum = 1050, .payout = 1050});
    prov::DTAPROVGESELLZUORDNEN& w = openAllocation(voucher);
    grid::Browser& open = *w.BBVERTRAEGE();
    const int row = roadtest::rowWhere(open, "VersNr", "LV-1");
    ASSERT_GT(row, 0);
    EXPECT_EQ(roadtest::cellOf(open, row, "AGProvW"), "960,00");
    EXPECT_TRUE(roadtest::typeInto(open, row, "AGProvW", "1.050,00"));
    EXPECT_TRUE(roadtest::typeInto(open, row, "VProvW", "250,00"));
    processEvents();
    EXPECT_EQ(prov::shownCellText(open, row, "AGProvP"), "≈ 3,281");
    EXPECT_EQ(prov::shownCellText(open, row, "VProvP"), "≈ 0,781");
    EXPECT_TRUE(roadtest::tick(open, row, "ZuOrdErl", true));
    processEvents();
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, "Provisionssätze geändert");
        w.control<gui::PushButton>("PSHOK")->click();
        processEvents();
    }
    ASSERT_EQ(mainWindow().FINDCHILDCLASS("DTAPROVGESELLZUORDNEN"), nullptr) << "saved";
    closeWindows("DTAPROVGESELLPA");

    const std::vector<std::uint32_t> lines = linesOf(voucher);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(field("TabProZ.dbf", lines[0], "BewSumme").asNumber(), 32000);
    EXPECT_DOUBLE_EQ(field("TabProZ.dbf", lines[0], "AGProvW").asNumber(), 1050);
    EXPECT_DOUBLE_EQ(field("TabProZ.dbf", lines[0], "AGProvP").asNumber(), 3.281);
    EXPECT_DOUBLE_EQ(field("TabProZ.dbf", lines[0], "VProvW").asNumber(), 250);
    EXPECT_DOUBLE_EQ(field("TabProZ.dbf", lines[0], "VProvP").asNumber(), 0.781);
    const std::uint32_t voucherRecord = recordOf("ProvGB.dbf", "BelegID", rt::Value(voucher));
    EXPECT_DOUBLE_EQ(field("ProvGB.dbf", voucherRecord, "ZuOrdF").asNumber(), 0);
    EXPECT_TRUE(field("ProvGB.dbf", voucherRecord, "ZuOrdnung").asLogic());
    EXPECT_EQ(scheme("Leben"), std::pair(3.0, 1.5)) << "a one-off";
    EXPECT_DOUBLE_EQ(contractField(1, "BewSumme").asNumber(), 32000);

    bookPayment(voucher, "30.06.2026");
    const Printout printed = bookAndPrint(roadtest::kBroker, 1);
    const std::uint32_t settlement = recordOf("TabProA.dbf", "AbrechID", rt::Value(1));
    ASSERT_NE(settlement, 0u);
    EXPECT_DOUBLE_EQ(field("TabProA.dbf", settlement, "VProvW").asNumber(), 250);
    EXPECT_DOUBLE_EQ(field("TabProA.dbf", settlement, "VStoRes").asNumber(), 25);
    EXPECT_DOUBLE_EQ(field("TabProA.dbf", settlement, "Auszahl").asNumber(), 225);
    EXPECT_DOUBLE_EQ(field("TabProZ.dbf", lines[0], "Auszahl").asNumber(), 225);
    // The customer's row: base, the marked rate, commission, reserve and payout.
    const std::string customer = rt::alltrim(field("TabProZ.dbf", lines[0], "Nname").asString());
    const Words printedRow = roadtest::wordsAfter(printed.settlement, customer);
    ASSERT_GE(printedRow.size(), 6u) << printed.settlement;
    EXPECT_EQ(Words(printedRow.end() - 6, printedRow.end()),
              (Words{"32.000,00", "≈", "0,781", "250,00", "25,00", "225,00"}))
        << printed.settlement;
    EXPECT_EQ(roadtest::wordsAfter(printed.settlement, "Gesamt Abrechnung:"),
              (Words{"250,00", "25,00", "225,00"}));
}

}  // namespace
