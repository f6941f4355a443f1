// The allocation window over real tables: its header and footers, ticking rows across, the
// contract filter through the checklist dialog, sorting by a caption, the re-layout and saving.

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QTableView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <cstdio>
#include <map>

#include <sys/wait.h>
#include <unistd.h>

#include "allocationtest.h"
#include "commission/allocation/allocation.h"
#include "commission/allocation/allocationgridview.h"
#include "commission/allocation/allocationregister.h"
#include "commission/allocation/allocationscheme.h"
#include "commission/allocation/dtaprovgesellzuordnen.h"
#include "commission/masterdata/dlgvertragsfilter.h"
#include "commission/masterdata/dtaprovschema.h"
#include "commission/masterdata/masterdataregister.h"
#include "commission/masterdata/mastertables.h"
#include "commission/shell/shellrights.h"
#include "commission/shell/winshell.h"
#include "framework/commission/serverobject.h"
#include "framework/serviceregistry.h"
#include "framework/slenumeric.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/childappwindow.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/framework/fwtest.h"
#include "tests/support/childprocesses.h"
#include "tests/support/formcheck.h"
#include "tests/support/placement.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"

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
    // OK as the user presses it; true when the window closed. A closed window is deleted by the
    // events that follow, so whether it closed is read before they run: the window must not be
    // asked afterwards.
    bool okCloses(prov::DTAPROVGESELLZUORDNEN& w) {
        w.control<gui::PushButton>("PSHOK")->click();
        const bool closed = w.isDestroyed();
        processEvents();
        if (closed) window_ = nullptr;
        return closed;
    }
    // OK as the user presses it when it cannot save: one box naming the file and saying that
    // nothing was saved, the window still open and the voucher without lines.
    void okRefusedNaming(prov::DTAPROVGESELLZUORDNEN& w, const char* file) {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, file);
        w.control<gui::PushButton>("PSHOK")->click();
        processEvents();
        EXPECT_EQ(script.pending(), 0u);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_NE(script.shown()[0].text.find("nicht gespeichert"), std::string::npos);
        EXPECT_FALSE(w.isDestroyed());
        EXPECT_TRUE(linesOf(7).empty());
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
    // The window on the voucher with the first candidate's net premium typed as 600, confirmed
    // for the contract, and the row ticked into the allocation, nothing saved yet.
    prov::DTAPROVGESELLZUORDNEN& openTypedAndTicked(std::uint32_t voucherRec) {
        prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
        grid::Browser& upper = *w.BBVERTRAEGE();
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Yes, "im Hauptprogramm von 500,00 auf 600,00");
            EXPECT_TRUE(type(upper, 1, "Netto", QString("600")));
            processEvents();
        }
        EXPECT_TRUE(tick(upper, 1, true));
        processEvents();
        return w;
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
            cells.push_back(rt::alltrim(prov::shownCellText(grid, r, field)));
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
    // A cell typed into the first row of a grid, and what the row's columns show afterwards.
    struct TypingStep {
        const char* field;
        const char* typed;
        const char* refusal;  // part of the notice; nullptr: taken
        std::vector<std::string> row;
        // Part of the question whether the value goes into the contract too, and the answer;
        // nullptr: not asked.
        const char* asked = nullptr;
        gui::BoxAnswer answer = gui::BoxAnswer::No;
    };
    // Types the steps one after the other as a clerk types into the cells: each refusal told in
    // its words, each question about the contract asked with "Nein" on Return, and the row's
    // columns as the step expects them; the first column's footer, the one row's sum, reads as
    // its cell.
    static void typeSteps(grid::Browser& grid, const std::vector<const char*>& columns,
                          const std::vector<TypingStep>& steps) {
        for (const TypingStep& step : steps) {
            SCOPED_TRACE(std::string(step.field) + " " + step.typed);
            gui::test::ModalScript script;
            if (step.refusal != nullptr) script.expectBox(gui::BoxAnswer::Ok, step.refusal);
            if (step.asked != nullptr) script.expectBox(step.answer, step.asked);
            const bool taken = type(grid, 1, step.field, QString(step.typed));
            if (step.refusal == nullptr) {
                EXPECT_TRUE(taken);
            }
            processEvents();
            EXPECT_EQ(script.pending(), 0u);
            if (step.asked != nullptr && script.shown().size() == 1) {
                EXPECT_EQ(script.shown()[0].title, "Vertrag ändern");
                EXPECT_EQ(script.shown()[0].buttons, gui::BoxButtons::YesNo);
                EXPECT_EQ(script.shown()[0].onReturn, gui::BoxAnswer::No);
            }
            std::vector<std::string> shown;
            shown.reserve(columns.size());
            for (const char* name : columns) shown.push_back(column(grid, name)[0]);
            EXPECT_EQ(shown, step.row);
            EXPECT_EQ(footer(grid, columns[0]), step.row[0]);
        }
    }
    // Ticks the first row of the open grid into the allocation and saves with OK, its typed
    // rates a one-off ("Nein" to the scheme's question).
    void tickAndSaveOneOff(prov::DTAPROVGESELLZUORDNEN& w) {
        ASSERT_TRUE(tick(*w.BBVERTRAEGE(), 1, true));
        processEvents();
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, "in das Provisionsschema übernommen");
        w.control<gui::PushButton>("PSHOK")->click();
        processEvents();
        window_ = nullptr;
    }
    // The row of a grid whose column shows the text; 0 when none does.
    static int rowShowing(grid::Browser& grid, const char* field, const std::string& text) {
        const std::vector<std::string> cells = column(grid, field);
        for (std::size_t r = 0; r < cells.size(); ++r)
            if (cells[r] == text) return int(r) + 1;
        return 0;
    }
    // The main program on another workstation saves values into a contract while the window
    // is open: another process writes Vertrag.dbf.
    void mainProgramSaves(std::uint32_t recno,
                          const std::vector<std::pair<const char*, double>>& values) const {
        const std::string table = program() + "Vertrag.dbf";
        testsupport::runSideBySide({[&] {
            dbf::DbServer contracts;
            if (!contracts.open(table, true) || !contracts.goTo(recno)) return 1;
            for (const auto& [name, value] : values) contracts.fieldPut(name, rt::Value(value));
            return contracts.commit() ? 0 : 2;
        }});
    }
    // The voucher holds one saved line with these numbers, and each of its amounts belongs to
    // the rate beside it on its base (as its kind of insurance takes it): the rate gives it, or
    // is the one derived from it.
    void expectOneLine(int belegId,
                       const std::vector<std::pair<const char*, double>>& expected) const {
        const std::vector<std::uint32_t> saved = linesOf(belegId);
        ASSERT_EQ(saved.size(), 1u);
        const auto number = [&](const char* name) {
            return field(data() + "TabProZ.dbf", saved[0], name).asNumber();
        };
        for (const auto& [name, value] : expected) EXPECT_DOUBLE_EQ(number(name), value) << name;
        const double base =
            prov::commissionBase(field(data() + "TabProZ.dbf", saved[0], "Verssparte").asString(),
                                 number("BewSumme"), number("Netto"));
        EXPECT_TRUE(prov::figuresAgree(base, number("AGProvP"), number("AGProvW")));
        EXPECT_TRUE(prov::figuresAgree(base, number("VProvP"), number("VProvW")));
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
    // The settlement as the bookkeeper knows it from its printout.
    appendRow("TabProA.dbf", {"TabProA1.ntx", "TabProA2.ntx", "TabProA3.ntx", "TabProA4.ntx"},
              {{"AbrechID", rt::Value(17)},
               {"AbrNummer", rt::Value(1)},
               {"AbrDatum", rt::Value(rt::makeDate(2026, 12, 16))},
               {"Vermittler", rt::Value("V100")}});
    prov::DTAPROVGESELLZUORDNEN& w = open(voucher(7, "Alpha", 100, 0));
    grid::Browser& upper = *w.BBVERTRAEGE();
    grid::Browser& lower = *w.BBVERTRAEGEERL();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Provisionssumme der Gesellschaft (100,00)")
        .expectBox(gui::BoxAnswer::Ok, "Vermittlerprovision ausbezahlt:");
    tick(upper, 1, true);
    processEvents();
    tick(lower, 1, false);
    processEvents();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].title, "Hinweis");
    EXPECT_EQ(script.shown()[0].text.find("Mit diesem Vertrag wären die zugeordneten "
                                          "Provisionsbeträge (205,00) höher als die "
                                          "Provisionssumme der Gesellschaft (100,00)."),
              0u)
        << script.shown()[0].text;
    EXPECT_EQ(script.shown()[1].text,
              "Für diesen Vertrag wurde bereits eine Vermittlerprovision ausbezahlt:\r\n"
              "Provisionsabrechnung Nr. 1 für Vermittler V100 vom 16.12.2026.\r\n"
              "Eine Änderung der Zuordnung ist somit nicht möglich.");
    EXPECT_EQ(upper.rowCount(), 1);
    EXPECT_EQ(lower.rowCount(), 1);
    EXPECT_EQ(upper.cellCheck(1, columnOf(upper, "ZuOrdErl") + 1), false);
    EXPECT_EQ(lower.cellCheck(1, columnOf(lower, "ZuOrdErl") + 1), true);
    EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGZUGEORDNET"), 5.0);
}

// A settlement on another workstation books a line while the window shows it allocated: taking
// it back is refused in the words of a line booked before, the row stays ticked, and the save
// keeps the line as the settlement booked it.
TEST_F(AllocationWindow, ALineBookedElsewhereSinceItWasReadIsRefusedWhenTakenBack) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    const auto recs = contracts({{.vnr = 1, .netto = 50}});
    const std::uint32_t booked = line(7, recs[0], 1, {{"AGProvW", rt::Value(5.0)}});
    prov::DTAPROVGESELLZUORDNEN& w = open(voucher(7, "Alpha", 100, 0));
    grid::Browser& lower = *w.BBVERTRAEGEERL();
    ASSERT_EQ(lower.rowCount(), 1);
    const std::string lines = data() + "TabProZ.dbf";
    testsupport::runSideBySide({[&] {
        dbf::DbServer settlement;
        if (!settlement.open(lines, true) || !settlement.goTo(booked)) return 1;
        settlement.fieldPut("AbrechID", rt::Value(23));
        return settlement.commit() ? 0 : 2;
    }});
    {
        gui::test::ModalScript script;
        // A settlement this workstation cannot read yet is named by its id.
        script.expectBox(gui::BoxAnswer::Ok, "die Provisionsabrechnung mit der Abrechnungs-ID 23.");
        tick(lower, 1, false);
        processEvents();
        EXPECT_EQ(script.pending(), 0u);
    }
    EXPECT_EQ(lower.rowCount(), 1);
    EXPECT_EQ(lower.cellCheck(1, columnOf(lower, "ZuOrdErl") + 1), true);
    EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGZUGEORDNET"), 5.0);
    w.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    window_ = nullptr;
    EXPECT_EQ(linesOf(7), (std::vector<std::uint32_t>{booked}));
    EXPECT_DOUBLE_EQ(field(lines, booked, "AbrechID").asNumber(), 23);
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
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::No, "Den Nettobeitrag des Vertrags 1")
        .expectBox(gui::BoxAnswer::No,
                   "Die Zahlweise des Vertrags 1 (Kunde 1, P-1) im Hauptprogramm von „1/1“ auf "
                   "„1/4“ ändern?");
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

// Cell typing as a clerk types it into the open grid, one step after the other on one contract:
// what the row then shows, or the refusal in the edits' words with the row as it was; OK stores
// the last values typed.
TEST_F(AllocationWindow, TypedCellsReachTheRowAndTheTablesAsMeantOrAreRefusedInWords) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    const auto recs = contracts({{.vnr = 1, .netto = 200}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 0, 0);
    prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
    // The row afterwards: Netto, AGProvP, AGProvW, BewSumme.
    typeSteps(
        *w.BBVERTRAEGE(), {"Netto", "AGProvP", "AGProvW", "BewSumme"},
        {
            {"Netto",
             "1.234,56",
             nullptr,
             {"1.234,56", "10,000", "123,46", "0,00"},
             "Den Nettobeitrag des Vertrags 1 (Kunde 1, P-1) im Hauptprogramm von 200,00 auf "
             "1.234,56 ändern?"},
            {"Netto", "abc", "\"abc\" ist keine Zahl.", {"1.234,56", "10,000", "123,46", "0,00"}},
            {"Netto",
             "12,5,5",
             "\"12,5,5\" ist keine Zahl.",
             {"1.234,56", "10,000", "123,46", "0,00"}},
            {"Netto",
             "1000000",
             "Die Zahl ist zu groß für das Feld „Netto Beitrag“.\r\nEs sind höchstens 6 Stellen "
             "vor dem Komma",
             {"1.234,56", "10,000", "123,46", "0,00"}},
            {"Netto",
             "12,345",
             "höchstens 2 Stellen nach dem Komma",
             {"1.234,56", "10,000", "123,46", "0,00"}},
            {"Netto",
             "1234.50",
             nullptr,
             {"1.234,50", "10,000", "123,45", "0,00"},
             "von 200,00 auf 1.234,50 ändern?",
             gui::BoxAnswer::Yes},
            {"AGProvW",
             "1000000000",
             "höchstens 9 Stellen vor dem Komma",
             {"1.234,50", "10,000", "123,45", "0,00"}},
            {"AGProvW", "123,45 EUR", "ist keine Zahl", {"1.234,50", "10,000", "123,45", "0,00"}},
            {"AGProvP", "12,5", nullptr, {"1.234,50", "12,500", "154,31", "0,00"}},
            {"AGProvP", "1.234", nullptr, {"1.234,50", "1,234", "15,23", "0,00"}},
            {"AGProvW", "30", nullptr, {"1.234,50", "2,430", "30,00", "0,00"}},
            {"BewSumme",
             "10000000",
             "höchstens 7 Stellen vor dem Komma",
             {"1.234,50", "2,430", "30,00", "0,00"}},
            {"BewSumme",
             "9.999.999,99",
             nullptr,
             {"1.234,50", "2,430", "30,00", "9.999.999,99"},
             "Die Bewertungssumme des Vertrags 1 (Kunde 1, P-1) im Hauptprogramm von 0,00 auf "
             "9.999.999,99 ändern?"},
        });
    tickAndSaveOneOff(w);
    expectOneLine(
        7, {{"Netto", 1234.5}, {"AGProvP", 2.43}, {"AGProvW", 30}, {"BewSumme", 9999999.99}});
    EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[0], "Netto").asNumber(), 1234.5);
    EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[0], "BewSumme").asNumber(), 0);
}

// Sums of a million and more: the footer row reads as the cells and the header do, German with
// points, never asterisks or an apostrophe before the millions.
TEST_F(AllocationWindow, TheSumRowShowsLargeSumsTheGermanWay) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 100, {});
    contracts({{.vnr = 1, .netto = 999999.99}, {.vnr = 2, .netto = 999999.99}});
    prov::DTAPROVGESELLZUORDNEN& w = open(voucher(7, "Alpha", 0, 0));
    grid::Browser& upper = *w.BBVERTRAEGE();
    EXPECT_EQ(column(upper, "Netto"), (std::vector<std::string>{"999.999,99", "999.999,99"}));
    EXPECT_EQ(footer(upper, "Netto"), "1.999.999,98");
    EXPECT_EQ(footer(upper, "AGProvW"), "1.999.999,98");
    ASSERT_TRUE(tick(upper, 1, true));
    ASSERT_TRUE(tick(upper, 1, true));
    processEvents();
    EXPECT_EQ(footer(*w.BBVERTRAEGEERL(), "AGProvW"), "1.999.999,98");
    EXPECT_EQ(footer(upper, "Netto"), "0,00");
    EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGZUGEORDNET"), 1999999.98);
    // The header's amounts read as the footers do while nobody edits them.
    EXPECT_EQ(text("SLEPROVBETRAGZUGEORDNET"), "1.999.999,98");
    EXPECT_EQ(text("SLEPROVBETRAGNICHTZUGEORDNET"), "-1.999.999,98");
    EXPECT_EQ(text("SLEPROVBETRAG"), "0,00");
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
    EXPECT_EQ(upper.rowCount(), 1);  // every state, the unsaved move kept
    EXPECT_EQ(column(upper, "VersNr"), (std::vector<std::string>{"P-2"}));
    EXPECT_EQ(w.BBVERTRAEGEERL()->rowCount(), 1);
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
    EXPECT_EQ(upper.rowCount(), 1);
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

// The main program changes a contract while the window is open (another process writes
// Vertrag.dbf): its premium, or the valuation sum on which a life contract's commission is paid.
// OK asks before anything is saved. "Abbrechen" saves nothing and keeps the window; "Nein"
// saves the values the allocation holds with their amounts and leaves the contract the main
// program's; "Ja" takes the new values and works the amounts out from the rates. Every line's
// base x rate is its amount.
TEST_F(AllocationWindow, OkAsksBeforeSavingAPremiumOrValuationSumTheMainProgramChanged) {
    agreement("V100", true, "Schema 1");
    schemeRow("Alpha", "Hausrat", "", 20, {10});
    schemeRow("Alpha", "Leben", "", 3.125, {1.563});
    const auto recs = contracts(
        {{.vnr = 1, .netto = 240}, {.vnr = 2, .line = "Leben", .netto = 80, .bewSumme = 30000}});
    using Values = std::vector<std::pair<const char*, double>>;
    const Values premiumRead = {{"Netto", 240}, {"JahrNetto", 240}, {"Beitrag", 285.60}};
    const Values premiumNow = {{"Netto", 300}, {"JahrNetto", 300}, {"Beitrag", 357}};
    const char* premiumAsked =
        "Vertrag 1 (Kunde 1, P-1): Nettobeitrag jetzt 300,00, in der Zuordnung 240,00; "
        "Jahresnettobeitrag jetzt 300,00, in der Zuordnung 240,00; Bruttobeitrag jetzt "
        "357,00, in der Zuordnung 285,60";
    const char* sumAsked =
        "Vertrag 2 (Kunde 2, P-2): Bewertungssumme jetzt 32.000,00, in der Zuordnung 30.000,00";
    const struct {
        const char* name;
        std::size_t contract;  // of recs
        Values read, now;      // the contract as the window reads it, then as the main program
        const char* asked;     // saves it meanwhile
        const char* opening;   // how the question begins
        gui::BoxAnswer answer;
        Values line;                          // the line saved
        std::pair<const char*, double> kept;  // what the contract keeps either way
    } cases[] = {
        {"premium kept",
         0,
         premiumRead,
         premiumNow,
         premiumAsked,
         "Der Beitrag eines",
         gui::BoxAnswer::No,
         {{"Netto", 240}, {"AGProvP", 20}, {"AGProvW", 48}, {"VProvP", 10}, {"VProvW", 24}},
         {"Netto", 300}},
        {"premium taken",
         0,
         premiumRead,
         premiumNow,
         premiumAsked,
         "Der Beitrag eines",
         gui::BoxAnswer::Yes,
         {{"Netto", 300}, {"AGProvP", 20}, {"AGProvW", 60}, {"VProvP", 10}, {"VProvW", 30}},
         {"Netto", 300}},
        {"valuation sum kept",
         1,
         {{"BewSumme", 30000}},
         {{"BewSumme", 32000}},
         sumAsked,
         "Beitrag oder Bewertungssumme eines",
         gui::BoxAnswer::No,
         {{"BewSumme", 30000},
          {"AGProvP", 3.125},
          {"AGProvW", 937.50},
          {"VProvP", 1.563},
          {"VProvW", 468.90}},
         {"BewSumme", 32000}},
        {"valuation sum taken",
         1,
         {{"BewSumme", 30000}},
         {{"BewSumme", 32000}},
         sumAsked,
         "Beitrag oder Bewertungssumme eines",
         gui::BoxAnswer::Yes,
         {{"BewSumme", 32000},
          {"AGProvP", 3.125},
          {"AGProvW", 1000},
          {"VProvP", 1.563},
          {"VProvW", 500.16}},
         {"BewSumme", 32000}},
    };
    int belegId = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int voucherId = belegId++;
        mainProgramSaves(recs[c.contract], c.read);
        const std::uint32_t voucherRec = voucher(voucherId, "Alpha", 5000, 0);
        prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
        grid::Browser& upper = *w.BBVERTRAEGE();
        const std::string policy = "P-" + std::to_string(c.contract + 1);
        ASSERT_TRUE(tick(upper, rowShowing(upper, "VersNr", policy), true));
        processEvents();
        mainProgramSaves(recs[c.contract], c.now);
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Cancel, c.asked);
            w.control<gui::PushButton>("PSHOK")->click();
            processEvents();
            EXPECT_EQ(script.pending(), 0u);
        }
        EXPECT_FALSE(w.isDestroyed());
        EXPECT_TRUE(linesOf(voucherId).empty()) << "nothing saved before the answer";
        {
            gui::test::ModalScript script;
            script.expectBox(c.answer, c.asked);
            EXPECT_TRUE(okCloses(w));
            EXPECT_EQ(script.pending(), 0u);
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown()[0].title, "Beitragsänderung");
            EXPECT_EQ(script.shown()[0].text.find(c.opening), 0u) << script.shown()[0].text;
        }
        window_ = nullptr;
        vouchers_.close();
        expectOneLine(voucherId, c.line);
        EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(),
                         c.line[2].second);
        EXPECT_DOUBLE_EQ(
            field(program() + "Vertrag.dbf", recs[c.contract], c.kept.first).asNumber(),
            c.kept.second);
    }
}

// New premiums taken with "Ja" make the allocated amounts exceed the voucher's amount: the
// window shows them and says so in words that name the amount allocated against (commission
// sum or payout), and no OK stores them until a contract goes out of the allocation.
TEST_F(AllocationWindow, AnOverAllocationAfterNewPremiumsIsRefusedUntilAContractGoesOut) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 20, {});
    const auto recs = contracts({{.vnr = 1, .netto = 500}, {.vnr = 2, .netto = 235.75}});
    const struct {
        int belegId;
        double provSumme, provBetrag;
        const char* against;
    } cases[] = {
        {7, 147.15, 140, "die Provisionssumme der Gesellschaft (147,15)"},
        {8, 0, 147.15, "der Auszahlungsbetrag der Gesellschaft (147,15)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.against);
        mainProgramSaves(recs[1], {{"Netto", 235.75}, {"JahrNetto", 235.75}, {"Beitrag", 235.75}});
        const std::uint32_t voucherRec = voucher(c.belegId, "Alpha", c.provSumme, c.provBetrag);
        prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
        grid::Browser& upper = *w.BBVERTRAEGE();
        grid::Browser& lower = *w.BBVERTRAEGEERL();
        ASSERT_TRUE(tick(upper, 1, true));
        processEvents();
        ASSERT_TRUE(tick(upper, 1, true));
        processEvents();
        EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGZUGEORDNET"), 147.15) << "100,00 and 47,15";
        mainProgramSaves(recs[1], {{"Netto", 295.75}, {"JahrNetto", 295.75}, {"Beitrag", 295.75}});
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Yes, "Nettobeitrag jetzt 295,75")
                .expectBox(gui::BoxAnswer::Ok,
                           std::string("Mit den neuen Beiträgen sind die zugeordneten "
                                       "Provisionsbeträge (159,15) höher als ") +
                               c.against);
            w.control<gui::PushButton>("PSHOK")->click();
            processEvents();
            EXPECT_EQ(script.pending(), 0u);
        }
        EXPECT_EQ(footer(lower, "AGProvW"), "159,15") << "the new amounts are shown";
        // The next OK asks nothing more and stores nothing either.
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, std::string("Die zugeordneten Provisionsbeträge "
                                                             "(159,15) sind höher als ") +
                                                     c.against);
            w.control<gui::PushButton>("PSHOK")->click();
            processEvents();
            EXPECT_EQ(script.pending(), 0u);
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_NE(script.shown()[0].text.find("nicht gespeichert"), std::string::npos);
        }
        ASSERT_FALSE(w.isDestroyed());
        EXPECT_TRUE(linesOf(c.belegId).empty());
        EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 0);
        EXPECT_FALSE(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdnung").asLogic());

        // Contract 1 goes out: the rest fits and OK stores it.
        const int first = rowShowing(lower, "AGProvW", "100,00");
        ASSERT_GT(first, 0);
        ASSERT_TRUE(tick(lower, first, false));
        processEvents();
        EXPECT_TRUE(okCloses(w));
        window_ = nullptr;
        vouchers_.close();
        expectOneLine(c.belegId, {{"V_Nr", 2}, {"Netto", 295.75}, {"AGProvW", 59.15}});
        EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 59.15);
        EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), 88.0);
    }
}

// The insurer's 1.050,00 on a valuation sum of 32.000,00 and the 250,00 agreed with the broker,
// typed into the open grid: each is taken to the cent, its rate follows with three decimals and
// both grids show it marked where it does not give the amount back. The line stores the
// amounts as typed, the voucher is allocated exactly.
TEST_F(AllocationWindow, TheInsurersAmountIsStoredAsTypedAndItsRateShownMarked) {
    agreement("V100", true, "Schema 1");
    schemeRow("Alpha", "Leben", "", 3, {1.5});
    contracts({{.vnr = 1, .line = "Leben", .netto = 80, .bewSumme = 32000}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 1050, 0);
    prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
    // The row afterwards: AGProvW, AGProvP, VProvP, VProvW.
    typeSteps(*w.BBVERTRAEGE(), {"AGProvW", "AGProvP", "VProvP", "VProvW"},
              {
                  {"AGProvW", "1.050,00", nullptr, {"1.050,00", "≈ 3,281", "1,500", "480,00"}},
                  {"VProvP", "1,563", nullptr, {"1.050,00", "≈ 3,281", "1,563", "500,16"}},
                  {"VProvW", "250", nullptr, {"1.050,00", "≈ 3,281", "≈ 0,781", "250,00"}},
              });
    ASSERT_TRUE(tick(*w.BBVERTRAEGE(), 1, true));
    processEvents();
    grid::Browser& lower = *w.BBVERTRAEGEERL();
    EXPECT_EQ(column(lower, "AGProvP"), (std::vector<std::string>{"≈ 3,281"}));
    EXPECT_EQ(column(lower, "VProvW"), (std::vector<std::string>{"250,00"}));
    EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGNICHTZUGEORDNET"), 0);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, "in das Provisionsschema übernommen");
        w.control<gui::PushButton>("PSHOK")->click();
        processEvents();
        window_ = nullptr;
    }
    expectOneLine(7, {{"BewSumme", 32000},
                      {"AGProvP", 3.281},
                      {"AGProvW", 1050},
                      {"VProvP", 0.781},
                      {"VProvW", 250}});
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 1050);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), 0);
    EXPECT_TRUE(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdnung").asLogic());
}

// A valuation sum typed into the allocation is asked about before it may reach the customer's
// contract, "Nein" on Return: "Nein" keeps it in the allocation line, the contract as it was;
// "Ja" changes the contract with the save. The same sum as the contract's asks nothing.
TEST_F(AllocationWindow, ABaseTypedInTheAllocationReachesTheContractOnlyAfterJa) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Leben", "", 3, {});
    for (const gui::BoxAnswer answer : {gui::BoxAnswer::No, gui::BoxAnswer::Yes}) {
        const bool yes = answer == gui::BoxAnswer::Yes;
        SCOPED_TRACE(yes ? "Ja" : "Nein");
        const int id = yes ? 8 : 7;
        const auto recs = contracts({{.vnr = id, .line = "Leben", .netto = 80, .bewSumme = 32000}});
        if (vouchers_.used()) vouchers_.close();
        prov::DTAPROVGESELLZUORDNEN& w = open(voucher(id, "Alpha", 5000, 0));
        grid::Browser& upper = *w.BBVERTRAEGE();
        const int row = rowShowing(upper, "VersNr", "P-" + std::to_string(id));
        ASSERT_GT(row, 0);
        {
            gui::test::ModalScript script;
            ASSERT_TRUE(type(upper, row, "BewSumme", QString("32.000,00")));
            processEvents();
            EXPECT_TRUE(script.shown().empty()) << "the contract's own sum";
        }
        {
            gui::test::ModalScript script;
            script.expectBox(answer, "Die Bewertungssumme des Vertrags " + std::to_string(id) +
                                         " (Kunde " + std::to_string(id) + ", P-" +
                                         std::to_string(id) +
                                         ") im Hauptprogramm von 32.000,00 auf 30.000,00 ändern?");
            ASSERT_TRUE(type(upper, row, "BewSumme", QString("30.000,00")));
            processEvents();
            EXPECT_EQ(script.pending(), 0u);
        }
        EXPECT_EQ(column(upper, "AGProvW")[std::size_t(row - 1)], "900,00");
        EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[0], "BewSumme").asNumber(), 32000)
            << "nothing before the save";
        ASSERT_TRUE(tick(upper, row, true));
        processEvents();
        w.control<gui::PushButton>("PSHOK")->click();
        processEvents();
        window_ = nullptr;
        expectOneLine(id, {{"BewSumme", 30000}, {"AGProvP", 3}, {"AGProvW", 900}});
        EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[0], "BewSumme").asNumber(),
                         yes ? 30000 : 32000);
    }
}

// A tick beyond the voucher is refused in the words of its sign, naming the sum it would make
// and the voucher's amount, and saying how a mixed voucher goes through: a positive voucher
// takes its charge-backs first, a charge-back its positive rows. Ticked in that order, the
// same rows are allocated and saved.
TEST_F(AllocationWindow, ATickBeyondTheVoucherIsRefusedInItsSignsWordsAndTheOtherSignFirstFits) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 100, {});
    const struct {
        const char* name;
        double voucher, first, second;  // the voucher, the row ticked first, the other row
        const char* refusal;
    } cases[] = {
        {"positive voucher", 100, 150, -60,
         "Mit diesem Vertrag wären die zugeordneten Provisionsbeträge (150,00) höher als die "
         "Provisionssumme der Gesellschaft (100,00).\r\nDer Vertrag bleibt offen.\r\n"
         "Gehören zu diesem Beleg auch Stornos (negative Provisionsbeträge), setzen Sie bei "
         "ihnen zuerst den Haken „Zuordnung erledigt“: sie verringern die zugeordnete Summe."},
        {"charge-back", -100, -150, 60,
         "Mit diesem Vertrag wären die zugeordneten Provisionsbeträge (-150,00) niedriger als "
         "die Provisionssumme der Gesellschaft (-100,00).\r\nDer Vertrag bleibt offen.\r\n"
         "Gehören zu diesem Storno auch positive Provisionsbeträge, setzen Sie bei ihnen "
         "zuerst den Haken „Zuordnung erledigt“: sie verringern den zugeordneten Storno."},
    };
    int id = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int first = id * 10;
        const int second = first + 1;
        contracts({{.vnr = first, .netto = c.first}, {.vnr = second, .netto = c.second}});
        if (vouchers_.used()) vouchers_.close();
        const std::uint32_t voucherRec = voucher(id, "Alpha", c.voucher, 0);
        prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
        grid::Browser& upper = *w.BBVERTRAEGE();
        const auto rowOf = [&](int vnr) {
            return rowShowing(upper, "VersNr", "P-" + std::to_string(vnr));
        };
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, "Mit diesem Vertrag");
            tick(upper, rowOf(first), true);
            processEvents();
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown()[0].text, c.refusal);
        }
        EXPECT_EQ(w.BBVERTRAEGEERL()->rowCount(), 0);
        EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGZUGEORDNET"), 0);
        // The row of the other sign first: then both fit.
        ASSERT_TRUE(tick(upper, rowOf(second), true));
        processEvents();
        ASSERT_TRUE(tick(upper, rowOf(first), true));
        processEvents();
        EXPECT_EQ(w.BBVERTRAEGEERL()->rowCount(), 2);
        w.control<gui::PushButton>("PSHOK")->click();
        processEvents();
        window_ = nullptr;
        EXPECT_EQ(linesOf(id).size(), 2u);
        EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(),
                         c.first + c.second);
        ++id;
    }
}

// A box about a typed figure comes up while the cell's editor hands the figure over: on the
// desktop it takes the focus, and once it closes the activation returns elsewhere (here the
// voucher list beside the window). The window takes it back for its grid, so that the next
// figures typed land in the allocation's cells, not in the other window.
TEST_F(AllocationWindow, AfterABoxTheNextFiguresTypedGoToTheGrid) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    contracts({{.vnr = 1, .netto = 400}});
    gui::ChildAppWindow other(main_.get());  // the voucher list the allocation came from
    other.show();
    prov::DTAPROVGESELLZUORDNEN& w = open(voucher(7, "Alpha", 100, 0));
    fwtest::activate(*main_);
    w.toTop();
    processEvents();
    grid::Browser& upper = *w.BBVERTRAEGE();
    QTableView* view = upper.view();
    const QModelIndex cell = upper.model()->index(0, columnOf(upper, "Netto"));
    view->scrollTo(cell);
    const auto typeIntoCell = [&](const std::string& figure) {
        fwtest::clickInto(view->viewport(), view->visualRect(cell).center());
        fwtest::settle();
        testsupport::typeKeys(view, figure.substr(0, 1));
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
        ASSERT_NE(editor, nullptr) << "the cell's editor opened";
        testsupport::typeKeys(editor, figure.substr(1));
        QTest::keyClick(editor, Qt::Key_Return);
        processEvents();
    };
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, "von 400,00 auf 450,00", [&] { other.toTop(); });
        typeIntoCell("450");
    }
    EXPECT_EQ(static_cast<QWidget*>(main_->mdiArea()->activeSubWindow()), w.frameWidget());
    EXPECT_TRUE(view->hasFocus());
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, "von 400,00 auf 77,00");
        testsupport::typeKeys(view, "7");
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
        ASSERT_NE(editor, nullptr) << "the next figure typed opens the cell's editor";
        testsupport::typeKeys(editor, "7");
        QTest::keyClick(editor, Qt::Key_Return);
        processEvents();
    }
    EXPECT_EQ(column(upper, "Netto"), (std::vector<std::string>{"77,00"}));
}

// The clerk's own scheme window holds TabSchem.dbf for itself: "Zuordnen" names that window,
// not another user; with the scheme window closed the allocation opens.
TEST_F(AllocationWindow, TheOwnSchemeWindowHoldingTheSchemeIsNamedInsteadOfAnotherUser) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    contracts({{.vnr = 1, .netto = 500}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    prov::setRightsCheck({}, {});
    prov::WINSHELL shell;
    auto* scheme = new prov::DTAPROVSCHEMA(&shell, program());
    scheme->deleteWhenDestroyed();
    ASSERT_NE(scheme->schemeTable(), nullptr);
    ASSERT_TRUE(vouchers_.open(data() + "ProvGB.dbf", true));
    vouchers_.goTo(voucherRec);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok,
                         "Die Datei TabSchem.dbf ist an diesem Arbeitsplatz im Fenster "
                         "„Stammdaten [Provisionsschema]“ geöffnet");
        EXPECT_EQ(
            fw::createWindow("DTAPROVGESELLZUORDNEN", shell, {fwc::SERVEROBJECT::make(vouchers_)}),
            nullptr);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text.find("anderen Benutzer"), std::string::npos);
    }
    ASSERT_TRUE(scheme->close());
    processEvents();
    gui::Window* made =
        fw::createWindow("DTAPROVGESELLZUORDNEN", shell, {fwc::SERVEROBJECT::make(vouchers_)});
    ASSERT_NE(made, nullptr);
    made->close();
    processEvents();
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
            EXPECT_NEAR(at.x, (area.width - size.width) / 2.0, 1);
            EXPECT_NEAR(at.y, (area.height - size.height) / 2.0, 1);
        }
        w.control<gui::PushButton>("PSHABBRECHEN")->click();
        processEvents();
        window_ = nullptr;
        vouchers_.close();
    }
}

// Paints the window and its grids as the screen would, reading every visible row.
void paintAllocationWindow(prov::DTAPROVGESELLZUORDNEN& w) {
    for (grid::Browser* grid : {w.BBVERTRAEGE(), w.BBVERTRAEGEERL()})
        grid->view()->viewport()->repaint();
    const QPixmap shot = w.frameWidget()->grab();
    EXPECT_FALSE(shot.isNull());
}

// Ticks or clears "Anzeige:" of one state in the real filter dialog and confirms it.
void markContractState(gui::DialogWindow& d, const std::string& state, bool active) {
    auto& dialog = dynamic_cast<prov::DLGVERTRAGSFILTER&>(d);
    grid::Browser* grid = dialog.BBVERTRAGSSTATUS();
    for (int row = 1; row <= grid->rowCount(); ++row) {
        if (rt::alltrim(grid->cellText(row, 2)) != state) continue;
        EXPECT_TRUE(grid->SetCurrentRow(row));
        dialog.control<gui::PushButton>(active ? "PSHMARK" : "PSHDEMARK")->click();
    }
    dialog.control<gui::PushButton>("PSHOK")->click();
}

TEST_F(AllocationWindow, TheFilterDialogsOkReloadsPaintsAndKeepsWhatWasTyped) {
    prov::registerMasterDataServices(program());
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    activeStates({"Eigen"});
    contracts({{.vnr = 1, .netto = 200},
               {.vnr = 2, .netto = 300},
               {.vnr = 3, .state = "Storno", .netto = 100}});
    prov::DTAPROVGESELLZUORDNEN& w = open(voucher(7, "Alpha", 1000, 0));
    grid::Browser& upper = *w.BBVERTRAEGE();
    grid::Browser& lower = *w.BBVERTRAEGEERL();
    ASSERT_EQ(column(upper, "VersNr"), (std::vector<std::string>{"P-1", "P-2"}));
    ASSERT_TRUE(type(upper, 2, "AGProvW", QString("45")));
    processEvents();
    ASSERT_TRUE(tick(upper, 1, true));
    processEvents();
    paintAllocationWindow(w);

    // OK without a change, then OK after adding "Storno": each reloads the rows.
    gui::test::ModalScript script;
    script
        .expectDialog("DLGVERTRAGSFILTER",
                      [](gui::DialogWindow& d) { markContractState(d, "Eigen", true); })
        .expectDialog("DLGVERTRAGSFILTER",
                      [](gui::DialogWindow& d) { markContractState(d, "Storno", true); });
    for (const auto& expected :
         {std::vector<std::string>{"P-2"}, std::vector<std::string>{"P-2", "P-3"}}) {
        w.control<gui::PushButton>("PSHVERTRAGSFILTER")->click();
        processEvents();
        paintAllocationWindow(w);
        EXPECT_EQ(column(upper, "VersNr"), expected);
        EXPECT_EQ(column(upper, "AGProvW")[0], "45,00");
        EXPECT_EQ(column(upper, "AGProvP")[0], "15,000");
        EXPECT_EQ(column(lower, "VersNr"), (std::vector<std::string>{"P-1"}));
        EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGZUGEORDNET"), 20.0);
        EXPECT_EQ(footer(upper, "AGProvW"), expected.size() == 1 ? "45,00" : "55,00");
        // One shading condition per grid, made for the table the grid shows now.
        for (grid::Browser* grid : {&upper, &lower}) {
            ASSERT_EQ(grid->ColorCondition().size(), 1u);
            EXPECT_EQ(grid->ColorCondition()[0].arrayServer(), nullptr);
        }
    }
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_FALSE(w.isDestroyed());

    // The reloaded allocation saves what was typed.
    w.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    window_ = nullptr;
    EXPECT_EQ(linesOf(7).size(), 1u);
}

// Another workstation holds a table the allocation reads: "Zuordnen" says which one and opens
// no empty window; once the table is free the window opens with its contracts.
TEST_F(AllocationWindow, ATableHeldElsewhereIsNamedAndTheWindowDoesNotOpenEmpty) {
    agreement("V100", true, "");
    contracts({{.vnr = 1, .netto = 500}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    for (const std::string table : {"TabSchem.dbf", "ProvSV.dbf", "TabProZ.dbf", "TabVF.dbf",
                                    "ProvGB.dbf", "TabGRel.dbf", "Vertrag.dbf"}) {
        SCOPED_TRACE(table);
        dbf::DbServer other;
        ASSERT_TRUE(other.open((table == "Vertrag.dbf" ? program() : data()) + table, false));
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, table);
        gui::Window* made = fw::createWindow("DTAPROVGESELLZUORDNEN", *main_, {rt::Value(7.0)});
        processEvents();
        EXPECT_EQ(made, nullptr);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, prov::masterTableRefusal(table));
        other.close();
    }
    prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
    EXPECT_EQ(w.BBVERTRAEGE()->rowCount(), 1);
}

// An index of the contracts that is missing is named, in the window's opening as in its OK: the
// window does not open with candidates read in half an order, and OK writes nothing that would
// leave the index behind the contracts, keeping what was typed until the index is back.
TEST_F(AllocationWindow, AMissingContractIndexIsNamedAndNothingIsWrittenPastIt) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    const auto recs = contracts({{.vnr = 1, .netto = 500}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    const std::string index = program() + "Vertrag5.ntx";
    const std::string aside = program() + "aside.ntx";
    ASSERT_EQ(std::rename(index.c_str(), aside.c_str()), 0);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Vertrag5.ntx");
        EXPECT_EQ(fw::createWindow("DTAPROVGESELLZUORDNEN", *main_, {rt::Value(7.0)}), nullptr);
        processEvents();
        EXPECT_EQ(script.pending(), 0u);
    }
    ASSERT_EQ(std::rename(aside.c_str(), index.c_str()), 0);

    prov::DTAPROVGESELLZUORDNEN& w = openTypedAndTicked(voucherRec);
    ASSERT_EQ(std::rename(index.c_str(), aside.c_str()), 0);
    okRefusedNaming(w, "Vertrag5.ntx");
    EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[0], "Netto").asNumber(), 500.0);
    EXPECT_EQ(column(*w.BBVERTRAEGEERL(), "Netto"), (std::vector<std::string>{"600,00"}));

    ASSERT_EQ(std::rename(aside.c_str(), index.c_str()), 0);
    w.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    window_ = nullptr;
    EXPECT_EQ(linesOf(7).size(), 1u);
    EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[0], "Netto").asNumber(), 600.0);
}

// A filter change while another workstation holds the scheme: said, and the rows stay.
TEST_F(AllocationWindow, AReloadThatCannotReadKeepsTheRowsAndSaysWhy) {
    prov::registerMasterDataServices(program());
    agreement("V100", true, "");
    contracts({{.vnr = 1, .netto = 500}, {.vnr = 2, .state = "Storno", .netto = 100}});
    activeStates({"Eigen"});
    prov::DTAPROVGESELLZUORDNEN& w = open(voucher(7, "Alpha", 100, 0));
    tick(*w.BBVERTRAEGE(), 1, true);
    processEvents();
    dbf::DbServer other;
    ASSERT_TRUE(other.open(data() + "TabSchem.dbf", false));
    gui::test::ModalScript script;
    script
        .expectDialog("DLGVERTRAGSFILTER",
                      [](gui::DialogWindow& d) { markContractState(d, "Storno", true); })
        .expectBox(gui::BoxAnswer::Ok, "TabSchem.dbf");
    w.control<gui::PushButton>("PSHVERTRAGSFILTER")->click();
    processEvents();
    paintAllocationWindow(w);
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_EQ(w.BBVERTRAEGE()->rowCount(), 0);
    EXPECT_EQ(column(*w.BBVERTRAEGEERL(), "VersNr"), (std::vector<std::string>{"P-1"}));
    other.close();
}

// A second workstation (another process) holds the scheme exclusively, as its scheme window
// does: OK says so, saves nothing and keeps the window with what was typed; once the other
// workstation lets go, OK saves.
TEST_F(AllocationWindow, OkWhileAnotherProcessHoldsTheSchemeKeepsEverythingForASecondTry) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    const auto recs = contracts({{.vnr = 1, .netto = 500}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    prov::DTAPROVGESELLZUORDNEN& w = openTypedAndTicked(voucherRec);

    int held[2];
    int release[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(release), 0);
    const std::string scheme = data() + "TabSchem.dbf";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dbf::DbServer table;
        const char answer = table.open(scheme, /*shared=*/false) ? 'y' : 'n';
        if (write(held[1], &answer, 1) != 1) _exit(2);
        char go = 0;
        if (read(release[0], &go, 1) != 1) _exit(3);
        table.close();
        _exit(answer == 'y' ? 0 : 1);
    }
    char answer = 0;
    ASSERT_EQ(read(held[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    okRefusedNaming(w, "TabSchem.dbf");
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 0.0);
    EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[0], "Netto").asNumber(), 500.0);
    grid::Browser& lower = *w.BBVERTRAEGEERL();
    EXPECT_EQ(column(lower, "Netto"), (std::vector<std::string>{"600,00"}));
    EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGZUGEORDNET"), 60.0);

    const char go = 'g';
    ASSERT_EQ(write(release[1], &go, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {held[0], held[1], release[0], release[1]}) ::close(fd);

    w.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    window_ = nullptr;
    EXPECT_EQ(linesOf(7).size(), 1u);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 60.0);
    EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[0], "Netto").asNumber(), 600.0);
}

// Two allocation windows on one voucher: the second's OK after the first's save is told, saves
// nothing and reads the lines again with what was typed; its next OK updates the first's line.
TEST_F(AllocationWindow, TwoWindowsOnOneVoucherNeitherLoseNorDoubleALine) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Haftpflicht", "", 10, {});
    contracts({{.vnr = 1, .line = "Haftpflicht", .netto = 85}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    const auto openOnVoucher = [this]() {
        auto* w = dynamic_cast<prov::DTAPROVGESELLZUORDNEN*>(
            fw::createWindow("DTAPROVGESELLZUORDNEN", *main_, {rt::Value(7.0)}));
        if (w != nullptr) w->show();
        return w;
    };
    prov::DTAPROVGESELLZUORDNEN* first = openOnVoucher();
    window_ = openOnVoucher();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(window_, nullptr);
    prov::DTAPROVGESELLZUORDNEN& second = *window_;

    ASSERT_TRUE(type(*first->BBVERTRAEGE(), 1, "AGProvW", QString("-12,75")));
    processEvents();
    ASSERT_TRUE(tick(*first->BBVERTRAEGE(), 1, true));
    processEvents();
    first->control<gui::PushButton>("PSHOK")->click();
    processEvents();
    ASSERT_EQ(linesOf(7).size(), 1u);

    ASSERT_TRUE(type(*second.BBVERTRAEGE(), 1, "AGProvW", QString("12,75")));
    processEvents();
    ASSERT_TRUE(tick(*second.BBVERTRAEGE(), 1, true));
    processEvents();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::No, "in das Provisionsschema übernommen")
        .expectBox(gui::BoxAnswer::Ok, "inzwischen an einem anderen Arbeitsplatz gespeichert");
    second.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    EXPECT_EQ(script.pending(), 0u);
    ASSERT_FALSE(second.isDestroyed());
    std::vector<std::uint32_t> lines = linesOf(7);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(field(data() + "TabProZ.dbf", lines[0], "AGProvW").asNumber(), -12.75);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), -12.75);
    // Read again: the first window's line, with what was typed here.
    EXPECT_EQ(second.BBVERTRAEGE()->rowCount(), 0);
    EXPECT_EQ(column(*second.BBVERTRAEGEERL(), "AGProvW"), (std::vector<std::string>{"12,75"}));
    EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGZUGEORDNET"), 12.75);

    script.expectBox(gui::BoxAnswer::No, "in das Provisionsschema übernommen");
    second.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    window_ = nullptr;
    EXPECT_EQ(script.pending(), 0u);
    lines = linesOf(7);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(field(data() + "TabProZ.dbf", lines[0], "AGProvW").asNumber(), 12.75);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 12.75);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdF").asNumber(), 87.25);
}

TEST_F(AllocationWindow, OkWhileAnotherWorkstationSavesTheVoucherIsToldAndCanBeTriedAgain) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    contracts({{.vnr = 1, .netto = 500}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
    ASSERT_TRUE(tick(*w.BBVERTRAEGE(), 1, true));
    processEvents();
    dbf::DbServer other;
    ASSERT_TRUE(prov::openMasterTable(other, data(), "ProvGB.dbf"));
    other.goTo(voucherRec);
    ASSERT_TRUE(other.rlock());
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "wird gerade an einem anderen Arbeitsplatz gespeichert");
    w.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    EXPECT_EQ(script.pending(), 0u);
    ASSERT_FALSE(w.isDestroyed());
    EXPECT_TRUE(linesOf(7).empty());
    EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAGZUGEORDNET"), 50.0);
    other.unlock();
    other.close();

    w.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    window_ = nullptr;
    EXPECT_EQ(linesOf(7).size(), 1u);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 50.0);
}

// Typed rates: OK asks before they become the scheme's proposals ("Abbrechen" stays, "Nein"
// saves a one-off); a charge-back is never asked about and never reaches the scheme; a rate
// beyond 100 % is refused where it is typed.
TEST_F(AllocationWindow, TypedRatesAreAskedAboutAndAChargeBackNeverReachesTheScheme) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    schemeRow("Alpha", "Haftpflicht", "", 10, {});
    contracts({{.vnr = 1, .netto = 200}, {.vnr = 2, .line = "Haftpflicht", .netto = 85}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 0, 0);
    prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
    grid::Browser& upper = *w.BBVERTRAEGE();
    const auto rowOf = [&](const char* versNr) {
        const std::vector<std::string> numbers = column(upper, "VersNr");
        return int(std::find(numbers.begin(), numbers.end(), versNr) - numbers.begin()) + 1;
    };
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "nicht möglich");
    ASSERT_TRUE(type(upper, rowOf("P-1"), "AGProvP", QString("150")));
    processEvents();
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(column(upper, "AGProvP")[std::size_t(rowOf("P-1") - 1)], "10,000");

    // The charge-back alone: no question, the scheme stays.
    ASSERT_TRUE(type(upper, rowOf("P-2"), "AGProvW", QString("-12,75")));
    processEvents();
    ASSERT_TRUE(type(upper, rowOf("P-1"), "AGProvP", QString("12")));
    processEvents();
    ASSERT_TRUE(tick(upper, rowOf("P-2"), true));
    processEvents();
    ASSERT_TRUE(tick(upper, rowOf("P-1"), true));
    processEvents();
    script.expectBox(gui::BoxAnswer::Cancel, "in das Provisionsschema übernommen")
        .expectBox(gui::BoxAnswer::No, "in das Provisionsschema übernommen");
    w.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    EXPECT_FALSE(w.isDestroyed());
    EXPECT_TRUE(linesOf(7).empty());
    w.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    window_ = nullptr;
    EXPECT_EQ(script.pending(), 0u);
    // The question names the contract and the rate, and Return answers "Nein".
    EXPECT_EQ(script.shown()[1].text.find("Für 1 Vertrag wurden"), 0u);
    EXPECT_NE(script.shown()[1].text.find("Vertrag 1 ("), std::string::npos);
    EXPECT_NE(script.shown()[1].text.find("P-1): Agentursatz 12,000 % statt 10,000 %"),
              std::string::npos)
        << script.shown()[1].text;
    EXPECT_EQ(script.shown()[1].text.find("Vermittlersatz"), std::string::npos);
    EXPECT_EQ(script.shown()[1].onReturn, gui::BoxAnswer::No);
    EXPECT_EQ(linesOf(7).size(), 2u);
    EXPECT_DOUBLE_EQ(field(data() + "TabSchem.dbf", 1, "AGProvP").asNumber(), 10.0);
    EXPECT_DOUBLE_EQ(field(data() + "TabSchem.dbf", 2, "AGProvP").asNumber(), 10.0);

    // "Ja" on another allocation writes the ordinary rate.
    vouchers_.close();
    const std::uint32_t second = voucher(8, "Alpha", 0, 0);
    contracts({{.vnr = 3, .netto = 100}});
    prov::DTAPROVGESELLZUORDNEN& again = open(second);
    grid::Browser& rows = *again.BBVERTRAEGE();
    const std::vector<std::string> numbers = column(rows, "VersNr");
    const int row = int(std::find(numbers.begin(), numbers.end(), "P-3") - numbers.begin()) + 1;
    ASSERT_LE(row, rows.rowCount());
    ASSERT_TRUE(type(rows, row, "AGProvP", QString("12")));
    processEvents();
    ASSERT_TRUE(tick(rows, row, true));
    processEvents();
    script.expectBox(gui::BoxAnswer::Yes, "in das Provisionsschema übernommen");
    again.control<gui::PushButton>("PSHOK")->click();
    processEvents();
    window_ = nullptr;
    EXPECT_DOUBLE_EQ(field(data() + "TabSchem.dbf", 1, "AGProvP").asNumber(), 12.0);
}

// The header names the amount allocated against: the commission sum, or the payout where the
// voucher has none; so does the refusal of a contract beyond it.
TEST_F(AllocationWindow, TheHeaderNamesTheAmountItAllocatesAgainst) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 20, {});
    contracts({{.vnr = 1, .netto = 1000}});
    const struct {
        int belegId;
        double provSumme;
        double provBetrag;
        const char* label;
        const char* refusal;
    } cases[] = {
        {7, 150, 120, "Provisionssumme:", "als die Provisionssumme der Gesellschaft (150,00)."},
        {8, 0, 120, "Auszahlungsbetrag:", "als der Auszahlungsbetrag der Gesellschaft (120,00)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        prov::DTAPROVGESELLZUORDNEN& w =
            open(voucher(c.belegId, "Alpha", c.provSumme, c.provBetrag));
        EXPECT_EQ(w.control<gui::FixedText>("TXTPROVBETRAG")->text(), c.label);
        EXPECT_DOUBLE_EQ(amount("SLEPROVBETRAG"), c.provSumme != 0 ? c.provSumme : c.provBetrag);
        // A contract beyond it is refused in words that name it so.
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, c.refusal);
            ASSERT_TRUE(tick(*w.BBVERTRAEGE(), 1, true));
            processEvents();
            EXPECT_EQ(script.pending(), 0u);
        }
        w.control<gui::PushButton>("PSHABBRECHEN")->click();
        processEvents();
        window_ = nullptr;
        vouchers_.close();
    }
}

// The amount a row's rate gives, typed again as the bookkeeper reads it off the insurer's
// sheet, keeps the row's rate: 237,45 x 10 % and 812,37 x 4 % stay 10,000 and 4,000 (not the
// 10,002 and 3,999 that give the same cent), also typed back after another amount, and the
// save asks nothing about the scheme, which stays as it was.
TEST_F(AllocationWindow, ReTypedProposalAmountsKeepTheirRatesAndOfferNothingForTheScheme) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    schemeRow("Alpha", "Glas", "", 4, {});
    contracts({{.vnr = 1, .netto = 237.45}, {.vnr = 2, .line = "Glas", .netto = 812.37}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 100, 0);
    prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
    grid::Browser& upper = *w.BBVERTRAEGE();
    const int first = rowShowing(upper, "VersNr", "P-1");
    const int second = rowShowing(upper, "VersNr", "P-2");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    {
        gui::test::ModalScript noBox;
        ASSERT_TRUE(type(upper, first, "AGProvW", QString("23,75")));
        ASSERT_TRUE(type(upper, second, "AGProvW", QString("40,00")));
        ASSERT_TRUE(type(upper, second, "AGProvW", QString("32,49")));
        processEvents();
    }
    EXPECT_EQ(column(upper, "AGProvP")[std::size_t(first - 1)], "10,000");
    EXPECT_EQ(column(upper, "AGProvP")[std::size_t(second - 1)], "4,000");
    ASSERT_TRUE(tick(upper, second, true));
    processEvents();
    ASSERT_TRUE(tick(upper, rowShowing(upper, "VersNr", "P-1"), true));
    processEvents();
    EXPECT_TRUE(w.allocation().schemeUpdates().empty());
    {
        gui::test::ModalScript noBox;
        EXPECT_TRUE(okCloses(w)) << "saved without a question";
    }
    window_ = nullptr;
    std::map<double, double> rateOf;
    for (const std::uint32_t recno : linesOf(7))
        rateOf[field(data() + "TabProZ.dbf", recno, "AGProvW").asNumber()] =
            field(data() + "TabProZ.dbf", recno, "AGProvP").asNumber();
    EXPECT_EQ(rateOf, (std::map<double, double>{{23.75, 10}, {32.49, 4}}));
    EXPECT_DOUBLE_EQ(field(data() + "TabSchem.dbf", 1, "AGProvP").asNumber(), 10);
    EXPECT_DOUBLE_EQ(field(data() + "TabSchem.dbf", 2, "AGProvP").asNumber(), 4);
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 56.24);
}

// The main program lowers a valuation sum while the bookkeeper allocates the insurer's typed
// 1.050,00 on it. "Beitragsänderung" names the typed amount as one that stays, and "Ja" takes
// the new sum without replacing it by 984,30 (the new base times the old rate): the amount stays
// the figure, its rate follows on the new base (3,500 %), the broker's amount, which was not
// typed, follows its rate. The scheme is asked about once in a save: not again for the rate the
// program worked out anew.
TEST_F(AllocationWindow, JaToNewPremiumsKeepsATypedAmountAndSaysSo) {
    agreement("V100", true, "Schema 1");
    schemeRow("Alpha", "Leben", "", 3, {1.5});
    const auto recs = contracts({{.vnr = 1, .line = "Leben", .netto = 80, .bewSumme = 32000}});
    const std::uint32_t voucherRec = voucher(7, "Alpha", 5000, 0);
    prov::DTAPROVGESELLZUORDNEN& w = open(voucherRec);
    grid::Browser& upper = *w.BBVERTRAEGE();
    ASSERT_TRUE(type(upper, 1, "AGProvW", QString("1.050,00")));
    processEvents();
    ASSERT_TRUE(tick(upper, 1, true));
    processEvents();
    mainProgramSaves(recs[0], {{"BewSumme", 30000}});
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::No, "Agentursatz 3,281 % statt 3,000 %")
        .expectBox(gui::BoxAnswer::Yes, "eingegebene Agenturprovision 1.050,00 bleibt");
    const bool closed = okCloses(w);
    EXPECT_EQ(script.pending(), 0u);
    ASSERT_EQ(script.shown().size(), 2u);
    const std::string& question = script.shown()[1].text;
    EXPECT_EQ(script.shown()[1].title, "Beitragsänderung");
    EXPECT_NE(question.find("Bewertungssumme jetzt 30.000,00, in der Zuordnung 32.000,00; "
                            "eingegebene Agenturprovision 1.050,00 bleibt"),
              std::string::npos)
        << question;
    EXPECT_EQ(question.find("Vermittlerprovision"), std::string::npos) << question;
    EXPECT_NE(question.find("Eingegebene Provisionsbeträge bleiben, wie sie sind"),
              std::string::npos)
        << question;
    EXPECT_TRUE(closed);
    window_ = nullptr;
    expectOneLine(7, {{"BewSumme", 30000},
                      {"AGProvW", 1050},
                      {"AGProvP", 3.5},
                      {"VProvP", 1.5},
                      {"VProvW", 450}});
    EXPECT_DOUBLE_EQ(field(data() + "ProvGB.dbf", voucherRec, "ZuOrdW").asNumber(), 1050);
    EXPECT_DOUBLE_EQ(field(data() + "TabSchem.dbf", 1, "AGProvP").asNumber(), 3);
}

// A net typed in the allocation and let into the contract with "Ja" brings the whole premium
// block along as the main program's premium dialog works it out from the contract's own rates:
// the yearly net of four payments, the discount, the surcharges, the instalment surcharge, the
// tax and the gross, never the new net beside the old gross.
TEST_F(AllocationWindow, JaToATypedNetWritesThePremiumBlockAsThePremiumDialogWorksItOut) {
    agreement("V100", true, "");
    schemeRow("Alpha", "Hausrat", "", 10, {});
    const auto recs = contracts({{.vnr = 1, .netto = 500, .zahlweise = "1/4"}});
    {
        dbf::DbServer contract;
        ASSERT_TRUE(contract.open(program() + "Vertrag.dbf", true));
        ASSERT_TRUE(contract.goTo(recs[0]));
        for (const auto& [name, value] :
             std::vector<std::pair<const char*, double>>{{"NACHPRO1", 10},
                                                         {"ZUPRO1", 5},
                                                         {"ZUSCHLAG2", 2.5},
                                                         {"GEBUEHR", 1},
                                                         {"RATENPRO", 3},
                                                         {"VSTEUER", 19}})
            contract.fieldPut(name, rt::Value(value));
        ASSERT_TRUE(contract.commit());
    }
    prov::DTAPROVGESELLZUORDNEN& w = openTypedAndTicked(voucher(7, "Alpha", 100, 0));
    EXPECT_TRUE(okCloses(w));
    window_ = nullptr;
    const std::pair<const char*, double> expected[] = {
        {"NETTO", 600},        {"NACHLASS1", -60},   {"NACHLASSSU", -60}, {"ZUSCHLAG1", 30},
        {"ZUSCHLAG2", 2.5},    {"ZUSCHLAGSU", 32.5}, {"GEBUEHR", 1},      {"RATENZU", 17.21},
        {"VSTEUERDM", 112.23}, {"BEITRAG", 702.94},  {"JAHRNETTO", 2400},
    };
    for (const auto& [name, value] : expected)
        EXPECT_DOUBLE_EQ(field(program() + "Vertrag.dbf", recs[0], name).asNumber(), value) << name;
    // The allocation's line holds the contract's block, not the net beside the old gross.
    for (const auto& [name, value] :
         {std::pair<const char*, double>{"Netto", 600}, {"JahrNetto", 2400}, {"Beitrag", 702.94}})
        EXPECT_DOUBLE_EQ(field(data() + "TabProZ.dbf", 1, name).asNumber(), value) << name;
}

}  // namespace
