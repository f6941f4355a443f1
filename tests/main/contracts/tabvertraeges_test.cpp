// The contract list page on an insurer's data window (its contracts, the all-rows mode with its
// question) and the claims page TABVERTRAEGES; opening a contract by double click and the
// column choice on the customer page.

#include <QApplication>

#include <memory>
#include <set>

#include "main/contracts/tabvertraege.h"
#include "main/customers/dtaadress.h"
#include "main/shell/globalstore.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/strings.h"
#include "tests/main/contracts/contractwindowtest.h"
#include "tests/main/customers/pagetest.h"

namespace {

using contracts::TABVERTRAEGE;
using ctrtest::ContractWindowTest;

// A data window of the insurer class over Gesell.dbf that makes its pages through its tab
// control, as the insurer window will.
inline constexpr char kInsurerWindow[] = "DTAGESELL";
using InsurerHost = pagetest::HostOf<kInsurerWindow>;

// Runs a contract page in a window over the insurer table. The page follows the record that
// insurers stands on, so a test moves to another insurer with a seek on this server and needs no
// call to the page. The helpers shown and expected give two sets of contract numbers, one read
// from the list and one worked out from the test data, which the tests compare.
class InsurerPageTest : public ContractWindowTest {
protected:
    void SetUp() override {
        ContractWindowTest::SetUp();
        // The last argument is the number of contracts: the first test finds the 200 again in the
        // text of the question and as the row count of the all-rows mode.
        build(10, 0, 200);
        ASSERT_TRUE(insurers.open(folder_ + "Gesell.dbf"));
        ASSERT_TRUE(insurers.setIndex(folder_ + "Gesell.ntx"));
        // The first insurer after the placeholder row.
        ASSERT_TRUE(insurers.seek(rt::Value(std::string("Allbruck"))));
        // The host keeps a pointer to insurers, so the server has to be open and on its record
        // before the window is made.
        host = std::make_unique<InsurerHost>(&insurers);
        host->show();
    }
    // Takes things down in the reverse order of SetUp. The window goes first because it points to
    // insurers, then the pending events are run while the table is still open, and the base class
    // comes last.
    void TearDown() override {
        host->destroy();
        host.reset();
        QApplication::processEvents();
        insurers.close();
        ContractWindowTest::TearDown();
    }
    // Collects the numbers as a set, so the row order does not matter and several rows of one
    // contract count once, as on the claims page, where a contract with three claims has three
    // rows.
    std::set<int> shown(TABVERTRAEGE& p) const {
        std::set<int> n;
        for (int r = 0; r < p.listView().rowCount(); ++r) n.insert(p.shownRow(r).contractNumber);
        return n;
    }
    // Goes through the generated contracts, not the tables, so the expectation does not depend on
    // the code under test.
    template <class Pred>
    std::set<int> expected(Pred pred) const {
        std::set<int> n;
        for (int i = 0; i < spec_.contracts; ++i) {
            const testdata::Contract c = testdata::contractAt(i, spec_);
            if (pred(c)) n.insert(c.number);
        }
        return n;
    }

    // Declared before host and so destroyed after it, which keeps the pointer in the host valid
    // even without TearDown.
    dbf::DbServer insurers;
    std::unique_ptr<InsurerHost> host;
};

TEST_F(InsurerPageTest, ListsTheInsurersContractsAndAllOfThemAfterTheQuestion) {
    TABVERTRAEGE* p = host->open<TABVERTRAEGE>("TABVERTRAEGE", " Verträge ");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind(), contracts::PageKind::Insurer);
    EXPECT_EQ(p->control("TXTNAME")->text(), "Allbruck");
    EXPECT_TRUE(p->control("DIVIR")->isVisible());
    EXPECT_FALSE(p->control("PSHNEU")->isEnabled());
    // rfind with start position 0 can match at the beginning alone, so this checks that the
    // caption starts with the word, whatever follows it.
    EXPECT_EQ(p->control("GRP1")->text().rfind("Übersichten:", 0), 0u);
    EXPECT_EQ(shown(*p), expected([](const auto& c) { return c.insurer == "Allbruck"; }));

    auto* all = p->control<gui::RadioButton>("RDBALLE");
    {
        // The script has to exist before the click, because the box opens and is answered inside
        // click(). The expected text is a part of the message: this block and the next look for
        // different sentences of the same question.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, "Anzahl gespeicherter Verträge:        200");
        all->click();
        EXPECT_EQ(script.shown()[0].title, "Anzeigen Verträge");
    }
    // After "Nein" the page has to take the mode back and also uncheck the button, which the click
    // itself had checked.
    EXPECT_FALSE(p->allRows());
    EXPECT_FALSE(all->isChecked());
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Yes, "Möchten Sie alle gespeicherten Verträge anzeigen?");
        all->click();
    }
    EXPECT_TRUE(p->allRows());
    EXPECT_EQ(p->listView().rowCount(), 200);
    // With the rows of all insurers in the list, the name of the one in front no longer applies
    // and its field is disabled.
    EXPECT_FALSE(p->control("TXTNAME")->isEnabled());

    // Deleting from an insurer page names the customer of the row.
    const testdata::Contract c = testdata::contractAt(4, spec_);
    // The row is looked up by contract number, so the test does not rely on the sort order of the
    // list. Index 4 is contract 5, as the numbers start at 1; a result of -1 would mean that the
    // contract is not listed.
    p->listView().chooseRow([&] {
        for (int r = 0; r < p->listView().rowCount(); ++r)
            if (p->shownRow(r).contractNumber == c.number) return r;
        return -1;
    }());
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::No, "von Herr/Frau: " + c.nname + " bei der " + c.insurer);
    p->control<gui::PushButton>("PSHLOESCHEN")->click();
    // The customer number is in the global although the answer was "Nein".
    EXPECT_EQ(GETSETGLOBAL("GESELLADRESSNR").asString(), c.adressnr);
}

TEST_F(InsurerPageTest, ClaimsPageStartsWithAllClaimsAndDeletesOneClaim) {
    TABVERTRAEGE* p = host->open<TABVERTRAEGE>("TABVERTRAEGES", " Schäden ");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind(), contracts::PageKind::Claims);
    EXPECT_TRUE(p->allRows());
    EXPECT_FALSE(p->control("PSHBEARBEITEN")->isEnabled());
    int claims = 0;
    // The page has one row per claim, not per contract: contracts with 0, 2 and 3 claims give five
    // rows.
    for (int i = 0; i < spec_.contracts; ++i) claims += testdata::contractAt(i, spec_).claims;
    ASSERT_EQ(p->listView().rowCount(), claims);
    for (int r = 0; r < p->listView().rowCount(); ++r)
        EXPECT_TRUE(p->listView().rowImage(r) == 1 || p->listView().rowImage(r) == 2);

    // Only the claims of the insurer in front once the mode is off.
    std::string insurer;
    // The loop ends at the first contract that has a claim and a named insurer, so the test data
    // must contain one.
    for (int i = 0; insurer.empty(); ++i) {
        const testdata::Contract c = testdata::contractAt(i, spec_);
        if (c.claims > 0) insurer = c.insurer;
    }
    // Moving the server is enough: the name field shows the new insurer without a call to the
    // page.
    ASSERT_TRUE(insurers.seek(rt::Value(insurer)));
    EXPECT_EQ(p->control("TXTNAME")->text(), insurer);
    // The mode is on, so this click turns it off. No script is set up, as no question is expected
    // in this direction.
    p->control<gui::RadioButton>("RDBALLE")->click();
    EXPECT_FALSE(p->allRows());
    // Contracts of the insurer without claims have no row here, hence the second condition.
    EXPECT_EQ(shown(*p),
              expected([&](const auto& c) { return c.insurer == insurer && c.claims > 0; }));
    ASSERT_GT(p->listView().rowCount(), 0);

    p->listView().chooseRow(0);
    const int number = p->shownRow(0).contractNumber;
    // contractAt counts from 0 and the contract numbers from 1, so contract 7 is found at index 6.
    const testdata::Contract c = testdata::contractAt(number - 1, spec_);
    const int before = p->listView().rowCount();
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Yes, "Möchten Sie den Schaden: " + c.line);
        p->control<gui::PushButton>("PSHLOESCHEN")->click();
    }
    EXPECT_EQ(p->listView().rowCount(), before - 1);
    // One claim goes, not all those of the contract: with three claims before, two rows must
    // remain in the table.
    EXPECT_EQ(rowsWith("Schaden.dbf", number), c.claims - 1);
    EXPECT_EQ(rowsWith("Vertrag.dbf", number), 1) << "the contract stays";
}

// Checks that the double click moves the contract server to the row before the dialog opens, and
// that the mark and the selection are still on that contract after the dialog has closed.
TEST_F(ContractWindowTest, DoubleClickOpensTheContractDialogOnTheRow) {
    openWindow();
    TABVERTRAEGE& p = page();
    const int row = 5;
    const int number = p.shownRow(row).contractNumber;
    int seen = 0;
    {
        gui::test::ModalScript script;
        script.expectDialog("DLGTABVERTRAEGE", [&](gui::DialogWindow& d) {
            // Read inside the callback, while the dialog is open, so it shows the record the
            // dialog would work on and not one reached later.
            seen = static_cast<int>(p.contractServer().fieldGet("V_NR").asNumber());
            // The dialog is modal: doubleClickRow returns once it has been ended.
            d.endDialog(0);
        });
        p.listView().doubleClickRow(row);
    }
    EXPECT_EQ(seen, number);
    EXPECT_EQ(p.markedContract(), number);
    // The marked line is filled with blanks to 21 characters, so a line of 9 gets 12. The line
    // must not be longer than 21, or the count would be negative.
    EXPECT_EQ(p.markedLine(),
              testdata::contractAt(number - 1, spec_).line +
                  std::string(21 - rt::length(testdata::contractAt(number - 1, spec_).line), ' '));
    // Stops the test when nothing is selected, since the next line uses the value as a row index.
    ASSERT_GE(p.listView().selectedRow(), 0);
    EXPECT_EQ(p.shownRow(p.listView().selectedRow()).contractNumber, number);

    // The claims dialog is registered with the contract classes: the claims button is live.
    EXPECT_TRUE(p.control("PSHSCHADEN")->isEnabled());
}

TEST_F(ContractWindowTest, ClaimsDialogByNameAndTheCountsItLeavesInTheContract) {
    // A stand-in for the claims dialog of the claims work: it receives the contract's values
    // and stores the counts in the page, as the real one does when closed by its button.
    std::vector<rt::Value> received;
    shell::registerDialog("DLGTABSCHADEN", [&](gui::Window* owner, const shell::Arguments& a) {
        received = a;
        // The page passes itself as the owner of the dialog, and the cast relies on that.
        auto* page = dynamic_cast<TABVERTRAEGE*>(owner);
        // The two counts differ so that a mix-up of the fields would show: 2 must arrive in
        // SCHADEN and 5 in GESSCHADEN.
        page->DWSCHADZAHLENOFFEN(2);
        page->DWSCHADZAHLENGESAMT(5);
        return 1;
    });
    openWindow();
    TABVERTRAEGE& p = page();
    EXPECT_TRUE(p.control("PSHSCHADEN")->isEnabled());
    p.listView().chooseRow(2);
    const testdata::Contract c = testdata::contractAt(p.shownRow(2).contractNumber - 1, spec_);
    p.control<gui::PushButton>("PSHSCHADEN")->click();
    shell::registerDialog("DLGTABSCHADEN", {});
    // Has to be an ASSERT, because the lines below read elements up to index 8.
    ASSERT_EQ(received.size(), 9u);
    EXPECT_EQ(received[8].asNumber(), 0) << "the contract's first claim shown";
    EXPECT_EQ(received[0].asString(), c.adressnr);
    EXPECT_EQ(received[3].asString(), rt::padR(c.line, 21));
    EXPECT_EQ(received[4].asNumber(), c.number);
    EXPECT_EQ(received[5].asString(), rt::padR(c.insurer, 15));
    // The currency in the test data follows from the number: contract 20 is in DEM, contract 21 in
    // EUR.
    EXPECT_EQ(received[7].asSymbol(), rt::Symbol(c.number % 10 == 0 ? "DEM" : "EUR"));

    // A second server reads the table itself, so the counts are seen as stored and not as the page
    // holds them.
    dbf::DbServer contracts;
    ASSERT_TRUE(contracts.open(folder_ + "Vertrag.dbf"));
    for (contracts.goTop(); !contracts.eof(); contracts.skip())
        if (static_cast<int>(contracts.fieldGet("V_NR").asNumber()) == c.number) break;
    EXPECT_EQ(contracts.fieldGet("SCHADEN").asNumber(), 2);
    EXPECT_EQ(contracts.fieldGet("GESSCHADEN").asNumber(), 5);
}

// Leaves the dialog without changing anything. The rebuild must then give the same columns, where
// adding them without clearing the old ones would double the count, and must keep the customer's
// rows.
TEST_F(ContractWindowTest, ColumnChoiceRebuildsTheColumnsFromTheSet) {
    openWindow();
    TABVERTRAEGE& p = page();
    const int columns = p.listView().columnCount();
    {
        gui::test::ModalScript script;
        script.expectDialog("Spaltenwahl", [](gui::DialogWindow& d) { d.endDialog(0); });
        p.control<gui::PushButton>("PSHSPALTENWAHL")->click();
    }
    EXPECT_EQ(p.listView().columnCount(), columns);
    EXPECT_EQ(p.listView().rowCount(), static_cast<int>(testdata::contractsOf(0, spec_).size()));
}

}  // namespace
