// The commission program's windows at the sizes a bookkeeper's screen gives them: a main window
// of 1400 × 900 and of 1024 × 768, each window maximised and normal, its grids holding one row
// less than fits, exactly as many and one more. After every step the program's events run dry
// within a bound, and the allocation is saved at each of those row counts: its upper grid with
// one row more than fits above its footer was where the program froze.

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commission/allocation/dtaprovgesellzuordnen.h"
#include "commission/shell/winshell.h"
#include "platform/grid/browser.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "roadfixture.h"
#include "tests/support/settle.h"
#include "tests/support/windowroad.h"

namespace {

using roadtest::CommissionRoad;
using testsupport::RoadScreen;

// Ticks the cell as a bookkeeper does with the keyboard: the cell made current, then Space.
void tickByKey(grid::Browser& grid, int row, const std::string& field) {
    QTableView* view = grid.view();
    const int column = roadtest::columnOf(grid, field);
    ASSERT_GE(column, 0) << field;
    view->setFocus();
    view->setCurrentIndex(view->model()->index(row - 1, column));
    QTest::keyClick(view, Qt::Key_Space);
}

class WindowSizes : public CommissionRoad {
protected:
    void SetUp() override {
        CommissionRoad::SetUp();
        // The program works in its folder, as its start makes it (the master data windows open
        // their tables there).
        std::filesystem::current_path(program());
        addSchemeRow("Hausrat", 15.0, 6.0);
    }

    // The insurer's contracts up to n (an allocation of a new voucher lists each as open).
    void haveContracts(int n) {
        std::vector<roadtest::RoadContract> more;
        for (; contracts_ < n; ++contracts_) {
            const int vnr = contracts_ + 1;
            more.push_back({.vnr = vnr,
                            .line = "Hausrat",
                            .policy = "HR-" + std::to_string(1000 + vnr),
                            .state = "Eigen",
                            .netto = 100.0 + vnr});
        }
        if (!more.empty()) addContracts(more);
    }

    void atScreen(const RoadScreen& screen) {
        mainWindow().setSize(screen.main);
        ASSERT_TRUE(testsupport::eventsRunDry()) << screen.name;
    }

    // A new voucher's allocation window, shown as the screen has it.
    prov::DTAPROVGESELLZUORDNEN& allocationOfANewVoucher(const RoadScreen& screen, int* voucher) {
        *voucher = enterVoucher({.number = "AB-" + std::to_string(++vouchers_),
                                 .date = "25.06.2026",
                                 .sum = 5000,
                                 .payout = 5000});
        closeWindows("DTAPROVGESELLPA");
        prov::DTAPROVGESELLZUORDNEN& w = openAllocation(*voucher);
        w.show(screen.maximised ? gui::ShowState::Maximized : gui::ShowState::Normal);
        EXPECT_TRUE(testsupport::eventsRunDry()) << screen.name;
        return w;
    }

    // One row ticked and OK: the line is saved, the window closes and the program answers.
    void tickAndSave(prov::DTAPROVGESELLZUORDNEN& w, int voucher, const std::string& where) {
        grid::Browser& open = *w.BBVERTRAEGE();
        const int rows = open.rowCount();
        tickByKey(open, rows, "ZuOrdErl");
        EXPECT_TRUE(testsupport::eventsRunDry()) << where << ": ticked";
        EXPECT_EQ(open.rowCount(), rows - 1) << where;
        EXPECT_EQ(w.BBVERTRAEGEERL()->rowCount(), 1) << where;
        w.control<gui::PushButton>("PSHOK")->click();
        EXPECT_TRUE(testsupport::eventsRunDry()) << where << ": saved";
        EXPECT_EQ(linesOf(voucher).size(), 1u) << where;
        EXPECT_EQ(mainWindow().FINDCHILDCLASS("DTAPROVGESELLZUORDNEN"), nullptr) << where;
        // The program answers: the next window opens.
        voucherList();
        EXPECT_TRUE(testsupport::eventsRunDry()) << where << ": voucher list";
        closeWindows("DTAPROVGESELLPA");
    }

    int contracts_ = 0;
    int vouchers_ = 0;
};

// The bookkeeper's road: at each screen the allocation with one open row less than its upper
// grid holds, exactly as many and one more, and with 13 to 16 rows maximised at 1400 × 900 and
// in a main window of 1400 × 780; a row ticked, OK, saved.
TEST_F(WindowSizes, TheAllocationSavesWithItsRowsAroundItsHeight) {
    struct Case {
        RoadScreen screen;
        int rows;
    };
    std::vector<Case> cases;
    for (const int rows : {13, 14, 15, 16}) {
        cases.push_back({testsupport::roadScreens()[0], rows});
        cases.push_back({{"1400x780 maximiert", {1400, 780}, true}, rows});
    }
    // How many rows each screen's upper grid holds, measured on a window of one row.
    haveContracts(1);
    for (const RoadScreen& screen : testsupport::roadScreens()) {
        atScreen(screen);
        int voucher = 0;
        prov::DTAPROVGESELLZUORDNEN& w = allocationOfANewVoucher(screen, &voucher);
        const int fit = testsupport::rowsThatFit(*w.BBVERTRAEGE());
        ASSERT_GT(fit, 1) << screen.name;
        for (const int rows : {fit - 1, fit, fit + 1}) cases.push_back({screen, rows});
        closeWindows("DTAPROVGESELLZUORDNEN");
    }
    // The contracts only grow: the cases in the order of their rows.
    std::stable_sort(cases.begin(), cases.end(),
                     [](const Case& a, const Case& b) { return a.rows < b.rows; });
    for (const Case& c : cases) {
        const std::string where =
            std::string(c.screen.name) + ", " + std::to_string(c.rows) + " offene Verträge";
        SCOPED_TRACE(where);
        haveContracts(c.rows);
        atScreen(c.screen);
        int voucher = 0;
        prov::DTAPROVGESELLZUORDNEN& w = allocationOfANewVoucher(c.screen, &voucher);
        ASSERT_EQ(w.BBVERTRAEGE()->rowCount(), c.rows);
        EXPECT_TRUE(testsupport::barsSettled(*w.BBVERTRAEGE()));
        tickAndSave(w, voucher, where);
    }
}

// A call of the program's own that reaches the window inside its save and presses OK there
// again (a queued call of Qt's, which a job's progress still lets run) starts no second save
// inside the first: it is refused in words, and the voucher gets its one line.
TEST_F(WindowSizes, AnOkReachingTheWindowWhileItsSaveRunsIsRefused) {
    haveContracts(3);
    const RoadScreen& screen = testsupport::roadScreens()[1];
    atScreen(screen);
    int voucher = 0;
    prov::DTAPROVGESELLZUORDNEN& w = allocationOfANewVoucher(screen, &voucher);
    tickByKey(*w.BBVERTRAEGE(), 1, "ZuOrdErl");
    ASSERT_TRUE(testsupport::eventsRunDry());
    bool pressedInside = false;
    QMetaObject::invokeMethod(
        qApp,
        [&w, &pressedInside] {
            pressedInside = true;
            w.control<gui::PushButton>("PSHOK")->click();
        },
        Qt::QueuedConnection);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok,
                         "Ein Vorgang läuft noch: „Provisionszuordnung wird gespeichert“.\r\n"
                         "Bitte warten Sie, bis er abgeschlossen ist. Es wurde nichts "
                         "gespeichert.");
        w.control<gui::PushButton>("PSHOK")->click();
    }
    EXPECT_TRUE(pressedInside);
    EXPECT_TRUE(testsupport::eventsRunDry());
    EXPECT_EQ(linesOf(voucher).size(), 1u);
    EXPECT_EQ(mainWindow().FINDCHILDCLASS("DTAPROVGESELLZUORDNEN"), nullptr);
}

// Every other window of the program with a grid, at each screen, its grids around their height;
// where the window fills its grid on the user's step (the evaluation's run, the scheme's tree),
// that step first.
struct CommissionFamily {
    const char* name;
    void (prov::WINSHELL::*open)();
    std::function<void(gui::Window&)> prepare;
};

// The evaluation of the year: the period typed, the run started.
void runTheYearsEvaluation(gui::Window& w) {
    w.control("SLEDATUMVON")->setText("01.01.2026");
    w.control("SLEDATUMBIS")->setText("31.12.2026");
    w.control<gui::PushButton>("PSHSELEKTIONSTARTEN")->click();
}

// The insurer clicked in the scheme's tree.
void clickTheInsurersScheme(gui::Window& w) {
    auto* tree = qobject_cast<QTreeWidget*>(w.control("TVGESELLSPARTE")->widget());
    ASSERT_NE(tree, nullptr);
    const QList<QTreeWidgetItem*> found =
        tree->findItems(QString::fromUtf8(roadtest::kInsurer), Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    tree->scrollToItem(found.front());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(found.front()).center());
}

const CommissionFamily kCommissionFamilies[] = {
    {"Belege", &prov::WINSHELL::ABRECHNUNGGESELLPA, {}},
    {"Provisionseingang", &prov::WINSHELL::ABRECHNUNGGESELLPE, {}},
    {"Vermittlerabrechnung", &prov::WINSHELL::ABRECHNUNGVERMITTLER, {}},
    {"Auswertung", &prov::WINSHELL::ABRECHNUNGGESELLAUS, runTheYearsEvaluation},
    {"Gesellschaften", &prov::WINSHELL::STAMMGESELL, {}},
    {"Vermittler", &prov::WINSHELL::STAMMVERMITTLER, {}},
    {"Konten", &prov::WINSHELL::STAMMKONTO, {}},
    {"Provisionsschema", &prov::WINSHELL::STAMMAGENTURPROVISIONSSCHEMA, clickTheInsurersScheme},
    {"Anwender", &prov::WINSHELL::STAMMANWENDER, {}},
};

class CommissionWindowSizes : public WindowSizes,
                              public ::testing::WithParamInterface<CommissionFamily> {};

TEST_P(CommissionWindowSizes, EveryGridSettlesAroundItsHeight) {
    const CommissionFamily family = GetParam();
    // A voucher allocated and paid: every list of the program has a row of it.
    haveContracts(2);
    int voucher = 0;
    prov::DTAPROVGESELLZUORDNEN& allocation =
        allocationOfANewVoucher(testsupport::roadScreens()[1], &voucher);
    tickAndSave(allocation, voucher, "Beleg");
    bookPayment(voucher, "30.06.2026");
    closeWindows("DTAPROVGESELLPE");
    int varied = 0;
    int grids = 0;
    for (const RoadScreen& screen : testsupport::roadScreens()) {
        const std::string where = std::string(family.name) + ", " + screen.name;
        SCOPED_TRACE(where);
        atScreen(screen);
        const std::vector<gui::Window*> before = mainWindow().children();
        (mainWindow().*family.open)();
        ASSERT_TRUE(testsupport::eventsRunDry()) << where << ": opened";
        gui::Window* window = nullptr;
        for (gui::Window* w : mainWindow().children())
            if (std::find(before.begin(), before.end(), w) == before.end() && !w->isDestroyed())
                window = w;
        ASSERT_NE(window, nullptr) << where;
        window->show(screen.maximised ? gui::ShowState::Maximized : gui::ShowState::Normal);
        ASSERT_TRUE(testsupport::eventsRunDry()) << where << ": shown";
        if (family.prepare) {
            family.prepare(*window);
            ASSERT_TRUE(testsupport::eventsRunDry()) << where << ": filled";
        }
        grids += int(testsupport::gridsOf(*window).size());
        varied += testsupport::expectGridsSettleAroundTheirHeight(*window, where);
        const std::string className = window->className();
        closeWindows(className.c_str());
        ASSERT_TRUE(testsupport::eventsRunDry()) << where << ": closed";
    }
    EXPECT_GT(grids, 0) << family.name << " shows no grid";
    EXPECT_EQ(varied, grids) << family.name << ": not every grid took every row count";
}

INSTANTIATE_TEST_SUITE_P(Windows, CommissionWindowSizes, ::testing::ValuesIn(kCommissionFamilies),
                         [](const ::testing::TestParamInfo<CommissionFamily>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
