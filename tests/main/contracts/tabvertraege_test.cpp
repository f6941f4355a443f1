// The contract list page in the customer window over real tables: the customer's contracts with
// their icons and columns, sorting by each column, the filters, the column sets, following the
// customer, new, copied and deleted contracts, and a customer locked by another workstation.

#include "main/contracts/tabvertraege.h"

#include <QApplication>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/tabstandard.h"
#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/strings.h"
#include "tests/main/contracts/contractwindowtest.h"
#include "tests/support/formcheck.h"

namespace {

using contracts::TABVERTRAEGE;
using ctrtest::ContractWindowTest;

std::set<int> numbersOf(const std::vector<testdata::Contract>& list) {
    std::set<int> n;
    for (const auto& c : list) n.insert(c.number);
    return n;
}

void choose(gui::ComboBox& box, const char* text) {
    const int item = box.findItem(text);
    ASSERT_GE(item, 0) << text;
    box.chooseItem(item);
}

TEST_F(ContractWindowTest, ListsTheCustomersContractsWithIconsAndTheFirstColumnSet) {
    DTAADRESS& w = openWindow();
    EXPECT_EQ(w.selectedTab(), "TABVERTRAEGE");
    TABVERTRAEGE& p = page();
    const auto own = testdata::contractsOf(0, spec_);
    const std::vector<int> shown = shownNumbers();
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()), numbersOf(own));
    EXPECT_EQ(shown.size(), own.size());

    const testdata::Customer first = testdata::customerAt(0, spec_.customers);
    EXPECT_EQ(p.control("TXTNAME")->text(), first.anrede + " " + first.nname);
    EXPECT_TRUE(p.control("OPMANN")->isVisible());
    EXPECT_FALSE(p.control("FIRMA")->isVisible());
    EXPECT_FALSE(p.control("RDBALLE")->isVisible());
    EXPECT_EQ(p.control("GRP1")->text(), "Übersichten:Übersicht");
    EXPECT_TRUE(w.DB()->isLocked());

    // The shipped set on a fresh installation, headed in German, never by the fields' names.
    gui::ListView& list = p.listView();
    ASSERT_EQ(list.columnCount(), 11);
    const std::vector<std::string> captions = {
        "Kunden-Nr.", "Name",   "Sparte", "Gesellschaft", "Vertrags-Nr.", "Vertrag-Nr.",
        "Vertrag",    "Beginn", "Ende",   "Beitrag",      "Zahlweise"};
    for (int c = 0; c < list.columnCount(); ++c) {
        EXPECT_EQ(list.columnCaption(c), captions[std::size_t(c)]);
        EXPECT_NE(list.columnCaption(c), rt::upper(p.columnSet().columns[std::size_t(c)].field));
    }
    // Each caption, and an amount and a date as wide as their fields, fit their columns.
    for (const gui::test::Misfit& m : gui::test::misfits(p))
        EXPECT_NE(m.control.rfind("LISTVIEW1", 0), 0u) << gui::test::describe("TABVERTRAEGE", m);
    for (int r = 0; r < list.rowCount(); ++r) {
        const testdata::Contract c = testdata::contractAt(p.shownRow(r).contractNumber - 1, spec_);
        EXPECT_EQ(list.rowImage(r), contracts::contractStateIcon(c.insurer, c.state)) << c.state;
        EXPECT_EQ(list.rowText(r, 2), c.line);
    }
    screenshot("contract_list_page");
}

TEST_F(ContractWindowTest, SortsByEachColumnAscendingThenDescending) {
    openWindow();
    TABVERTRAEGE& p = page();
    gui::ListView& list = p.listView();
    const int columns = list.columnCount();
    std::string lastSorted = "VERSSPARTE";
    const auto fieldOf = [&p](int column) {
        return rt::upper(p.columnSet().columns.at(std::size_t(column)).field);
    };
    for (int col = 0; col < columns; ++col) {
        SCOPED_TRACE(list.columnCaption(col));
        const auto sortField = contracts::sortFieldOfColumn(fieldOf(col));
        if (sortField) lastSorted = *sortField;
        int sortedColumn = -1;
        for (int c = 0; c < columns; ++c)
            if (fieldOf(c) == lastSorted) sortedColumn = c;
        ASSERT_GE(sortedColumn, 0);
        for (bool descending : {false, true}) {
            EXPECT_EQ(GETSETGLOBAL("SORT").asLogic(), descending);
            list.clickColumn(col);
            for (int r = 1; r < list.rowCount(); ++r) {
                const int cmp =
                    contracts::compareCells(p.shownRow(r - 1).cells[std::size_t(sortedColumn)],
                                            p.shownRow(r).cells[std::size_t(sortedColumn)]);
                EXPECT_TRUE(descending ? cmp >= 0 : cmp <= 0) << "row " << r;
            }
        }
    }
}

TEST_F(ContractWindowTest, FiltersByStateAndLineAndEveryCustomerPageSharesThem) {
    DTAADRESS& w = openWindow();
    TABVERTRAEGE& p = page();
    const auto own = testdata::contractsOf(0, spec_);
    auto expect = [&](auto pred) {
        std::set<int> n;
        for (const auto& c : own)
            if (pred(c)) n.insert(c.number);
        const auto shown = shownNumbers();
        EXPECT_EQ(std::set<int>(shown.begin(), shown.end()), n);
        return n.size();
    };
    choose(*p.control<gui::ComboBox>("CMBVERTRAG"), "Storno");
    EXPECT_EQ(GETSETGLOBAL("VERTRAGSELEKTIONADRESS").asString(), "Storno");
    EXPECT_GT(expect([](const auto& c) { return c.state == "Storno"; }), 0u);

    choose(*p.control<gui::ComboBox>("CMBVERTRAG"), "alle");
    choose(*p.control<gui::ComboBox>("CMBVERSSPARTE"), "Hausrat");
    EXPECT_EQ(GETSETGLOBAL("VERSSPARTESELEKTIONADRESS").asString(), "Hausrat");
    EXPECT_GT(expect([](const auto& c) { return c.line == "Hausrat"; }), 0u);

    // Another window's change of the filter shows when the customer window rebuilds its page.
    GETSETGLOBAL("VERSSPARTESELEKTIONADRESS", "Glas");
    w.REFRESHVERTRAEGE();
    expect([](const auto& c) { return c.line == "Glas"; });
    GETSETGLOBAL("VERSSPARTESELEKTIONADRESS", "Hausrat");

    // The next customer is listed through the same filters.
    w.DB()->skip(1);
    QApplication::processEvents();
    const std::string second = testdata::customerAt(1, spec_.customers).number;
    for (int n : shownNumbers()) {
        const testdata::Contract c = testdata::contractAt(n - 1, spec_);
        EXPECT_EQ(c.adressnr, second);
        EXPECT_EQ(c.line, "Hausrat");
    }
}

TEST_F(ContractWindowTest, ColumnSetsKeepTheMarkedContract) {
    openWindow();
    TABVERTRAEGE& p = page();
    gui::ListView& list = p.listView();
    list.chooseRow(3);
    const int marked = p.shownRow(3).contractNumber;
    const int before = list.columnCount();
    p.control<gui::RadioButton>("RDBSPALTEN2")->click();
    EXPECT_EQ(p.control("GRP1")->text(), "Übersichten:Beiträge");
    EXPECT_NE(list.columnCount(), before);
    ASSERT_GE(list.selectedRow(), 0);
    EXPECT_EQ(p.shownRow(list.selectedRow()).contractNumber, marked);
}

TEST_F(ContractWindowTest, NewContractOpensTheContractDialogAsNew) {
    openWindow();
    TABVERTRAEGE& p = page();
    const std::size_t rows = shownNumbers().size();
    {
        gui::test::ModalScript script;
        script
            .expectDialog("Verträge anlegen",
                          [](gui::DialogWindow& d) {
                              // Nothing marked: only a new contract can be made.
                              EXPECT_FALSE(d.control("PSHALTVERTRAG")->isEnabled());
                              d.control<gui::PushButton>("PSHNEU")->click();
                          })
            .expectDialog(
                "DLGTABVERTRAEGE",
                [](gui::DialogWindow& d) { d.control<gui::PushButton>("PSHOK")->click(); })
            // Closed without insurer and risk: the new contract is not kept.
            .expectBox(gui::BoxAnswer::No, "relevanten Felder leer gelassen");
        p.control<gui::PushButton>("PSHNEU")->click();
    }
    EXPECT_EQ(shownNumbers().size(), rows);

    // "&Abbruch" leaves everything as it was.
    gui::test::ModalScript script;
    script.expectDialog("Verträge anlegen", [](gui::DialogWindow& d) {
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    p.control<gui::PushButton>("PSHNEU")->click();
    EXPECT_EQ(shownNumbers().size(), rows);
}

TEST_F(ContractWindowTest, CopyOfTheMarkedContractIsOpenedAndMarkedInTheList) {
    openWindow();
    TABVERTRAEGE& p = page();
    const auto own = testdata::contractsOf(0, spec_);
    int motor = 0;
    for (const auto& c : own)
        if (c.line == "Kraftfahrt") motor = c.number;
    ASSERT_GT(motor, 0);
    p.listView().chooseRow(positionOf(motor));
    const int next = spec_.contracts + 1;
    {
        gui::test::ModalScript script;
        script
            .expectDialog("Verträge anlegen",
                          [](gui::DialogWindow& d) {
                              d.control<gui::PushButton>("PSHDECKUNGSAUFTRAG")->click();
                          })
            .expectDialog("DLGTABVERTRAEGE", [](gui::DialogWindow& d) { d.endDialog(0); });
        p.control<gui::PushButton>("PSHNEU")->click();
    }
    EXPECT_EQ(p.markedContract(), next);
    const int at = positionOf(next);
    ASSERT_GE(at, 0);
    EXPECT_EQ(p.listView().selectedRow(), at);
    EXPECT_EQ(p.listView().rowImage(at), 10) << "Deckungsauftrag";
    EXPECT_EQ(rowsWith("VKFZSZB.dbf", next), 3);
    EXPECT_EQ(rowsWith("VKFZ.dbf", next), 1);
    EXPECT_EQ(rowsWith("Vertrag.dbf", motor), 1);
}

// A copy "Neu anlegen" made is the contract dialog's own: left without insurer and risk key and
// answered "Nein", it goes with the rows copied for it; the contract it was copied from stays.
TEST_F(ContractWindowTest, ACopyLeftEmptyIsTakenAwayOnNo) {
    openWindow();
    TABVERTRAEGE& p = page();
    int motor = 0;
    for (const auto& c : testdata::contractsOf(0, spec_))
        if (c.line == "Kraftfahrt") motor = c.number;
    ASSERT_GT(motor, 0);
    const int equipment = rowsWith("VKFZSZB.dbf", motor);
    p.listView().chooseRow(positionOf(motor));
    const int next = spec_.contracts + 1;
    {
        gui::test::ModalScript script;
        script
            .expectDialog(
                "Verträge anlegen",
                [](gui::DialogWindow& d) { d.control<gui::PushButton>("PSHALTVERTRAG")->click(); })
            .expectDialog("DLGTABVERTRAEGE",
                          [this, next](gui::DialogWindow& d) {
                              EXPECT_EQ(rowsWith("VKFZSZB.dbf", next), 3) << "copied";
                              gui::Window* general = d.control<gui::TabControl>("TAB1")->pageAt(0);
                              general->control("CMBGESELL")->setText("");
                              general->control("CMBRISIKO")->setText("");
                              d.control<gui::PushButton>("PSHOK")->click();
                          })
            .expectBox(gui::BoxAnswer::No, "Soll dieser Vertrag trotzdem gespeichert werden?");
        p.control<gui::PushButton>("PSHNEU")->click();
    }
    for (const char* table : {"Vertrag.dbf", "VKFZ.dbf", "VKFZSZB.dbf"})
        EXPECT_EQ(rowsWith(table, next), 0) << table;
    EXPECT_EQ(rowsWith("Vertrag.dbf", motor), 1);
    EXPECT_EQ(rowsWith("VKFZSZB.dbf", motor), equipment);
    EXPECT_EQ(positionOf(next), -1);
}

TEST_F(ContractWindowTest, CopyIsRefusedWithAMessageWhenNoNumberIsLeft) {
    openWindow();
    {
        dbf::DbServer counter;
        ASSERT_TRUE(counter.open(folder_ + "SteuerB.dbf"));
        counter.fieldPut("V_NR", 999999);
        counter.commit();
    }
    TABVERTRAEGE& p = page();
    p.listView().chooseRow(0);
    const std::size_t rows = shownNumbers().size();
    gui::test::ModalScript script;
    script
        .expectDialog(
            "Verträge anlegen",
            [](gui::DialogWindow& d) { d.control<gui::PushButton>("PSHALTVERTRAG")->click(); })
        .expectBox(gui::BoxAnswer::Ok, "999999");
    p.control<gui::PushButton>("PSHNEU")->click();
    EXPECT_EQ(shownNumbers().size(), rows);
    EXPECT_EQ(rowsWith("Vertrag.dbf", 0), 0);
    dbf::DbServer contracts;
    ASSERT_TRUE(contracts.open(folder_ + "Vertrag.dbf"));
    EXPECT_EQ(contracts.lastRec(), static_cast<std::uint32_t>(spec_.contracts));
}

TEST_F(ContractWindowTest, DeletionAsksAndLeavesNoRowOfTheContract) {
    openWindow();
    TABVERTRAEGE& p = page();
    const auto own = testdata::contractsOf(0, spec_);
    testdata::Contract victim;
    for (const auto& c : own)
        if (c.claims > 0 && c.places > 0) victim = c;
    ASSERT_GT(victim.number, 0);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst einen Vertrag an!");
        p.control<gui::PushButton>("PSHLOESCHEN")->click();
    }
    p.listView().chooseRow(positionOf(victim.number));
    const std::string question = "Möchten Sie den Vertrag: " + victim.line + "/" + victim.policy +
                                 " bei der " + victim.insurer + " wirklich löschen?";
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, question);
        p.control<gui::PushButton>("PSHLOESCHEN")->click();
        EXPECT_EQ(script.shown()[0].title, "Löschen");
    }
    EXPECT_EQ(rowsWith("Vertrag.dbf", victim.number), 1);
    EXPECT_EQ(rowsWith("Schaden.dbf", victim.number), victim.claims);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Yes, question);
        p.control<gui::PushButton>("PSHLOESCHEN")->click();
    }
    EXPECT_EQ(positionOf(victim.number), -1);
    EXPECT_EQ(shownNumbers().size(), own.size() - 1);
    for (const char* table :
         {"Vertrag.dbf", "Schaden.dbf", "Vertrago.dbf", "Protokol.dbf", "VHausr.dbf", "VKFZ.dbf",
          "VKFZSZB.dbf", "VGlas.dbf", "VGlasP.dbf", "VTMV.dbf"})
        EXPECT_EQ(rowsWith(table, victim.number), 0) << table;

    // While the customer window works on the selection table nothing is deleted.
    GETSETGLOBAL("ADRTEMP", true);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "'AdrTemp.dbf' geöffnet");
    p.control<gui::PushButton>("PSHLOESCHEN")->click();
}

// A customer another workstation edits: the page says so once, lists his contracts read-only,
// and the window stays on him (never on another customer, editable, without a word); once he is
// free, the next arrival lists them for work.
TEST_F(ContractWindowTest, ACustomerLockedElsewhereIsListedReadOnlyAndTheWindowStaysOnHim) {
    build(5, 6, 40);
    DTAADRESS& w = openWindow();
    TABVERTRAEGE& p = page();
    dbf::DbServer other;
    ASSERT_TRUE(other.open(folder_ + "Adressen.dbf"));
    ASSERT_TRUE(other.rlock(2));
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "wird durch einen anderen Benutzer gesperrt!");
        w.DB()->skip(1);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Hinweis");
        EXPECT_EQ(script.shown()[0].text.rfind("Der Kundensatz von  ", 0), 0u);
    }
    EXPECT_EQ(w.DB()->recNo(), 2u);
    EXPECT_TRUE(p.readOnly());
    EXPECT_FALSE(p.control("PSHNEU")->isEnabled());
    EXPECT_FALSE(p.control("PSHLOESCHEN")->isEnabled());
    const std::string second = testdata::customerAt(1, spec_.customers).number;
    ASSERT_FALSE(shownNumbers().empty());
    for (int n : shownNumbers()) EXPECT_EQ(testdata::contractAt(n - 1, spec_).adressnr, second);

    // Shown again while still locked: no second message (the program-wide script fails on one).
    w.DB()->notify(dbf::Notification::RecordChange);
    EXPECT_EQ(w.DB()->recNo(), 2u);
    EXPECT_TRUE(p.readOnly());

    // Released again: the next arrival lists it for work.
    ASSERT_TRUE(other.unlock());
    w.DB()->notify(dbf::Notification::RecordChange);
    EXPECT_FALSE(p.readOnly());
    EXPECT_TRUE(p.control("PSHNEU")->isEnabled());
}

// The contract page of a customer the window shows read-only follows the window: once the
// colleague has left, it is usable without a change of tab, and a move from the locked customer
// to a free one while it is in front gives it and the window back for work.
TEST_F(ContractWindowTest, TheContractPageOfTheViewFollowsTheLockItsColleagueGivesBack) {
    build(5, 6, 40);
    DTAADRESS& w = openWindow();
    TABVERTRAEGE& p = page();
    const std::string ownCaption = w.caption();
    dbf::DbServer other;
    ASSERT_TRUE(other.open(folder_ + "Adressen.dbf"));
    ASSERT_TRUE(other.rlock(2));
    const auto usable = [&] {
        return !w.lockedElsewhere() && !p.readOnly() && p.control("PSHNEU")->isEnabled() &&
               p.control("PSHLOESCHEN")->isEnabled() && w.caption() == ownCaption;
    };
    const auto usableWithinTheRetry = [&] {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(5 * TABADRESS1::kLockRetryMilliseconds);
        while (!usable() && std::chrono::steady_clock::now() < end)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return usable();
    };

    // The view on the address page, then its contract page: told once, listed read-only.
    w.TABCONTROL().chooseTab("TABADRESS1");
    w.runCommand("SKIPNEXT");
    ASSERT_TRUE(w.lockedElsewhere());
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "wird durch einen anderen Benutzer gesperrt!");
        w.TABCONTROL().chooseTab("TABVERTRAEGE");
    }
    EXPECT_FALSE(usable());
    ASSERT_TRUE(other.unlock());
    EXPECT_TRUE(usableWithinTheRetry());
    EXPECT_EQ(w.selectedTab(), "TABVERTRAEGE");

    // Moved onto the locked customer with the contract page in front, the window says it only
    // shows him; one step back to a free customer gives everything back at once.
    w.DB()->goTo(1);
    ASSERT_TRUE(usable());
    ASSERT_TRUE(other.rlock(2));
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "wird durch einen anderen Benutzer gesperrt!");
        w.runCommand("SKIPNEXT");
    }
    EXPECT_EQ(w.DB()->recNo(), 2u);
    EXPECT_TRUE(w.lockedElsewhere());
    EXPECT_EQ(w.caption(), ownCaption + std::string(customers::kLockedElsewhereCaption));
    EXPECT_FALSE(p.control("PSHNEU")->isEnabled());
    w.DB()->goTo(1);
    EXPECT_TRUE(usable());
}

}  // namespace

namespace {

// A state longer than the width the column set gives it (a clerk's set, nine characters): the
// list widens the column to show it whole, as every other text it lists.
TEST_F(ContractWindowTest, EveryColumnShowsItsLongestTextWhole) {
    openWindow();
    const testdata::Contract first = testdata::contractsOf(0, spec_).front();
    {
        dbf::DbServer contracts;
        ASSERT_TRUE(contracts.open(folder_ + "Vertrag.dbf"));
        ASSERT_TRUE(contracts.goTo(static_cast<std::uint32_t>(first.number)));
        contracts.fieldPut("VERTRAG", "ruht-beitragsfrei");
        ASSERT_TRUE(contracts.commit());
        dbf::DbServer sets;
        ASSERT_TRUE(sets.open(folder_ + "Spalten.dbf"));
        ASSERT_TRUE(sets.goTo(1));
        std::string setting = sets.fieldGet("VERTRAG").asString();
        ASSERT_GE(setting.size(), 3u);
        setting.replace(1, 2, " 9");
        sets.fieldPut("VERTRAG", setting);
        ASSERT_TRUE(sets.commit());
    }
    TABVERTRAEGE& p = page();
    p.BUILDSPALTENNEU();
    gui::ListView& list = p.listView();
    bool shown = false;
    for (int r = 0; r < list.rowCount(); ++r)
        shown = shown || list.rowText(r, 6) == "ruht-beitragsfrei";
    EXPECT_TRUE(shown);
    for (const gui::test::Misfit& m : gui::test::misfits(p))
        EXPECT_NE(m.control.rfind("LISTVIEW1", 0), 0u) << gui::test::describe("TABVERTRAEGE", m);
}

}  // namespace

namespace {

// A contract row keeps the first 15 characters of its customer's name; the list shows the name
// the customer table holds, whole. A row whose customer has another name now keeps its own.
TEST_F(ContractWindowTest, TheNameColumnShowsTheCustomersWholeName) {
    build(12, 30, 150);
    const std::string whole = "Müller-Lüdenscheidt";
    // The last of the customer's rows was written under a name the customer left.
    testdata::renameCustomer(folder_, testdata::customerAt(0, spec_.customers).number, whole, {29},
                             "Meier");
    openWindow();
    gui::ListView& list = page().listView();
    ASSERT_EQ(list.columnCaption(1), "Name");
    const int rows = int(testdata::contractsOf(0, spec_).size());
    ASSERT_EQ(list.rowCount(), rows);
    int wholeNames = 0;
    for (int r = 0; r < list.rowCount(); ++r) {
        const std::string shown = list.rowText(r, 1);
        EXPECT_TRUE(shown == whole || shown == "Meier") << shown;
        wholeNames += shown == whole;
    }
    EXPECT_EQ(wholeNames, rows - 1);
    for (const gui::test::Misfit& m : gui::test::misfits(page()))
        EXPECT_NE(m.control.rfind("LISTVIEW1", 0), 0u) << gui::test::describe("TABVERTRAEGE", m);
}

}  // namespace
