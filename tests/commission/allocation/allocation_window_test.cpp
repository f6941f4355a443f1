// The allocation window over real tables: its header and footers, ticking rows across, the
// contract filter through the checklist dialog, sorting by a caption, the re-layout and saving.

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QTableView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QWidget>

#include <gtest/gtest.h>

#include "allocationtest.h"
#include "commission/allocation/allocation.h"
#include "commission/allocation/allocationregister.h"
#include "commission/allocation/dtaprovgesellzuordnen.h"
#include "framework/commission/serverobject.h"
#include "framework/serviceregistry.h"
#include "framework/slenumeric.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"
#include "tests/support/formcheck.h"
#include "tests/support/placement.h"
#include "tests/support/screenshot.h"

namespace {

using allocationtest::AllocationTest;
using allocationtest::ContractSpec;

class AllocationWindow : public AllocationTest {
protected:
    void SetUp() override {
        AllocationTest::SetUp();
        prov::registerAllocationServices();
        main_ = std::make_unique<gui::ShellWindow>();
        main_->show();
    }
    void TearDown() override {
        if (window_ != nullptr && !window_->isDestroyed()) window_->close();
        processEvents();
        window_ = nullptr;
        if (vouchers_.used()) vouchers_.close();
        main_.reset();
        AllocationTest::TearDown();
    }
    static void processEvents() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    // Opens the window on the voucher record as the main window's command does.
    prov::DTAPROVGESELLZUORDNEN& open(std::uint32_t voucherRec) {
        EXPECT_TRUE(vouchers_.open(data() + "ProvGB.dbf", true));
        for (int i = 1; i <= 6; ++i)
            vouchers_.setIndex(data() + "ProvGB_" + std::to_string(i) + ".NTX");
        vouchers_.goTo(voucherRec);
        gui::Window* made =
            fw::createWindow("DTAPROVGESELLZUORDNEN", *main_, {fwc::SERVEROBJECT::make(vouchers_)});
        window_ = dynamic_cast<prov::DTAPROVGESELLZUORDNEN*>(made);
        EXPECT_NE(window_, nullptr);
        window_->show();
        return *window_;
    }
    std::string text(const char* name) const {
        return window_->control<gui::SingleLineEdit>(name)->text();
    }
    double amount(const char* name) const {
        return window_->control<fw::SLENUMERIC>(name)->VALUE();
    }
    // The footer text below a field's column.
    static std::string footer(grid::Browser& grid, const char* field) {
        const auto& open = grid.ColumnOpenList();
        for (std::size_t i = 0; i < open.size(); ++i)
            if (rt::upper(open[i]->source()) == rt::upper(field))
                return grid.footerText(int(i) + 1);
        return "?";
    }
    static int columnOf(grid::Browser& grid, const char* field) {
        const auto& open = grid.ColumnOpenList();
        for (std::size_t i = 0; i < open.size(); ++i)
            if (rt::upper(open[i]->source()) == rt::upper(field)) return int(i);
        return -1;
    }
    // What the cells of a column show, row by row.
    static std::vector<std::string> column(grid::Browser& grid, const char* field) {
        std::vector<std::string> cells;
        for (int r = 1; r <= grid.rowCount(); ++r)
            cells.push_back(rt::alltrim(grid.cellText(r, columnOf(grid, field) + 1)));
        return cells;
    }
    // Ticks or clears "Zuordnung erledigt" of a row as the user does.
    static bool tick(grid::Browser& grid, int row, bool on) {
        QAbstractItemModel* model = grid.model();
        return model->setData(model->index(row - 1, columnOf(grid, "ZuOrdErl")),
                              on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    static bool type(grid::Browser& grid, int row, const char* field, const QVariant& value) {
        QAbstractItemModel* model = grid.model();
        return model->setData(model->index(row - 1, columnOf(grid, field)), value, Qt::EditRole);
    }

    std::unique_ptr<gui::ShellWindow> main_;
    prov::DTAPROVGESELLZUORDNEN* window_ = nullptr;
    dbf::DbServer vouchers_;
};

TEST_F(AllocationWindow, EveryCaptionOfTheWindowAndItsGridsFits) {
    agreement("V100", true, "");
    contracts({{.vnr = 1}});
    prov::DTAPROVGESELLZUORDNEN& w = open(voucher(7, "Alpha", 100, 0));
    std::string report;
    // The window opens larger than its form and its grids grow with it: only texts count.
    for (const gui::test::Misfit& m : gui::test::misfits(w))
        if (m.problem != "outside the form")
            report += gui::test::describe("DTAPROVGESELLZUORDNEN_VO", m) + "\n";
    EXPECT_TRUE(report.empty()) << report;
}

TEST_F(AllocationWindow, TheHeaderShowsTheVoucherAndTheFootersCountAndSum) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    std::vector<ContractSpec> specs;
    for (int i = 1; i <= 12; ++i) specs.push_back({.vnr = i, .netto = 1000.0 * i});
    contracts(specs);
    // ProvSumme 0: the voucher is allocated against its payout amount.
    const std::uint32_t voucherRec = voucher(7, "Alpha", 0, 1234.5, "Sach");
    prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
    EXPECT_EQ(w.frameWidget()->windowTitle().toStdString(),
              "Gesellschaft [Provisionsabrechnung zuordnen]");
    EXPECT_EQ(text("SLEGESELL"), "Alpha");
    EXPECT_EQ(text("SLESPARTE"), "Sach");
    EXPECT_EQ(text("SLEVERTRAGSFILTER"), "aktiver Filter");
    EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAG"), 1234.5);
    EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGZUGEORDNET"), 0.0);
    EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGNICHTZUGEORDNET"), 1234.5);
    grid::Browser& upper = *w.BBVERTRAEGE();
    grid::Browser& lower = *w.BBVERTRAEGEERL();
    EXPECT_EQ(upper.rowCount(), 12);
    EXPECT_EQ(footer(upper, "Verssparte"), "12 Vorgänge");
    EXPECT_EQ(footer(upper, "Netto"), "78.000,00");
    EXPECT_EQ(footer(upper, "AGProvW"), "7.800,00");
    EXPECT_EQ(footer(lower, "Verssparte"), "keine Vorgänge");
    EXPECT_EQ(footer(lower, "AGProvW"), "0,00");
    EXPECT_EQ(upper.ColumnOpenList().size(), 17u);
    EXPECT_EQ(upper.ColumnOpenList()[0]->Caption(), "Kunden-\r\nnummer:");
    EXPECT_TRUE(lower.view()->horizontalHeader()->isHidden());
    EXPECT_FALSE(upper.view()->horizontalHeader()->isHidden());

    // One contract across: one row below, the header follows.
    ASSERT_TRUE(tick(upper, 1, true));
    processEvents();
    EXPECT_EQ(upper.rowCount(), 11);
    EXPECT_EQ(lower.rowCount(), 1);
    EXPECT_EQ(footer(lower, "Verssparte"), "1 Vorgang");
    EXPECT_EQ(footer(lower, "AGProvW"), "100,00");
    EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGZUGEORDNET"), 100.0);
    EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGNICHTZUGEORDNET"), 1134.5);
    EXPECT_EQ(footer(upper, "Verssparte"), "11 Vorgänge");
    EXPECT_TRUE(testsupport::screenshot(w, "allocation_window"));
}

TEST_F(AllocationWindow, RefusalsAreExplainedAndLeaveTheRowWhereItWas) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    const auto recs = contracts({{.vnr = 1, .netto = 2000}, {.vnr = 2, .netto = 50}});
    line(7, recs[1], 2, {{"AbrechID", rt::Value(17)}, {"AGProvW", rt::Value(5.0)}});
    prov::DTAPROVGESELLZUORDNEN& w = open(voucher(7, "Alpha", 100, 0));
    grid::Browser& upper = *w.BBVERTRAEGE();
    grid::Browser& lower = *w.BBVERTRAEGEERL();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Auszahlungsbetrag der Gesellschaft!")
        .expectBox(gui::BoxAnswer::Ok, "Abrechnungs-ID 17 ausbezahlt!");
    tick(upper, 1, true);
    processEvents();
    tick(lower, 1, false);
    processEvents();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].title, "Hinweis");
    EXPECT_EQ(script.shown()[0].text,
              "Die zugeordneten Provisionsbeträge dürfen nicht höher sein, \r\n"
              "als der Auszahlungsbetrag der Gesellschaft!");
    EXPECT_EQ(script.shown()[1].text,
              "Für diesen Vertrag wurde bereits eine Vermittlerprovision\r\n"
              "mit Abrechnungs-ID 17 ausbezahlt!\r\n"
              "Eine Änderung der Zuordnung ist somit nicht möglich.");
    EXPECT_EQ(upper.rowCount(), 1);
    EXPECT_EQ(lower.rowCount(), 1);
    EXPECT_EQ(upper.cellCheck(1, columnOf(upper, "ZuOrdErl") + 1), false);
    EXPECT_EQ(lower.cellCheck(1, columnOf(lower, "ZuOrdErl") + 1), true);
    EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGZUGEORDNET"), 5.0);
}

TEST_F(AllocationWindow, TypedValuesUpdateTheRowAndTheFooters) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    contracts({{.vnr = 1, .netto = 200}});
    prov::DTAPROVGESELLZUORDNEN& w = open(voucher(7, "Alpha", 100, 0));
    grid::Browser& upper = *w.BBVERTRAEGE();
    ASSERT_TRUE(type(upper, 1, "AGProvW", QString("30")));
    processEvents();
    EXPECT_EQ(column(upper, "AGProvP"), (std::vector<std::string>{"15,000"}));
    EXPECT_EQ(footer(upper, "AGProvW"), "30,00");
    ASSERT_TRUE(type(upper, 1, "Netto", QString("400")));
    processEvents();
    EXPECT_EQ(footer(upper, "AGProvW"), "60,00");
    EXPECT_EQ(footer(upper, "Netto"), "400,00");

    // The payment frequency is chosen from its list; the choice lands in the row.
    QTableView* view = upper.view();
    const QModelIndex cell = upper.model()->index(0, columnOf(upper, "Zahlweise"));
    QAbstractItemDelegate* editor = view->itemDelegateForColumn(cell.column());
    ASSERT_NE(editor, nullptr);
    std::unique_ptr<QWidget> widget(editor->createEditor(view->viewport(), {}, cell));
    auto* combo = qobject_cast<QComboBox*>(widget.get());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->itemText(0).toStdString(), "1/1 ");
    combo->setCurrentIndex(2);
    editor->setModelData(combo, upper.model(), cell);
    processEvents();
    EXPECT_EQ(column(upper, "Zahlweise"), (std::vector<std::string>{"1/4"}));
    ASSERT_NE(view->itemDelegateForColumn(columnOf(upper, "Vertrag")), nullptr);
}

TEST_F(AllocationWindow, TheFilterDialogNarrowsOrWidensTheCandidatesAndCancelKeepsEdits) {
    agreement("V100", true, "");
    contracts({{.vnr = 1, .state = "Eigen"}, {.vnr = 2, .state = "Storno"}});
    int answer = 1;
    bool lockedWhileOpen = false;
    int runs = 0;
    fw::registerDialog("DLGVERTRAGSFILTER", [&](gui::Window* owner, const fw::Arguments& args) {
        ++runs;
        EXPECT_EQ(owner, window_);
        dbf::DbServer* table = args.empty() ? nullptr : fwc::serverOf(args[0]);
        EXPECT_NE(table, nullptr);
        if (table == nullptr) return 2;
        lockedWhileOpen = table->isLocked();
        if (answer == 1) {
            for (table->goTop(); !table->eof(); table->skip())
                table->fieldPut("Aktiv", rt::Value(false));
            table->commit();
        }
        return answer;
    });
    prov::DTAPROVGESELLZUORDNEN& w = open(voucher(7, "Alpha", 100, 0));
    grid::Browser& upper = *w.BBVERTRAEGE();
    EXPECT_EQ(upper.rowCount(), 1);

    tick(upper, 1, true);
    processEvents();
    answer = 2;
    w.control<gui::PushButton>("PSHVERTRAGSFILTER")->click();
    EXPECT_TRUE(lockedWhileOpen);
    EXPECT_EQ(w.BBVERTRAEGEERL()->rowCount(), 1);  // nothing re-read, the move kept
    EXPECT_EQ(text("SLEVERTRAGSFILTER"), "aktiver Filter");

    answer = 1;
    w.control<gui::PushButton>("PSHVERTRAGSFILTER")->click();
    EXPECT_EQ(text("SLEVERTRAGSFILTER"), "<alle>");
    EXPECT_EQ(upper.rowCount(), 2);  // every state, the unsaved move dropped
    EXPECT_EQ(w.BBVERTRAEGEERL()->rowCount(), 0);
    EXPECT_FALSE(w.ODBTABVF()->isLocked());

    // Another user holds the filter table: the window says so and changes nothing.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(data() + "TabVF.dbf", true));
    ASSERT_TRUE(other.flock());
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Filterdatei wird gerade");
    const int runsBefore = runs;
    w.control<gui::PushButton>("PSHVERTRAGSFILTER")->click();
    EXPECT_EQ(runs, runsBefore);
    EXPECT_EQ(text("SLEVERTRAGSFILTER"), "<alle>");
    EXPECT_EQ(upper.rowCount(), 2);
    other.close();
}

TEST_F(AllocationWindow, ACaptionOfTheSortTableSortsBothGridsOthersChangeNothing) {
    for (const char* broker : {"V101", "V102"}) agreement(broker, true, "");
    const auto recs = contracts({{.vnr = 3, .broker = "V101"},
                                 {.vnr = 1, .broker = "V102"},
                                 {.vnr = 2, .broker = "V102"},
                                 {.vnr = 4, .broker = "V101"}});
    line(7, recs[0], 3, {{"Vermittler", rt::Value(std::string("V101"))}});
    line(7, recs[1], 1, {{"Vermittler", rt::Value(std::string("V102"))}});
    prov::DTAPROVGESELLZUORDNEN& w = open(voucher(7, "Alpha", 100, 0));
    grid::Browser& upper = *w.BBVERTRAEGE();
    grid::Browser& lower = *w.BBVERTRAEGEERL();
    // Beginn is the 1st + V_Nr of January: at first the rows come by number.
    const std::vector<std::string> byBeginn = column(upper, "VersNr");
    EXPECT_EQ(byBeginn, (std::vector<std::string>{"P-2", "P-4"}));
    EXPECT_EQ(column(lower, "VersNr"), (std::vector<std::string>{"P-1", "P-3"}));
    const auto captionColour = [&](const char* field) {
        return upper.ColumnOpenList()[std::size_t(columnOf(upper, field))]
            ->CaptionView()
            .foreground;
    };

    w.CAPTIONCLICK({&upper, 0, columnOf(upper, "Netto") + 1});
    EXPECT_EQ(column(upper, "VersNr"), byBeginn);
    EXPECT_EQ(captionColour("Netto"), std::optional<gui::Color>(gui::Color{0, 0, 147}));

    // A second click keeps the ascending order; the lower grid follows without captions.
    for (int click = 0; click < 2; ++click) {
        w.CAPTIONCLICK({&upper, 0, columnOf(upper, "Vermittler") + 1});
        EXPECT_EQ(column(upper, "VersNr"), (std::vector<std::string>{"P-4", "P-2"}));
        EXPECT_EQ(column(lower, "VersNr"), (std::vector<std::string>{"P-3", "P-1"}));
    }
    EXPECT_EQ(captionColour("Vermittler"), std::optional<gui::Color>(gui::Color{255, 0, 0}));
    EXPECT_EQ(captionColour("Beginn"), std::optional<gui::Color>(gui::Color{0, 0, 147}));
}

TEST_F(AllocationWindow, GrowingTheWindowSharesTheHeightBetweenTheGridsAndKeepsTheirGap) {
    agreement("V100", true, "");
    prov::DTAPROVGESELLZUORDNEN& w = open(voucher(7, "Alpha", 100, 0));
    grid::Browser& upper = *w.BBVERTRAEGE();
    grid::Browser& lower = *w.BBVERTRAEGEERL();
    const gui::Rect u0 = upper.geometry();
    const gui::Rect l0 = lower.geometry();
    const gui::Rect ok0 = w.control<gui::PushButton>("PSHOK")->geometry();
    const gui::Size client = w.clientSize();
    w.frameWidget()->resize(w.frameWidget()->width() + 40, w.frameWidget()->height() + 41);
    processEvents();
    const int dW = w.clientSize().width - client.width;
    const int dH = w.clientSize().height - client.height;
    ASSERT_EQ(dH, 41);
    const gui::Rect u1 = upper.geometry();
    const gui::Rect l1 = lower.geometry();
    EXPECT_EQ(u1.y, u0.y + 1);
    EXPECT_EQ(u1.width, u0.width + dW);
    EXPECT_EQ(l1.y - (u1.y + u1.height), l0.y - (u0.y + u0.height));
    EXPECT_EQ(l1.y + l1.height, l0.y + l0.height + dH);
    EXPECT_EQ(w.control<gui::PushButton>("PSHOK")->geometry().x, ok0.x + dW);
    EXPECT_EQ(w.control<gui::PushButton>("PSHOK")->geometry().y, ok0.y + dH);
}

TEST_F(AllocationWindow, OkSavesTheAllocationAndClosesCancelDiscards) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    contracts({{.vnr = 1, .netto = 500}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    prov::DTAPROVGESELLZUORDNEN& first = open(voucherRec);
    tick(*first.BBVERTRAEGE(), 1, true);
    processEvents();
    first.control<gui::PushButton>("PSHABBRECHEN")->click();
    processEvents();
    EXPECT_TRUE(linesOf(7).empty());
    vouchers_.close();

    prov::DTAPROVGESELLZUORDNEN& second = open(voucherRec);
    tick(*second.BBVERTRAEGE(), 1, true);
    processEvents();
    second.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    EXPECT_EQ(linesOf(7).size(), 1u);
    EXPECT_TRUE(vouchers_.used());  // the voucher list's server stays open
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 50.0);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), 50.0);
    window_ = nullptr;
}

TEST_F(AllocationWindow, TheWindowOutlivesTheVoucherListThatOpenedIt) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    contracts({{.vnr = 1, .netto = 500}});
    voucher(6, "Alpha", 300, 0);
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    // The voucher list's own table, on the voucher, as its "Zuordnen" hands it over.
    auto list = std::make_unique<dbf::DbServer>();
    ASSERT_TRUE(list->open(data() + "ProvGB.dbf", true));
    for (int i = 1; i <= 6; ++i) list->setIndex(data() + "ProvGB_" + std::to_string(i) + ".NTX");
    list->goTo(voucherRec);
    window_ = dynamic_cast<prov::DTAPROVGESELLZUORDNEN*>(
        fw::createWindow("DTAPROVGESELLZUORDNEN", *main_, {fwc::SERVEROBJECT::make(*list)}));
    ASSERT_NE(window_, nullptr);
    window_->show();
    // The user closes the list; its table goes with it, and its record pointer moves first.
    list->goTop();
    list->close();
    list.reset();
    tick(*window_->BBVERTRAEGE(), 1, true);
    processEvents();
    window_->control<gui::PushButton>("PSHOK")->click();
    processEvents();
    window_ = nullptr;
    EXPECT_EQ(linesOf(7).size(), 1u);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 50.0);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), 50.0);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", 1, "ZuOrdW").asNumber(), 0.0);
}

TEST_F(AllocationWindow, AVoucherDeletedMeanwhileIsReportedAndNothingIsSaved) {
    agreement("V100", true, "");
    contracts({{.vnr = 1, .netto = 500}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
    tick(*w.BBVERTRAEGE(), 1, true);
    processEvents();
    // Another user deletes the voucher.
    vouchers_.goTo(voucherRec);
    ASSERT_TRUE(vouchers_.deleteRecord());
    vouchers_.commit();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "inzwischen von einem anderen Anwender");
    w.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    window_ = nullptr;
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(linesOf(7).empty());
}

TEST_F(AllocationWindow, TheWindowOpensInsideTheMainWindowsArea) {
    agreement("V100", true, "");
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    // A main window smaller than the form, then one large enough for it.
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1400, 1000}}) {
        SCOPED_TRACE(width);
        main_->frameWidget()->resize(width, height);
        processEvents();
        prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
        processEvents();
        testsupport::expectInsideItsArea(w, "PSHOK");
        const gui::Size area = w.areaSize();
        const gui::Point at = w.origin();
        const gui::Size size = w.size();
        if (width > 1000) {
            // Room enough: centred, at the form's size.
            EXPECT_NEAR(at.x, (area.width - size.width) / 2, 1);
            EXPECT_NEAR(at.y, (area.height - size.height) / 2, 1);
        }
        w.control<gui::PushButton>("PSHABBRECHEN")->click();
        processEvents();
        window_ = nullptr;
        vouchers_.close();
    }
}

}  // namespace
