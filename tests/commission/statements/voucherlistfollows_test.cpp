// The voucher lists follow every save of the program (a booking in another window, an allocation
// told through the main window, a new voucher), offer the buttons of the current voucher only
// while one is listed, and never show a table they cannot open as an empty list.

#include <gtest/gtest.h>

#include "commission/masterdata/mastertables.h"
#include "commission/shell/winshell.h"
#include "commission/statements/dtaprovgesellpa.h"
#include "commission/statements/dtaprovgesellpe.h"
#include "commission/statements/statementsregister.h"
#include "framework/serviceregistry.h"
#include "framework/slenumeric.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "statementstest.h"

namespace {

using gui::BoxAnswer;
using statementstest::day;

class VoucherListFollows : public statementstest::StatementsTest {
protected:
    void SetUp() override {
        StatementsTest::SetUp();
        addAgreement("Alsenia", true);
        addAgreement("Harle Leben", true);
        addAccount(1, "Sparkasse", true);
        addVoucher({.id = 1,
                    .gesell = "Alsenia",
                    .gesDatum = day(1, 4, 2026),
                    .provBetrag = 100,
                    .provSumme = 100});
        addVoucher({.id = 2,
                    .gesell = "Alsenia",
                    .gesDatum = day(2, 4, 2026),
                    .provBetrag = 200,
                    .provSumme = 200});
    }

    // A window of the main window, as its command makes it.
    template <class W>
    W* childOf(prov::WINSHELL& mainWindow) {
        auto* window = new W(&mainWindow, data());
        window->deleteWhenDestroyed();
        return window;
    }
};

TEST_F(VoucherListFollows, TheListFollowsABookingInAnotherWindowAndASavedAllocation) {
    prov::WINSHELL mainWindow;
    auto* list = childOf<prov::DTAPROVGESELLPA>(mainWindow);
    auto* receipts = childOf<prov::DTAPROVGESELLPE>(mainWindow);
    ASSERT_EQ(listedIds(*list), (std::vector<int>{2, 1}));
    grid::Browser* grid = list->BBBELEGE();
    EXPECT_EQ(grid->footerText(7), "300,00");

    // The payment of voucher 1 is booked in the payment receipts, its payout corrected.
    ASSERT_TRUE(receipts->BBBELEGE()->SetCurrentRow(1));
    ASSERT_EQ(receipts->vouchers()->fieldGet("BelegID").asNumber(), 1);
    gui::test::ModalScript script;
    script.expectDialog("DLGPROVGESELL", [](gui::DialogWindow& d) {
        d.control("SLEZAHLDATUM")->setText("12.05.2026");
        d.control<fw::SLENUMERIC>("SLEPROVBETRAG")->VALUE(150.0);
        d.control<gui::PushButton>("PSHOK")->click();
    });
    receipts->control<gui::PushButton>("PSHBUCHEN")->click();
    EXPECT_EQ(grid->footerText(7), "350,00");
    EXPECT_EQ(grid->cellText(2, 13), "12.05.2026");
    EXPECT_EQ(receipts->BBBELEGE()->rowCount(), 1);

    // The allocation window saves voucher 2 whole on a server of its own and tells the main
    // window's windows, as it does after every save.
    {
        dbf::DbServer allocation;
        ASSERT_TRUE(prov::openVoucherTable(allocation, data(), prov::kOrderBelegId));
        ASSERT_TRUE(allocation.seek(rt::Value(2.0)) && allocation.rlock());
        allocation.fieldPut("ZuOrdW", 200.0);
        allocation.fieldPut("ZuOrdF", 0.0);
        allocation.fieldPut("ZuOrdnung", true);
        ASSERT_TRUE(allocation.commit());
        allocation.close();
    }
    mainWindow.SENDTOCHILDREN("REFRESHBROWSER");
    EXPECT_EQ(listedIds(*list), (std::vector<int>{1}));
    EXPECT_EQ(grid->footerText(3), "1 Vorgang");
    EXPECT_EQ(grid->footerText(7), "150,00");
    list->close();
    receipts->close();
    processEvents();
}

TEST_F(VoucherListFollows, ANewVoucherLeavesTheListAsItsFooterCountsAndBecomesCurrent) {
    addVoucher({.id = 3,
                .gesell = "Harle Leben",
                .gesDatum = day(3, 4, 2026),
                .provBetrag = 300,
                .zuOrdnung = true,
                .zuOrdW = 300});
    prov::DTAPROVGESELLPA window(nullptr, data());
    ASSERT_TRUE(window.BBBELEGE()->SetCurrentRow(2));
    gui::test::ModalScript script;
    script.expectDialog("DLGPROVGESELL", [&window](gui::DialogWindow& d) {
        // Behind the dialog the list still shows what its footer counts.
        window.BBBELEGE()->Refresh();
        EXPECT_EQ(listedIds(window), (std::vector<int>{2, 1}));
        EXPECT_EQ(window.BBBELEGE()->footerText(3), "2 Vorgänge");
        EXPECT_TRUE(window.vouchers()->hasFilter());
        auto* insurer = d.control<gui::ComboBox>("CMBGESELL");
        insurer->setCurrentItem(insurer->findItem("Harle Leben"));
        d.control("SLEGESDATUM")->setText("04.04.2026");
        d.control<fw::SLENUMERIC>("SLEPROVBETRAG")->VALUE(40.0);
        d.control<fw::SLENUMERIC>("SLEPROVSUMME")->VALUE(40.0);
        d.control<gui::PushButton>("PSHOK")->click();
    });
    window.control<gui::PushButton>("PSHNEU")->click();
    // Numbered after every voucher, listed, counted and current.
    EXPECT_EQ(listedIds(window), (std::vector<int>{4, 2, 1}));
    EXPECT_EQ(window.BBBELEGE()->footerText(3), "3 Vorgänge");
    EXPECT_EQ(window.vouchers()->fieldGet("BelegID").asNumber(), 4);
    EXPECT_EQ(window.BBBELEGE()->CurrentRow(), 1);
}

TEST_F(VoucherListFollows, WithoutAListedVoucherItsButtonsAreOff) {
    const char* const rowButtons[] = {"PSHBEARBEITEN", "PSHLOESCHEN", "PSHZUORDNEN", "PSHDRUCKEN"};
    prov::DTAPROVGESELLPA window(nullptr, data());
    auto* insurer = window.control<gui::ComboBox>("CMBGESELLSCHAFT");
    for (const auto& [name, listed] : {std::pair{"Harle Leben", false}, std::pair{"<alle>", true},
                                       std::pair{"Harle Leben", false}}) {
        insurer->chooseItem(insurer->findItem(name));
        ASSERT_EQ(window.BBBELEGE()->rowCount() > 0, listed) << name;
        for (const char* button : rowButtons)
            EXPECT_EQ(window.control(button)->isEnabled(), listed) << name << " " << button;
        EXPECT_TRUE(window.control("PSHNEU")->isEnabled());
        EXPECT_TRUE(window.control("PSHSUCHEN")->isEnabled());
    }
    // A click on a button that is off does nothing, and asks nothing.
    gui::test::ModalScript script;
    for (const char* button : rowButtons) window.control<gui::PushButton>(button)->click();
    EXPECT_TRUE(script.shown().empty());

    // The payment receipts: nothing to book once every voucher is paid.
    for (std::uint32_t record : {1u, 2u}) {
        dbf::DbServer other;
        ASSERT_TRUE(prov::openVoucherTable(other, data(), prov::kOrderBelegId));
        ASSERT_TRUE(other.goTo(record) && other.rlock());
        other.fieldPut("ZahlDatum", day(2, 5, 2026));
        ASSERT_TRUE(other.commit());
        other.close();
    }
    prov::DTAPROVGESELLPE receipts(nullptr, data());
    EXPECT_EQ(receipts.BBBELEGE()->rowCount(), 0);
    EXPECT_FALSE(receipts.control("PSHBUCHEN")->isEnabled());
}

TEST_F(VoucherListFollows, ATableThatCannotBeOpenedIsNamedAndNeverShownAsEmpty) {
    prov::registerStatementServices();
    fw::registerDialog("DLGLOESCHEN", [](gui::Window*, const fw::Arguments&) {
        ADD_FAILURE() << "no deletion may be asked";
        return 1;
    });
    const auto refusal = [](const char* table) {
        return "Die Datei " + std::string(table) + " kann zur Zeit nicht geöffnet werden.";
    };
    // Opening a window on a table another program holds.
    struct Opening {
        const char* window;
        const char* held;
    };
    for (const Opening& c :
         {Opening{"DTAPROVGESELLPA", "ProvGB.dbf"}, Opening{"DTAPROVGESELLPA", "ProvSG.dbf"},
          Opening{"DTAPROVGESELLPE", "ProvGB.dbf"}}) {
        dbf::DbServer holder;
        ASSERT_TRUE(holder.open(dataFile(c.held), false));
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, refusal(c.held));
        gui::Window owner;
        EXPECT_EQ(fw::createWindow(c.window, owner), nullptr) << c.window << c.held;
        processEvents();
        EXPECT_EQ(script.shown().size(), 1u) << c.window << c.held;
        holder.close();
    }
    // Working in an open window: new (accounts), delete (allocation lines), booking (accounts).
    prov::DTAPROVGESELLPA list(nullptr, data());
    prov::DTAPROVGESELLPE receipts(nullptr, data());
    for (const char* held : {"ProvKto.dbf", "TabProZ.dbf"}) {
        dbf::DbServer holder;
        ASSERT_TRUE(holder.open(dataFile(held), false));
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, refusal(held));
        if (std::string(held) == "ProvKto.dbf") {
            list.control<gui::PushButton>("PSHNEU")->click();
            // The dialog that books a payment says why it offers no account.
            script.expectBox(BoxAnswer::Ok, refusal(held))
                .expectDialog("DLGPROVGESELL", [](gui::DialogWindow& d) {
                    EXPECT_EQ(d.control<gui::ComboBox>("CMBKTOBEZEICH")->itemCount(), 0);
                    d.control<gui::PushButton>("PSHABBRECHEN")->click();
                });
            receipts.control<gui::PushButton>("PSHBUCHEN")->click();
        } else {
            list.control<gui::PushButton>("PSHLOESCHEN")->click();
        }
        holder.close();
    }
    EXPECT_EQ(voucherRows(), 2u);
}

}  // namespace
