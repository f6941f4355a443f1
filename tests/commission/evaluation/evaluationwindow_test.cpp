// The evaluation window over real tables: its refusals, the grid it builds after a run, and the
// voucher dialog it opens by name on a double-click.

#include <gtest/gtest.h>

#include "commission/evaluation/dtaprovgesellaus.h"
#include "commission/evaluation/evaluationregister.h"
#include "commission/masterdata/mastertables.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesscrambler.h"
#include "commission/statements/statementsregister.h"
#include "commission/statements/voucherrules.h"
#include "evaluationtest.h"
#include "framework/commission/serverobject.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "framework/slenumeric.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/column.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"
#include "tests/support/screenshot.h"

namespace {

using evaltest::day;
using gui::BoxAnswer;

using EvaluationWindow = evaltest::EvaluationWindowTest;

// The tables are not put back between the two passes, so in the second one ProvSG.dbf and
// ProvGB.dbf are both gone, yet the box is expected to name ProvGB. That fixes the order of the
// window's checks, and it is why the cases cannot be swapped: with ProvGB removed first, the pass
// for ProvSG would still be told about ProvGB.
TEST_F(EvaluationWindow, WithoutATableItNeedsItSaysSoAndStaysClosed) {
    struct Case {
        const char* table;
        const char* text;
    };
    for (const Case& c : {Case{"ProvSG.dbf", "Es existieren noch keine Gesellschaften"},
                          Case{"ProvGB.dbf", "Datei 'ProvGB.DBF' konnte\r\nnicht gefunden"}}) {
        removeTable(c.table);
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, c.text);
        prov::registerEvaluationServices();
        gui::Window owner(nullptr, gui::Placement::TopLevel);
        EXPECT_EQ(fw::createWindow("DTAPROVGESELLAUS", owner), nullptr);
        // Pending events run before the children are counted, so that a window whose removal was
        // left to the event loop is not mistaken for one that stayed open.
        processEvents();
        EXPECT_TRUE(owner.children().empty());
        EXPECT_EQ(script.shown().at(0).title, "Hinweis");
    }
}

TEST_F(EvaluationWindow, ATableHeldElsewhereIsNamedAndTheWindowStaysClosed) {
    prov::registerEvaluationServices();
    for (const char* table : {"ProvGB.dbf", "ProvSG.dbf"}) {
        dbf::DbServer holder;
        // The last argument false opens the table for exclusive use, which is what keeps the
        // window from opening it. The tests that look at the table beside a running window pass
        // true instead.
        ASSERT_TRUE(holder.open(os::joinPath(data(), table), false));
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, "Die Datei " + std::string(table) +
                                            " kann zur Zeit nicht geöffnet werden.");
        gui::Window owner(nullptr, gui::Placement::TopLevel);
        EXPECT_EQ(fw::createWindow("DTAPROVGESELLAUS", owner), nullptr) << table;
        processEvents();
        EXPECT_EQ(script.shown().size(), 1u) << table;
        // Released before the next pass, so that one table at a time is held and the box can only
        // be about that one.
        holder.close();
    }
}

TEST_F(EvaluationWindow, OffersTheInsurersWithAnAgreementOnceEachInNameOrder) {
    auto& window = open();
    auto* insurers = window.control<gui::ComboBox>("CMBGESELL");
    // "<Alle>" and three insurers. Delmar has no agreement, and the two spellings of Alsenia must
    // come out as a single entry.
    ASSERT_EQ(insurers->itemCount(), 4);
    EXPECT_EQ(insurers->currentItem(), 0);
    EXPECT_EQ(window.insurers(),
              (std::vector<std::string>{"<Alle>", "Alsenia", "Borsum", "Corvin"}));
    auto* lines = window.control<gui::ComboBox>("CMBSPARTE");
    EXPECT_EQ(lines->itemCount(), 7);
    EXPECT_EQ(lines->text(), "<alle>");
    EXPECT_EQ(window.control("SLEDATUMVON")->text(), "  .  .    ");
    EXPECT_EQ(window.vouchers()->order(), 3);
    EXPECT_EQ(window.caption(), "Gesellschaft [Auswertung]");
}

TEST_F(EvaluationWindow, RefusesAnIncompleteOrReversedPeriod) {
    // The voucher lies inside March 2024, so the table is not empty and the run would have
    // something to find. A refusal can then only come from the dates.
    addVouchers({{"Alsenia", "KV", 10, day(5, 3, 2024)}});
    auto& window = open();
    struct Case {
        const char* from;
        const char* to;
        const char* text;
    };
    // In turn: no date at all, a date without its year, a day the calendar does not have, and two
    // valid dates in the wrong order. The end date stays valid throughout, so the start date is at
    // fault in each case.
    const Case cases[] = {
        {"  .  .    ", "31.03.2024", "gültige Datumswerte im Format TT.MM.JJJJ"},
        {"01.03.    ", "31.03.2024", "gültige Datumswerte im Format TT.MM.JJJJ"},
        {"31.02.2024", "31.03.2024", "gültige Datumswerte im Format TT.MM.JJJJ"},
        {"01.04.2024", "31.03.2024", "Das Datum 'Zeitraum vom' ist später"},
    };
    for (const Case& c : cases) {
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, c.text);
        period(c.from, c.to);
        start();
        // After a refusal the focus belongs in the start date, ready for correction. No run has
        // succeeded yet, so there must be no result either.
        EXPECT_EQ(window.currentControl(), window.control("SLEDATUMVON")) << c.from;
        EXPECT_EQ(window.result(), nullptr);
    }
}

TEST_F(EvaluationWindow, ARunFillsTheGridAndItsFootersAndASecondGivesTheSame) {
    // Two vouchers sit on the edges of their periods: 31.03.2024 is the last day of the chosen one
    // and 01.03.2023 the first day of the same period a year earlier. Both have to count, so the
    // bounds are inclusive.
    addVouchers({{"Alsenia", "KV", 1234.5, day(5, 3, 2024)},
                 {"Alsenia", "LV", 100, day(5, 3, 2023)},
                 {"Borsum", "Sach", 200, day(31, 3, 2024)},
                 {"Borsum", "Sach", 300, day(1, 3, 2023)}});
    auto& window = open();
    period("01.03.2024", "31.03.2024");
    start();
    ASSERT_NE(window.result(), nullptr);
    // One column for the insurer and five for each of seven groups: "Gesamt", KV, LV, Sach,
    // Invest, Bauspar and "ohne Sparte", so 1 + 7 * 5 = 36.
    ASSERT_EQ(grid().ColumnCount(), 36);
    // The captions are counted from 0, while cellText() and footerText() count columns from 1:
    // heads[5] is the caption of column 6, the trend of "Gesamt".
    const auto heads = captions();
    EXPECT_EQ(heads[0], "Gesellschaft");
    EXPECT_EQ(heads[1], "Gesamt\r\nAktuell\r\nAnzahl");
    EXPECT_EQ(heads[5], "Gesamt\r\nTrend\r\nin %");
    EXPECT_EQ(heads[6], "KV\r\nAktuell\r\nAnzahl");
    EXPECT_EQ(heads[35], "ohne Sparte\r\nTrend\r\nin %");
    // The insurer and the five columns of "Gesamt" stay in place while the line groups scroll.
    EXPECT_EQ(grid().Freeze(), 6);
    ASSERT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(grid().cellText(1, 1), "Alsenia");
    EXPECT_EQ(grid().cellText(1, 3), "1.234,50");
    EXPECT_EQ(grid().cellText(1, 6), "+ 1135%");  // 100 -> 1235
    EXPECT_EQ(grid().cellText(2, 1), "Borsum");
    // From 300 down to 200 is a loss of 33.3 percent, shown without decimals and with the sign set
    // apart by a blank.
    EXPECT_EQ(grid().cellText(2, 6), "- 33%");
    // Counts the two payments of 2024 only; those of the year before have columns of their own,
    // whose sum 100 + 300 is the footer of column 5.
    EXPECT_EQ(grid().footerText(2), "2");
    EXPECT_EQ(grid().footerText(3), "1.434,50");
    EXPECT_EQ(grid().footerText(5), "400,00");
    EXPECT_EQ(grid().footerText(6), "+ 259%");  // 400 -> 1435
    EXPECT_EQ(window.control("SLESUMMEZAHLUNGKV")->text(), "1.234,50");
    EXPECT_EQ(window.control("SLESUMMEZAHLUNGSACH")->text(), "200,00");
    EXPECT_TRUE(grid().rowBackground(2).has_value());
    EXPECT_FALSE(grid().rowBackground(1).has_value());
    EXPECT_TRUE(testsupport::screenshot(window, "dtaprovgesellaus"));

    // A second run must rebuild columns and totals instead of adding to them. Appending would show
    // up here as more than 36 columns or as doubled footers.
    start();
    EXPECT_EQ(grid().ColumnCount(), 36);
    EXPECT_EQ(grid().footerText(2), "2");
    EXPECT_EQ(grid().footerText(3), "1.434,50");
}

// Vouchers without a line (the default) are "ohne Sparte": the "Gesamt" footer adds the rows
// above it, and the side box's "ohne Spartenzuordnung" and the group footers agree with it.
TEST_F(EvaluationWindow, TheGrandTotalAddsTheRowsAlsoOfVouchersWithoutALine) {
    // An empty line and "ohne Spartentrennung" fall into the same group. Its sum is 1234.50 +
    // 310.50 + 132.43 + 10 = 1687.43 over four vouchers; with Borsum's 20.00 under KV that makes
    // the grand total of 1707.43 over five.
    addVouchers({{"Alsenia", "", 1234.50, day(5, 3, 2024)},
                 {"Alsenia", "", 310.50, day(6, 3, 2024)},
                 {"Borsum", "", 132.43, day(31, 3, 2024)},
                 {"Borsum", "ohne Spartentrennung", 10, day(31, 3, 2024)},
                 {"Borsum", "KV", 20, day(31, 3, 2024)}});
    auto& window = open();
    period("01.03.2024", "31.03.2024");
    start();
    ASSERT_NE(window.result(), nullptr);
    ASSERT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(grid().cellText(1, 2), "2");
    EXPECT_EQ(grid().cellText(1, 3), "1.545,00");
    EXPECT_EQ(grid().cellText(2, 2), "3");
    EXPECT_EQ(grid().cellText(2, 3), "162,43");
    EXPECT_EQ(grid().footerText(2), "5");
    EXPECT_EQ(grid().footerText(3), "1.707,43");
    // Group g, counted from 0 for "Gesamt", begins at column 2 + 5 * g. KV is group 1 and starts
    // at column 7, "ohne Sparte" is group 6 and starts at column 32.
    EXPECT_EQ(grid().footerText(7), "1");  // KV
    EXPECT_EQ(grid().footerText(8), "20,00");
    EXPECT_EQ(grid().footerText(32), "4");  // ohne Sparte
    EXPECT_EQ(grid().footerText(33), "1.687,43");
    // The side box: KV and "ohne Spartenzuordnung", which together make the "Gesamt".
    EXPECT_EQ(rt::alltrim(window.control("SLEANZAHLKV")->text()), "1");
    EXPECT_EQ(window.control("SLESUMMEZAHLUNGKV")->text(), "20,00");
    EXPECT_EQ(rt::alltrim(window.control("SLEANZAHLOHNE")->text()), "4");
    EXPECT_EQ(window.control("SLESUMMEZAHLUNGOHNE")->text(), "1.687,43");
    EXPECT_EQ(rt::alltrim(window.control("SLEANZAHLLV")->text()), "0");
}

TEST_F(EvaluationWindow, OneLineShowsItsColumnsAndANoMatchKeepsTheLastGrid) {
    addVouchers({{"Alsenia", "ohne Spartentrennung", 50, day(5, 3, 2024)},
                 {"Alsenia", "KV", 70, day(5, 3, 2024)}});
    auto& window = open();
    window.control<gui::ComboBox>("CMBSPARTE")->setCurrentItem(1);  // ohne Spartentrennung
    period("01.03.2024", "31.03.2024");
    start();
    // With one line chosen only "Gesamt" and that line's group remain beside the insurer: 1 + 2 *
    // 5 = 11.
    ASSERT_EQ(grid().ColumnCount(), 11);
    EXPECT_EQ(captions()[6], "ohne Sparte\r\nAktuell\r\nAnzahl");
    // The total is 50, not 120: the KV voucher is left out of "Gesamt" as well, because the choice
    // of line limits the whole run and not just the columns shown.
    EXPECT_EQ(grid().footerText(3), "50,00");
    EXPECT_EQ(window.selection().lineLetters, "O");

    gui::test::ModalScript script;
    script.expectBox(BoxAnswer::Ok, "konnten keine Provisionszahlungen\r\nermittelt werden");
    // The table does hold vouchers, only none in March 2020 or the year before it. This is a
    // different message from the one for an empty table, and the grid of the previous run has to
    // survive it.
    period("01.03.2020", "31.03.2020");
    start();
    EXPECT_EQ(grid().ColumnCount(), 11);
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(grid().footerText(3), "50,00");
}

// The window opens over an empty voucher table without complaint; the emptiness is reported only
// when a run is started.
TEST_F(EvaluationWindow, AnEmptyVoucherTableIsReportedWithoutAProgressDialog) {
    auto& window = open();
    gui::test::ModalScript script;
    script.expectBox(BoxAnswer::Ok, "Es sind noch keine Provisionsbelege");
    period("01.03.2024", "31.03.2024");
    start();
    EXPECT_EQ(window.result(), nullptr);
}

TEST_F(EvaluationWindow, ADoubleClickEditsTheInsurersLastPaidVoucherUnderItsLock) {
    // The voucher wanted is Alsenia's second one, paid on 25.03. It is neither the first nor the
    // last in record order, so picking by record number instead of by payment date would fail.
    const auto records = addVouchers({{"Alsenia", "KV", 10, day(20, 3, 2024)},
                                      {"Alsenia", "KV", 20, day(25, 3, 2024)},
                                      {"Alsenia", "KV", 30, day(5, 3, 2024)},
                                      {"Borsum", "KV", 40, day(5, 3, 2024)}});
    std::vector<fw::Arguments> calls;
    bool lockedMeanwhile = false;
    // Takes the place of the voucher dialog and tests the lock from inside the call, the only
    // moment it should exist. A second, shared opening of the table asks for the same record and
    // is refused while the window holds it.
    fw::registerDialog("DLGPROVGESELL", [&](gui::Window*, const fw::Arguments& args) {
        calls.push_back(args);
        dbf::DbServer other;
        other.open(os::joinPath(data(), "ProvGB.dbf"), true);
        lockedMeanwhile = !other.rlock(records[1]);
        other.close();
        return 1;
    });
    auto& window = open();
    period("01.03.2024", "31.03.2024");
    start();

    // Without the change right: the refusal, no dialog.
    {
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, "Ändern von Gesellschafts-Provisionsabrechnungen");
        window.CELLDOUBLECLICK(grid::BrowserEvent{&grid(), 1, 1});
        EXPECT_TRUE(calls.empty());
    }

    // Set only after the refusal has been checked, since the first double-click depends on the
    // right being absent.
    prov::ISTADMINISTRATOR = true;
    ASSERT_TRUE(grid().SetCurrentRow(1));
    window.CELLDOUBLECLICK(grid::BrowserEvent{&grid(), 1, 1});
    ASSERT_EQ(calls.size(), 1u);
    const fw::Arguments& args = calls[0];
    ASSERT_EQ(args.size(), 4u);
    dbf::DbServer* server = fwc::serverOf(args[0]);
    // The dialog is given the window's own server and not a second opening of the table, so the
    // record it edits is the one the window has positioned and locked.
    ASSERT_EQ(server, window.vouchers());
    EXPECT_EQ(args[3].asSymbol(), rt::Symbol("BEARBEITEN"));
    // "<alle>" and the three insurers. The first entry is written in lower case here, unlike the
    // "<Alle>" in the window's own box.
    ASSERT_EQ(args[1].asArray()->size(), 4u);
    EXPECT_EQ(args[1].asArray()->front().asString(), "<alle>");
    EXPECT_EQ(args[1].asArray()->back().asString(), "Corvin");
    EXPECT_EQ(args[2].asArray()->size(), 7u);
    EXPECT_TRUE(lockedMeanwhile);
    EXPECT_EQ(window.vouchers()->recNo(), records[1]);
    // The lock lasts only as long as the dialog: once the call has returned, the record is free
    // for others while the server still stands on it.
    EXPECT_FALSE(window.vouchers()->isLocked(records[1]));

    ASSERT_TRUE(grid().SetCurrentRow(2));
    window.CELLDOUBLECLICK(grid::BrowserEvent{&grid(), 2, 1});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(prov::plainFieldGet(*window.vouchers(), "Gesell"), "Borsum");

    // Past the last row there is no insurer: a double click opens nothing and locks nothing.
    window.result()->skip(1);
    ASSERT_TRUE(window.result()->eof());
    window.CELLDOUBLECLICK(grid::BrowserEvent{&grid(), 3, 1});
    EXPECT_EQ(calls.size(), 2u);
    for (const std::uint32_t record : records) EXPECT_FALSE(window.vouchers()->isLocked(record));
}

TEST_F(EvaluationWindow, ASettledVoucherOpensWithItsAmountsReadOnly) {
    // Paid, allocated whole, and one of its lines paid out to the broker by settlement 17.
    const auto records = addVouchers({{"Alsenia", "KV", 1000, day(20, 3, 2024)}});
    {
        dbf::DbServer vouchers;
        // The voucher is settled through separate servers that are closed again before the window
        // opens, so the window finds the finished state in the tables.
        ASSERT_TRUE(prov::openMasterTable(vouchers, data(), "ProvGB.dbf"));
        ASSERT_TRUE(vouchers.goTo(records[0]) && vouchers.rlock());
        vouchers.fieldPut("GesDatum", day(1, 3, 2024));
        vouchers.fieldPut("ZuOrdW", 1000.0);
        vouchers.fieldPut("ZuOrdnung", true);
        ASSERT_TRUE(vouchers.commit());
        vouchers.close();
        dbf::DbServer lines;
        ASSERT_TRUE(prov::openMasterTable(lines, data(), "TabProZ.dbf", 2));
        ASSERT_TRUE(lines.append());
        // The line refers to its voucher by record number, which is why the number returned by
        // addVouchers() is stored here.
        lines.fieldPut("BelegID", double(records[0]));
        lines.fieldPut("AbrechID", 17.0);
        lines.fieldPut("Zahlung", true);
        ASSERT_TRUE(lines.commit());
        lines.close();
    }
    // Unlike the double-click test above, this one registers the real dialog, because its locked
    // fields are what is being checked.
    prov::registerStatementServices();
    prov::ISTADMINISTRATOR = true;
    auto& window = open();
    period("01.03.2024", "31.03.2024");
    start();
    ASSERT_TRUE(grid().SetCurrentRow(1));
    // The answers are scripted before the double-click, since the call does not return until the
    // dialog has been closed.
    gui::test::ModalScript script;
    script.expectDialog("DLGPROVGESELL", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.control("TXTBETRAEGEGESPERRT")->text(), prov::kAmountsSettledText);
        for (const char* name : {"SLEPROVSUMME", "SLEPROVSTORES", "SLEPROVBETRAG"})
            EXPECT_FALSE(d.control(name)->isEnabled()) << name;
        // Setting the value from code gets round the disabled field. Pressing OK afterwards shows
        // that the dialog does not store a changed amount for a settled voucher: the table must
        // still hold 1000 and not 1200.
        d.control<fw::SLENUMERIC>("SLEPROVSUMME")->VALUE(1200.0);
        d.control<gui::PushButton>("PSHOK")->click();
    });
    window.CELLDOUBLECLICK(grid::BrowserEvent{&grid(), 1, 1});
    EXPECT_EQ(script.shown().size(), 1u);
    // Still settled as it was: nothing reopened the allocation under the paid line.
    dbf::DbServer check;
    // Read through a fresh opening of the table, so that the stored values are compared and not
    // what the window's server may still hold in memory.
    ASSERT_TRUE(check.open(os::joinPath(data(), "ProvGB.dbf"), true));
    ASSERT_TRUE(check.goTo(records[0]));
    EXPECT_EQ(check.fieldGet("ProvSumme").asNumber(), 1000);
    EXPECT_TRUE(check.fieldGet("ZuOrdnung").asLogic());
    EXPECT_EQ(check.fieldGet("ZuOrdF").asNumber(), 0);
    check.close();
}

TEST_F(EvaluationWindow, ControlsFollowTheWindowsSize) {
    auto& window = open();
    gui::Control* grid = window.control("BBBELEGE");
    gui::Control* close = window.control("PSHOK");
    gui::Control* group = window.control("GRPABRECHNUNG");
    const gui::Rect gridBefore = grid->geometry();
    const gui::Rect closeBefore = close->geometry();
    const gui::Rect groupBefore = group->geometry();
    const gui::Size size = window.clientSize();
    // The two directions grow by different amounts, so a mix-up of width and height would be
    // noticed. The grid takes up the growth, the close button keeps its distance to the lower
    // right corner, and the group moves right but keeps its height in the window.
    window.setClientSize({size.width + 100, size.height + 40});
    processEvents();
    EXPECT_EQ(grid->geometry().width, gridBefore.width + 100);
    EXPECT_EQ(grid->geometry().height, gridBefore.height + 40);
    EXPECT_EQ(close->geometry().x, closeBefore.x + 100);
    EXPECT_EQ(close->geometry().y, closeBefore.y + 40);
    EXPECT_EQ(group->geometry().x, groupBefore.x + 100);
    EXPECT_EQ(group->geometry().y, groupBefore.y);
}

}  // namespace
