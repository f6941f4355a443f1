// The commission program's dialogs that hold a grid, opened as the bookkeeper opens them and
// shown at the sizes a screen of 1400 × 900 and of 1024 × 768 gives them, their grids holding
// one row less than fits, exactly as many and one more; then their main button. And the broker
// settlement booked at every screen with its grid one row beyond its height. After every step
// the program's events run dry within a bound.

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commission/allocation/dtaprovgesellzuordnen.h"
#include "commission/settlement/dtaprovvermittlerpa.h"
#include "commission/shell/winshell.h"
#include "platform/grid/browser.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "roadfixture.h"
#include "tests/support/settle.h"
#include "tests/support/windowroad.h"

namespace {

using roadtest::CommissionRoad;
using testsupport::RoadScreen;

void pressInDialog(gui::Window& window, const char* button) {
    auto* push = window.control<gui::PushButton>(button);
    ASSERT_NE(push, nullptr) << button;
    push->click();
}

class BookkeeperDialogs : public CommissionRoad {
public:
    // --- what the bookkeeper does before the dialog: open the window it belongs to ------------

    // A voucher of the insurer with a contract, its allocation window open.
    prov::DTAPROVGESELLZUORDNEN& allocationWindow() {
        addContracts(
            {{.vnr = 1, .line = "Hausrat", .policy = "HR-1001", .state = "Eigen", .netto = 120.0}});
        const int voucher =
            enterVoucher({.number = "AB-1", .date = "25.06.2026", .sum = 5000, .payout = 5000});
        closeWindows("DTAPROVGESELLPA");
        return openAllocation(voucher);
    }

    // The main window's command, and the window of that class it opened.
    gui::Window& windowOf(void (prov::WINSHELL::*command)(), const char* className) {
        (mainWindow().*command)();
        processEvents();
        gui::Window* window = mainWindow().FINDCHILDCLASS(className);
        if (window == nullptr) throw std::runtime_error(std::string(className) + " did not open");
        return *window;
    }

    using CommissionRoad::closeWindows;
    using CommissionRoad::mainWindow;
    using CommissionRoad::processEvents;

protected:
    void SetUp() override {
        CommissionRoad::SetUp();
        // The program works in its folder, as its start makes it (the master data windows open
        // their tables there).
        std::filesystem::current_path(program());
        addSchemeRow("Hausrat", 15.0, 6.0);
    }
};

// A dialog of the program: how the bookkeeper brings it up, and its main button.
struct BookkeeperDialog {
    const char* name;
    const char* dialogClass;
    // The bookkeeper's step that shows the dialog (the script answers it meanwhile).
    std::function<void(BookkeeperDialogs&)> open;
    // The main button pressed, and what it must have done to the dialog.
    std::function<void(gui::DialogWindow&)> finish;
    // What must stand after the dialog, and the windows it came from closed.
    std::function<void(BookkeeperDialogs&)> after;
};

// The first row current, then the dialog's button.
void firstRowThen(gui::DialogWindow& d, const char* grid, const char* button) {
    auto* rows = d.control<grid::Browser>(grid);
    ASSERT_NE(rows, nullptr) << grid;
    ASSERT_GT(rows->rowCount(), 0) << grid;
    ASSERT_TRUE(rows->SetCurrentRow(1));
    pressInDialog(d, button);
}

void endedWith(const gui::DialogWindow& d, int result) {
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d.result(), result);
}

const BookkeeperDialog kBookkeeperDialogs[] = {
    {"Stornoreserve",
     "DLGSTORNORESERVE",
     [](BookkeeperDialogs& f) { f.mainWindow().EINSTELLUNGENSTORNORESERVE(); },
     [](gui::DialogWindow& d) {
         firstRowThen(d, "BBSTORNORESERVE", "PSHMARK");
         pressInDialog(d, "PSHOK");
         endedWith(d, 1);
     },
     {}},
    // A new user: the administrator's own rights are not shown, a new user's are.
    {"Anwender", "DLGSTAMMANWENDER",
     [](BookkeeperDialogs& f) {
         gui::Window& users = f.windowOf(&prov::WINSHELL::STAMMANWENDER, "DTASTAMMANWENDER");
         pressInDialog(users, "PSHANWENDERNEU");
     },
     [](gui::DialogWindow& d) {
         d.control("SLEUSERNAME")->setText("Prüfer");
         pressInDialog(d, "PSHOK");
         endedWith(d, 1);
     },
     [](BookkeeperDialogs& f) { f.closeWindows("DTASTAMMANWENDER"); }},
    // The area chooser of the master data: OK opens the window of the row chosen.
    {"Auswahl", "DLGAUSWAHL", [](BookkeeperDialogs& f) { f.mainWindow().DATEISTAMMDATEN(); },
     [](gui::DialogWindow& d) {
         firstRowThen(d, "BBAUSWAHL", "PSHOK");
         EXPECT_TRUE(d.isEnded());
     },
     [](BookkeeperDialogs& f) {
         f.processEvents();
         EXPECT_NE(f.mainWindow().FINDCHILDCLASS("DTASTAMMGESELL"), nullptr);
         f.closeWindows("DTASTAMMGESELL");
     }},
    {"Vertragsfilter", "DLGVERTRAGSFILTER",
     [](BookkeeperDialogs& f) { pressInDialog(f.allocationWindow(), "PSHVERTRAGSFILTER"); },
     [](gui::DialogWindow& d) {
         firstRowThen(d, "BBVERTRAGSSTATUS", "PSHMARK");
         pressInDialog(d, "PSHOK");
         endedWith(d, 1);
     },
     [](BookkeeperDialogs& f) { f.closeWindows("DTAPROVGESELLZUORDNEN"); }},
    {"Gesellschaftsverknuepfung", "DLGGESELLRELATION",
     [](BookkeeperDialogs& f) {
         pressInDialog(f.windowOf(&prov::WINSHELL::STAMMGESELL, "DTASTAMMGESELL"), "PSHRELATION");
     },
     [](gui::DialogWindow& d) {
         firstRowThen(d, "BBRELATION", "PSHMARK");
         pressInDialog(d, "PSHOK");
         endedWith(d, 1);
     },
     [](BookkeeperDialogs& f) { f.closeWindows("DTASTAMMGESELL"); }},
};

class BookkeeperDialogSizes : public BookkeeperDialogs,
                              public ::testing::WithParamInterface<BookkeeperDialog> {};

TEST_P(BookkeeperDialogSizes, EveryGridSettlesAroundItsHeightAndTheMainButtonWorks) {
    const BookkeeperDialog& dialog = GetParam();
    testsupport::GridTally tally;
    bool shown = false;
    {
        gui::test::ModalScript script;
        script.expectDialog(dialog.dialogClass, [&](gui::DialogWindow& d) {
            shown = true;
            tally = testsupport::expectDialogSettlesAtItsSizes(d, dialog.name);
            dialog.finish(d);
        });
        dialog.open(*this);
        ASSERT_TRUE(testsupport::eventsRunDry()) << dialog.name << ": closed";
    }
    ASSERT_TRUE(shown) << dialog.name;
    if (dialog.after) dialog.after(*this);
    EXPECT_TRUE(testsupport::eventsRunDry()) << dialog.name << ": after";
    EXPECT_GT(tally.grids, 0) << dialog.name << " shows no grid";
    EXPECT_EQ(tally.varied, tally.grids) << dialog.name << ": not every grid took every row count";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, BookkeeperDialogSizes, ::testing::ValuesIn(kBookkeeperDialogs),
                         [](const ::testing::TestParamInfo<BookkeeperDialog>& p) {
                             return std::string(p.param.name);
                         });

// The broker settlement booked at every screen, maximised and normal: a voucher allocated and
// paid gives the broker an open settlement, the window shows it with copies of its row up to one
// more than the grid's height, and "Buchen" books the broker's own row; the program answers.
TEST_F(BookkeeperDialogs, TheSettlementIsBookedAtEveryScreenWithItsGridBeyondItsHeight) {
    int contract = 0;
    int number = 0;
    for (const RoadScreen& screen : testsupport::roadScreens()) {
        SCOPED_TRACE(screen.name);
        ++contract;
        addContracts({{.vnr = contract,
                       .line = "Hausrat",
                       .policy = "HR-" + std::to_string(1000 + contract),
                       .state = "Eigen",
                       .netto = 100.0 + contract}});
        const int voucher = enterVoucher({.number = "AB-" + std::to_string(contract),
                                          .date = "25.06.2026",
                                          .sum = 5000,
                                          .payout = 5000});
        closeWindows("DTAPROVGESELLPA");
        prov::DTAPROVGESELLZUORDNEN& allocation = openAllocation(voucher);
        ASSERT_TRUE(roadtest::tick(*allocation.BBVERTRAEGE(),
                                   roadtest::rowWhere(*allocation.BBVERTRAEGE(), "VersNr",
                                                      "HR-" + std::to_string(1000 + contract)),
                                   "ZuOrdErl", true));
        pressInDialog(allocation, "PSHOK");
        ASSERT_TRUE(testsupport::eventsRunDry());
        ASSERT_EQ(linesOf(voucher).size(), 1u);
        bookPayment(voucher, "30.06.2026");
        closeWindows("DTAPROVGESELLPE");

        mainWindow().setSize(screen.main);
        ASSERT_TRUE(testsupport::eventsRunDry());
        auto& window = dynamic_cast<prov::DTAPROVVERMITTLERPA&>(
            windowOf(&prov::WINSHELL::ABRECHNUNGVERMITTLER, "DTAPROVVERMITTLERPA"));
        window.show(screen.maximised ? gui::ShowState::Maximized : gui::ShowState::Normal);
        ASSERT_TRUE(testsupport::eventsRunDry());
        grid::Browser& grid = *window.BBBELEGE();
        const int own = roadtest::rowWhere(grid, "Vermittler", roadtest::kBroker);
        ASSERT_GT(own, 0) << "no open settlement";
        const std::uint32_t record = grid.recNoOfRow(own);
        testsupport::GridRows rows(grid);
        const int fit = testsupport::rowsThatFit(grid);
        ASSERT_TRUE(rows.set(fit + 1)) << fit + 1 << " rows";
        ASSERT_TRUE(testsupport::eventsRunDry());
        EXPECT_TRUE(testsupport::barsSettled(grid));
        int row = 0;
        for (int r = 1; r <= grid.rowCount() && row == 0; ++r)
            if (grid.recNoOfRow(r) == record) row = r;
        ASSERT_GT(row, 0);
        ASSERT_TRUE(grid.SetCurrentRow(row));
        window.CELLSELECT({&grid, row, 1});
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok,
                             "mit der Abrechnungsnummer " + std::to_string(++number) + " gebucht!");
            pressInDialog(window, "PSHBUCHEN");
            EXPECT_TRUE(testsupport::eventsRunDry()) << "booked";
        }
        EXPECT_TRUE(testsupport::barsSettled(grid));
        EXPECT_GT(field("TabProZ.dbf", linesOf(voucher).front(), "AbrechID").asNumber(), 0)
            << "the line is settled";
        rows.restore();
        EXPECT_TRUE(testsupport::eventsRunDry());
        closeWindows("DTAPROVVERMITTLERPA");
        ASSERT_TRUE(testsupport::eventsRunDry());
    }
}

}  // namespace
