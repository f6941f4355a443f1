// The contract selection dialogs driven as the user drives them: from the customer window's
// menu command 26999 through a run to the window reopened over the new AdrTemp.dbf; the run's
// ways out (cancelled, not opened, selection table in use); the builder saving only a tested
// condition; and deleting exactly the chosen stored selection.

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <set>
#include <string>

#include "framework/mendata.h"
#include "main/customers/dtaadress.h"
#include "main/search/dlgselektion.h"
#include "main/search/dlgselektioneigene.h"
#include "main/search/selectionbuilder.h"
#include "main/search/storedfilters.h"
#include "main/shell/globalstore.h"
#include "main/shell/sharedlists.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/listbox.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/shellwindow.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/contractdata.h"

namespace {

using search::StoredKind;

// The main window's part in the road: it opens the customer window over the selection table.
class MainWindow : public gui::ShellWindow {
    // Works together with TARVIK_COMMAND_TABLE below the class, which ties the command's name to
    // the method; a command of this window needs an entry there under the name it is called by.
    TARVIK_COMMANDS
public:
    // ADRTEMP is set before the window is built, because the window takes its selection mode from
    // it. The global stays true afterwards. The pointer holds one window, the one TearDown
    // deletes, so a test should reach this once.
    void DATEIADRESSENSELEKTION() {
        ++calls;
        GETSETGLOBAL("ADRTEMP", true);
        reopened = new DTAADRESS(this, rt::Value(1));
        reopened->show();
    }
    int calls = 0;
    // Null until the command has arrived, which is how the tests tell a reopened window from none.
    // The fixture's TearDown destroys and deletes it.
    DTAADRESS* reopened = nullptr;
};
TARVIK_COMMAND_TABLE(MainWindow, gui::ShellWindow,
                     {"DATEIADRESSENSELEKTION", &MainWindow::DATEIADRESSENSELEKTION})

constexpr int kSelectiondialogCustomers = 30;
// The spec is shared by the table written in SetUp and by ownersOf, so the expected owners are
// worked out from the same 90 contracts. The number of customers has to match the one given to
// build().
const testdata::ContractDataSpec kContracts{
    .contracts = 90, .customers = kSelectiondialogCustomers, .dependents = false};

// Fixture with a customer table, 90 contracts, the global pick lists and one stored selection,
// "Hausrat". Tests add further selections through store() and compare AdrTemp.dbf with owners
// computed from the contract data.
class SelectionDialog : public custtest::CustomerTest {
protected:
    // The base class goes first and the tables follow in its folder_. The pick lists are put into
    // the globals before a test builds a dialog, and store() comes last because it writes to the
    // filter table made by the steps before it.
    void SetUp() override {
        custtest::CustomerTest::SetUp();
        build(kSelectiondialogCustomers);
        testdata::buildContractData(folder_, kContracts);
        search::registerSelectionClasses();
        GETSETGLOBAL("VERSSPARTE", shell::versSparteList());
        GETSETGLOBAL("VERTRAG", shell::vertragList());
        // The blank third entry is on purpose: the builder test chooses it to show that an empty
        // broker adds no clause.
        GETSETGLOBAL("VERMITTLER",
                     rt::Value::array({rt::Value("V100"), rt::Value("V101"), rt::Value(" ")}));
        hausrat_ =
            store("Hausrat", search::standardClause(search::StandardField::Line, "Hausrat").text);
    }
    // The window is destroyed and deleted before the base class tears down what lies under it.
    // This also runs after a test that has destroyed the window itself, since the pointer is still
    // set then.
    void TearDown() override {
        if (main_.reopened != nullptr) {
            main_.reopened->destroy();
            delete main_.reopened;
            main_.reopened = nullptr;
        }
        custtest::CustomerTest::TearDown();
    }

    // Opens the filter table through a server of its own, as another part of the program would.
    // The returned record number identifies the entry even where names repeat; 0 would mean that
    // nothing was stored. The check is EXPECT_TRUE because the ASSERT macros cannot be used in a
    // function that returns a value.
    std::uint32_t store(const std::string& name, const std::string& condition) {
        dbf::DbServer filters;
        EXPECT_TRUE(filters.open(file(search::kFilterTable)));
        return search::appendStoredEntry(filters, StoredKind::Selection, name, condition).recno;
    }
    // Read from the table afresh at each call, so it shows what a dialog has really written and
    // not what the dialog still lists.
    std::vector<search::StoredEntry> stored() {
        dbf::DbServer filters;
        EXPECT_TRUE(filters.open(file(search::kFilterTable)));
        return search::readStoredEntries(filters, StoredKind::Selection);
    }
    // The customers who own a contract of the line, or in the state.
    static std::set<std::string> ownersOf(const std::string& lineOrState) {
        // One argument is compared with both fields, which works as long as no line and state
        // share a name: "Hausrat" is meant as a line, "Storno" as a state. The set folds several
        // contracts of a customer into one number, just as the run is expected to.
        std::set<std::string> numbers;
        for (int i = 0; i < kContracts.contracts; ++i) {
            const testdata::Contract c = testdata::contractAt(i, kContracts);
            if (c.line == lineOrState || c.state == lineOrState) numbers.insert(c.adressnr);
        }
        return numbers;
    }
    // A table that does not exist or cannot be opened gives the empty set, so a comparison of two
    // empty sets proves little. With a name, SELEKBEZ of each record is checked on the way; null
    // skips that. Values are trimmed because character fields of a DBF are padded with blanks.
    std::set<std::string> selected(const char* name = nullptr) const {
        std::set<std::string> numbers;
        dbf::DbServer table;
        if (!std::filesystem::exists(file("AdrTemp.dbf")) || !table.open(file("AdrTemp.dbf")))
            return numbers;
        for (table.goTop(); !table.eof(); table.skip(1)) {
            if (name != nullptr) {
                EXPECT_EQ(rt::trim(table.fieldGet("SELEKBEZ").asString()), name);
            }
            numbers.insert(rt::trim(table.fieldGet("ADRESSNR").asString()));
        }
        return numbers;
    }
    // main_ is the owner, so the command that follows an accepted run arrives at its
    // DATEIADRESSENSELEKTION and can be counted there.
    void openCustomerWindow() {
        window_ = new DTAADRESS(&main_, rt::Value(1));
        window_->show();
    }
    // For the selection dialog only: in the builder dialog a button of the same name saves the
    // condition.
    static void run(gui::DialogWindow& d) { d.control<gui::PushButton>("PSHSELEKTION")->click(); }

    MainWindow main_;
    // Record number of the selection stored by SetUp; the deletion test expects it among the
    // survivors.
    std::uint32_t hausrat_ = 0;
};

// The script is filled before the menu command is chosen, because the command does not return
// until the dialog and its message boxes have been answered. Everything after choose() therefore
// looks at the finished run.
TEST_F(SelectionDialog, MenuCommandRunsTheSelectionAndReopensTheWindowOverIt) {
    openCustomerWindow();
    gui::test::ModalScript script;
    script
        .expectDialog("DLGSELEKTION",
                      [](gui::DialogWindow& d) {
                          EXPECT_EQ(d.caption(), "Selektion auf die Vertragsdaten");
                          // No list entry is clicked first: the dialog opens with the single
                          // stored selection already chosen and its condition displayed.
                          EXPECT_EQ(d.control("LSTSELEKTION")->text(), "Hausrat");
                          EXPECT_EQ(d.control("MLESELEKTION")->text(),
                                    "ALLTRIM(VERSSPARTE) == \"Hausrat\"");
                          run(d);
                      })
        .expectBox(gui::BoxAnswer::Ok, "einige Minuten in Anspruch")
        .expectBox(gui::BoxAnswer::Ok, "Adressen selektiert!")
        .expectBox(gui::BoxAnswer::Yes, "Möchten Sie jetzt diese selektierten Adressen");
    ASSERT_TRUE(window_->menu()->choose(fw::mendata::DATEISELEKTION));
    // Answering Yes closes the old customer window; the main window then opens a new one over the
    // selection.
    EXPECT_TRUE(window_->isDestroyed());
    ASSERT_EQ(main_.calls, 1);
    ASSERT_NE(main_.reopened, nullptr);
    EXPECT_TRUE(main_.reopened->selectionMode());
    EXPECT_NE(main_.reopened->DB()->path().find("AdrTemp.dbf"), std::string::npos);
    const std::set<std::string> owners = ownersOf("Hausrat");
    // One record for each owner, however many contracts of the line that customer has.
    EXPECT_EQ(main_.reopened->DB()->lastRec(), owners.size());
    const std::string count =
        "Es wurden " + std::to_string(owners.size()) + " Adressen selektiert!";
    // shown() counts the dialog too: 0 is the dialog, 1 the notice about the minutes, 2 the number
    // of addresses and 3 the question whether to open them.
    EXPECT_EQ(script.shown()[2].text, count);
    main_.reopened->destroy();
    // The name passed in makes selected() check SELEKBEZ as well, so the table has to carry the
    // name of the stored selection that produced it.
    EXPECT_EQ(selected("Hausrat"), owners);
}

// The cases share one customer window and one folder, so each starts from what the one before
// left. The cancelled run changes nothing, the second one writes the "Storno" owners, and the
// third must keep exactly those while the table is held.
TEST_F(SelectionDialog, RunsThatEndWithoutReopening) {
    // An older selection in AdrTemp.dbf, and the command run with the first answer and the last.
    struct Case {
        const char* what;
        gui::BoxAnswer first;
        // Answer to the question whether to open the result. It is put to use in the second case
        // alone, as the other two runs end before that question.
        gui::BoxAnswer last;
        bool holdSelection;  // a customer window in selection mode elsewhere
    };
    const Case cases[] = {
        {"cancelled before it starts", gui::BoxAnswer::Cancel, gui::BoxAnswer::No, false},
        {"result not opened", gui::BoxAnswer::Ok, gui::BoxAnswer::No, false},
        {"selection table in use", gui::BoxAnswer::Ok, gui::BoxAnswer::No, true},
    };
    openCustomerWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round stores another "Storno" with the same condition, so by the third there are
        // three alike. That is why the chosen entry is compared by record number below and not by
        // name.
        const std::uint32_t other =
            store("Storno", search::standardClause(search::StandardField::State, "Storno").text);
        std::set<std::string> before = selected();
        // A customer window showing the selection (as on another station).
        std::unique_ptr<DTAADRESS> holder;
        // ADRTEMP is true just while the holder is built and shown. The window keeps its selection
        // mode after the global is false again, and the run started below finds the global as in
        // the other cases.
        if (c.holdSelection) {
            GETSETGLOBAL("ADRTEMP", true);
            holder = std::make_unique<DTAADRESS>(nullptr, rt::Value(1));
            holder->show();
            GETSETGLOBAL("ADRTEMP", false);
            ASSERT_TRUE(holder->selectionMode());
        }
        gui::test::ModalScript script;
        // Set inside the dialog's callback and read after choose() has returned; the callback
        // captures it by reference, so it has to outlive the script's run.
        bool stillOpen = false;
        script.expectDialog("DLGSELEKTION", [&](gui::DialogWindow& d) {
            // The cast to a reference throws if another kind of dialog was opened under this name,
            // so a wrong type cannot pass unnoticed.
            auto& dialog = dynamic_cast<search::DLGSELEKTION&>(d);
            const auto& entries = dialog.entries();
            // The list box value is the position in entries(), not a record number. The newest
            // record must be the chosen one, hence the comparison with the entry just stored.
            EXPECT_EQ(entries
                          .at(static_cast<std::size_t>(
                              d.control<gui::ListBox>("LSTSELEKTION")->value().asNumber()))
                          .recno,
                      other);
            run(d);
            stillOpen = !d.isEnded();
            // After a cancelled or refused run the dialog stays open for another try, and without
            // this click choose() would not come back. A finished run has ended the dialog
            // already, even when its result is not opened.
            if (stillOpen) d.control<gui::PushButton>("PSHOK")->click();
        });
        script.expectBox(c.first, "einige Minuten in Anspruch");
        if (c.first == gui::BoxAnswer::Ok && c.holdSelection) {
            // The table is found in use after the user has confirmed the start, so this box
            // follows the notice and takes the place of the count and the question.
            script.expectBox(gui::BoxAnswer::Ok, "wird gerade verwendet");
        } else if (c.first == gui::BoxAnswer::Ok) {
            script.expectBox(gui::BoxAnswer::Ok, "Adressen selektiert!")
                .expectBox(c.last, "Möchten Sie jetzt");
        }
        ASSERT_TRUE(window_->menu()->choose(fw::mendata::DATEISELEKTION));
        EXPECT_FALSE(window_->isDestroyed());
        EXPECT_EQ(main_.calls, 0);
        EXPECT_EQ(stillOpen, c.first == gui::BoxAnswer::Cancel || c.holdSelection);
        // Declining to open the result does not undo it: the new selection is in the table. In the
        // two other cases the previous content must still be there.
        if (c.first == gui::BoxAnswer::Ok && !c.holdSelection) {
            EXPECT_EQ(selected("Storno"), ownersOf("Storno"));
        } else {
            EXPECT_EQ(selected(), before);
        }
        // The window's table is in number order afterwards.
        EXPECT_EQ(window_->DB()->order(), 1);
        // Destroyed before the unique_ptr deletes it at the end of the round.
        if (holder) holder->destroy();
    }
}

TEST_F(SelectionDialog, BuilderSavesOnlyATestedCondition) {
    gui::test::ModalScript script;
    // Building and saving a condition runs no selection, so the test opens no customer window and
    // the dialog can do with a null table.
    search::DLGSELEKTION dialog(nullptr, window_ == nullptr ? nullptr : window_->DB());
    script.expectDialog("DLGSELEKTIONEIGENE", [](gui::DialogWindow& d) {
        auto& b = dynamic_cast<search::DLGSELEKTIONEIGENE&>(d);
        // Chooses by text, so the test does not depend on the order of the pick lists. A failed
        // ASSERT_GE leaves this lambda only; the callback goes on with the combo box unchanged.
        auto choose = [&](const char* combo, const std::string& item) {
            auto* box = d.control<gui::ComboBox>(combo);
            const int position = box->findItem(item);
            ASSERT_GE(position, 0) << combo << " " << item;
            box->chooseItem(position);
        };
        auto* save = d.control<gui::PushButton>("PSHSELEKTION");
        EXPECT_FALSE(save->isEnabled());
        choose("CMBVERTRAG", "Storno");
        // The blank broker adds no clause (it would take every contract).
        choose("CMBVERMITTLER", " ");
        EXPECT_EQ(b.condition(), "ALLTRIM(VERTRAG) == \"Storno\"");
        // A joiner first in a row, a field, a comparison and a typed value.
        choose("CMBUNDODER1", "Und");
        // Each choice appends one piece: the joiner gives " .and. ", "Beginn" gives BEGINN, the
        // comparison gives >=, and the typed 1.1.1990 becomes ctod("01.01.1990") with day and
        // month filled up to two digits.
        choose("CMBFELD1", "Beginn");
        choose("CMBVERGLEICH1", "größer oder gleich");
        d.control("SLEVERGLEICH1")->setText("1.1.1990");
        // The text reaches the condition through this handler, so the test calls it directly after
        // setText.
        b.EDITFOCUSCHANGE({d.control("SLEVERGLEICH1"), false});
        EXPECT_EQ(b.condition(),
                  "ALLTRIM(VERTRAG) == \"Storno\" .and. BEGINN >= ctod(\"01.01.1990\")");
        d.control<gui::PushButton>("PSHTEST")->click();
        EXPECT_TRUE(save->isEnabled());
        // Changed after the test: not saved before it is tested again.
        choose("CMBUNDODER2", "Oder");
        // A joiner alone is enough of a change to withdraw the permission to save, which belongs
        // to the exact text that was tested.
        EXPECT_FALSE(save->isEnabled());
        d.control("SLEBEZ")->setText("  Storno seit 1990  ");
        // Clears the name together with the condition: SLEBEZ was filled just above, yet the save
        // further down is answered with the request for a name.
        d.control<gui::PushButton>("PSHLEER")->click();
        EXPECT_EQ(b.condition(), "");
        choose("CMBVERTRAG", "Storno");
        d.control<gui::PushButton>("PSHTEST")->click();
        d.control<gui::PushButton>("PSHSELEKTION")->click();  // no name yet
        d.control("SLEBEZ")->setText("  Storno  ");
        // The failed save left the tested condition valid, so entering a name is enough and no
        // further test is needed. The blanks around the name are dropped, as the stored entry
        // shows.
        d.control<gui::PushButton>("PSHSELEKTION")->click();
        EXPECT_TRUE(d.isEnded());
    });
    // In order: the two tests of the condition, then the save without a name. The boxes are queued
    // before the builder is opened, since the call below returns only after the builder has ended.
    script.expectBox(gui::BoxAnswer::Ok, "Verträge mit dieser Selektionsvorgabe gefunden!")
        .expectBox(gui::BoxAnswer::Ok, "Verträge mit dieser Selektionsvorgabe gefunden!")
        .expectBox(gui::BoxAnswer::Ok, "Bitte geben Sie der neuen Selektion eine Bezeichnung!");
    dialog.PSHSELEKTIONEIGENE();
    const auto entries = stored();
    // The first entry is "Hausrat" from SetUp, the second the one just saved. The count is
    // asserted so that entries[1] exists.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "Storno");
    EXPECT_EQ(entries[1].expression, "ALLTRIM(VERTRAG) == \"Storno\"");
    // The new selection is the chosen entry of the list read again.
    EXPECT_EQ(dialog.control("LSTSELEKTION")->text(), "Storno");
    EXPECT_EQ(dialog.control("MLESELEKTION")->text(), "ALLTRIM(VERTRAG) == \"Storno\"");
}

// Here the builder is built directly and its handlers are called without a modal run, so the
// script has to answer message boxes alone. Each case gets a new builder and starts with an empty
// condition.
TEST_F(SelectionDialog, BuilderRefusesWhatCannotBeSaved) {
    struct Case {
        const char* what;
        const char* field;  // the row's field, "" for none
        const char* typed;
        // A part of the expected message, enough to tell the reasons for a refusal apart.
        const char* message;
    };
    // The first number case shows why typed text is checked: taken over as it stands, "100 .or.
    // .T." would make the condition true for every contract. A point or comma needs decimals after
    // it, 31.02. is no day of the calendar, and a text with both kinds of quote cannot be enclosed
    // in either.
    const Case cases[] = {
        {"no field chosen", "", "100", "zuerst ein Feld"},
        {"not a number", "Netto", "100 .or. .T.", "eine Zahl"},
        {"a point without decimals", "Netto", "4.", "eine Zahl"},
        {"a comma without decimals", "Netto", "4,", "eine Zahl"},
        {"not a date", "Ende", "31.02.2026", "gültiges Datum"},
        {"both kinds of quote", "VersNr", "a'b\"c", "Anführungszeichen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, c.message);
        search::DLGSELEKTIONEIGENE builder(nullptr);
        if (*c.field != 0) {
            auto* box = builder.control<gui::ComboBox>("CMBFELD2");
            box->chooseItem(box->findItem(c.field));
        }
        // Taken after the field was chosen, so the comparison shows that a refused value adds
        // nothing and also leaves the field's piece in place.
        const std::string before = builder.condition();
        builder.control("SLEVERGLEICH2")->setText(c.typed);
        builder.EDITFOCUSCHANGE({builder.control("SLEVERGLEICH2"), false});
        EXPECT_EQ(builder.condition(), before);
    }
    // A condition found on every contract is not offered for saving; one too long for its field
    // is refused by the test already.
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Dies entspricht aber aller vorhandenen Verträge!")
        .expectBox(gui::BoxAnswer::Ok, "zu lang");
    search::DLGSELEKTIONEIGENE builder(nullptr);
    auto* box = builder.control<gui::ComboBox>("CMBFELD1");
    box->chooseItem(box->findItem("Netto"));
    builder.control<gui::ComboBox>("CMBVERGLEICH1")->chooseItem(4);  // ">="
    // Chosen so that the comparison holds for every contract in the test data; such a condition
    // selects nothing in particular.
    builder.control("SLEVERGLEICH1")->setText("-1");
    builder.EDITFOCUSCHANGE({builder.control("SLEVERGLEICH1"), false});
    EXPECT_EQ(builder.condition(), "NETTO >= -1");
    builder.PSHTEST();
    EXPECT_FALSE(builder.control("PSHSELEKTION")->isEnabled());
    // Each choice appends a clause to the condition already there. ALLTRIM(VERTRAG) == "" has 22
    // characters before the value is counted, so ten such clauses already exceed 200.
    for (int i = 0; i < 12; ++i) builder.control<gui::ComboBox>("CMBVERTRAG")->chooseItem(i);
    // Secures the premise of the next test: the expression is longer than the 200 characters that
    // the selection field holds.
    ASSERT_GT(builder.condition().size(), 200u);
    builder.PSHTEST();
    EXPECT_FALSE(builder.control("PSHSELEKTION")->isEnabled());
}

// Three selections join the one from SetUp: two whose expressions begin alike and one that is
// protected. The survivors are compared by record number, so removing the wrong row shows even if
// the count is right.
TEST_F(SelectionDialog, DeletesExactlyTheChosenSelection) {
    // The shorter expression is a beginning of the longer one stored before it.
    const std::uint32_t longer = store("Storno Hausrat",
                                       "ALLTRIM(VERTRAG) == \"Storno\" .and. "
                                       "ALLTRIM(VERSSPARTE) == \"Hausrat\"");
    const std::uint32_t shorter = store("Storno", "ALLTRIM(VERTRAG) == \"Storno\"");
    const std::uint32_t kept = store("Geschützt", "ALLTRIM(VERTRAG) == \"Eigen\"");
    {
        // A server of its own in a block of its own, gone before the dialog is built. The record
        // is locked before the write, as a shared table requires.
        dbf::DbServer filters;
        ASSERT_TRUE(filters.open(file(search::kFilterTable)));
        ASSERT_TRUE(filters.goTo(kept) && filters.rlock(kept));
        filters.fieldPut("GESICHERT", rt::Value(true));
        ASSERT_TRUE(filters.commit());
    }
    gui::test::ModalScript script;
    search::DLGSELEKTION dialog(nullptr, nullptr);
    auto* list = dialog.control<gui::ListBox>("LSTSELEKTION");
    EXPECT_EQ(list->text(), "Geschützt");  // the newest record is chosen
    // The protected entry is refused only after the question was answered Yes, so the first
    // PSHLOESCHEN uses two boxes. The second call is answered No and the third Yes, one box each.
    script.expectBox(gui::BoxAnswer::Yes, "Die Selektion wirklich löschen?")
        .expectBox(gui::BoxAnswer::Ok, "Selektion: Geschützt darf nicht gelöscht werden !")
        .expectBox(gui::BoxAnswer::No, "Die Selektion wirklich löschen?")
        .expectBox(gui::BoxAnswer::Yes, "Die Selektion wirklich löschen?");
    dialog.PSHLOESCHEN();
    // The item has to be matched as a whole, since "Storno Hausrat" begins with the same word and
    // was stored earlier.
    list->setCurrentItem(list->findItem("Storno"));
    dialog.PSHLOESCHEN();  // answered No
    // Hausrat, the longer, the shorter and the protected selection: neither the refusal nor the No
    // has removed one.
    EXPECT_EQ(stored().size(), 4u);
    list->setCurrentItem(list->findItem("Storno"));
    dialog.PSHLOESCHEN();
    std::set<std::uint32_t> left;
    for (const search::StoredEntry& e : stored()) left.insert(e.recno);
    EXPECT_EQ(left, (std::set<std::uint32_t>{hausrat_, longer, kept}));
    // The dialog has read its list again after the deletion and does not go on offering the
    // removed entry.
    EXPECT_EQ(dialog.entries().size(), 3u);
    (void)shorter;
}

}  // namespace
