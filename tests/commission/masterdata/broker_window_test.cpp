// The broker agreements window over real tables: the merged rows in the grid, the scheme choice
// through the grid's combo box, the rights on the cells, numbers too large for their cell, and
// the rewrite on "&OK" against "&Abbrechen".

#include <QAbstractItemModel>
#include <QApplication>
#include <QStyle>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>

#include <filesystem>

#include <gtest/gtest.h>

#include "commission/masterdata/dtastammvermittler.h"
#include "commission/shell/loginrights.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/grid/browser.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/error.h"
#include "schemetest.h"
#include "tests/support/screenshot.h"

namespace {

using schemetest::show;

using schemetest::click;
using schemetest::doubleClick;
using schemetest::key;

// Sets up three brokers from two sources: B1 and B2 come from the main program's list, while B3
// exists only as a stored row in ProvSV.dbf. Three ways of counting meet in the tests. Grid calls
// such as cellText count rows and columns from 1, the Qt model behind the same grid counts from 0,
// and rowSet() counts from 1 but in its own order. The grid is sorted by broker, B1, B2, B3. The
// row set has the stored row first, B3, B1, B2, and new records are appended in that order too.
class BrokerWindow : public schemetest::SchemeTest {
protected:
    void SetUp() override {
        SchemeTest::SetUp();
        // Given out of order on purpose of the checks: the grid has to show B1 in row 1 although
        // B2 comes first here.
        setBrokers({"B2", "B1"});
        appendRows("ProvSV.dbf", {{{"Vermittler", rt::Value("B3")},
                                   {"Provision", rt::Value(true)},
                                   {"Schema", rt::Value("Schema 2")},
                                   {"StornoRes", rt::Value(5.0)},
                                   {"StornoMax", rt::Value(900.0)},
                                   {"StornoKto", rt::Value(12.5)}}});
        // A global that the window reads for its cell rights. As administrator the tests can edit
        // the scheme, the numbers and the reserve account; the rights test sets it anew for each
        // case.
        prov::ISTADMINISTRATOR = true;
    }

    // Edits a cell (row and column from 0) through the editor the grid's view makes for it.
    static void editCell(grid::Browser& grid, int row, int column,
                         const std::function<void(QWidget*)>& type) {
        QTableView* view = grid.view();
        QAbstractItemDelegate* delegate = view->itemDelegateForColumn(column);
        // A fatal assertion leaves just this helper, not the test that called it, so a test's
        // later checks still run after a failure here.
        ASSERT_NE(delegate, nullptr);
        const QModelIndex index = grid.model()->index(row, column);
        // The delegate is asked directly, so no key or click has to open the editor and the window
        // need not be shown. The view knows nothing of this editor, which is why the helper
        // deletes it itself at the end.
        QWidget* editor = delegate->createEditor(view->viewport(), QStyleOptionViewItem(), index);
        ASSERT_NE(editor, nullptr);
        // The same order as when a view edits a cell: load the stored value, let the user change
        // it, then hand it to the model.
        delegate->setEditorData(editor, index);
        type(editor);
        // Until this call the model still has the old value. A test that expects a message about
        // the value must set up its script before it calls the helper.
        delegate->setModelData(editor, grid.model(), index);
        delete editor;
    }

    // The row counts from 0, and column 3 here is column 4 of cellText. The choice is the position
    // in the combo box: 0 is the blank entry and 3 gives "Schema 3", so the ten entries include
    // the blank one.
    static void chooseScheme(grid::Browser& grid, int row, int choice) {
        editCell(grid, row, 3, [choice](QWidget* editor) {
            auto* combo = qobject_cast<QComboBox*>(editor);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->count(), 10);
            combo->setCurrentIndex(choice);
        });
    }

    // The text is in German notation, with a comma for the decimals and dots between thousands:
    // "12.345,67" arrives in the table as 12345.67. setText replaces the whole old text and is not
    // held back by a validator, so a number that is too large also gets as far as the delegate.
    static void typeNumber(grid::Browser& grid, int row, int column, const char* text) {
        editCell(grid, row, column, [text](QWidget* editor) {
            auto* line = qobject_cast<QLineEdit*>(editor);
            ASSERT_NE(line, nullptr);
            line->setText(text);
        });
    }

    // Asks the first row alone, so it answers for a column as long as the rights do not differ
    // from row to row. The column counts from 0.
    static bool editable(grid::Browser& grid, int column) {
        return (grid.model()->flags(grid.model()->index(0, column)) & Qt::ItemIsEditable) != 0;
    }
};

TEST_F(BrokerWindow, ListsEveryBrokerAndHoldsTheTableUntilCancelled) {
    {
        // The inner block matters: the window has to be gone before the table is opened
        // exclusively again at the end.
        prov::DTASTAMMVERMITTLER window(nullptr, program());
        grid::Browser* grid = window.BBVERMITTLER();
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->cellText(1, 2), "B1");
        EXPECT_EQ(grid->cellText(3, 2), "B3");
        // The comparison asks for a check state that is present and false; an empty optional would
        // not be equal to it.
        EXPECT_EQ(grid->cellCheck(1, 1), std::optional<bool>(false));
        EXPECT_EQ(grid->cellCheck(3, 1), std::optional<bool>(true));
        EXPECT_EQ(grid->cellText(3, 4), "Schema 2");
        EXPECT_EQ(grid->GetOpenColumn(3)->Caption(), "Name:");
        EXPECT_EQ(grid->GetOpenColumn(5)->Caption(), "Storno-\r\nreserve %");
        EXPECT_EQ(window.SHOWICON(), "ICOCHK_OFF");

        // Another workstation cannot have the table to itself meanwhile.
        dbf::DbServer other;
        // The second argument of open is the shared mode, so false asks for the file alone. The
        // window has it open, and that is enough to refuse this.
        EXPECT_FALSE(other.open(data() + "ProvSV.dbf", false));

        // Gives B1 an unsaved scheme, so that cancelling has something to throw away. Had it been
        // written, a row for B1 would stand in the table below.
        chooseScheme(*grid, 0, 4);
        window.show();
        EXPECT_TRUE(testsupport::screenshot(window, "commission_broker_agreements"));
        window.PSHABBRECHEN();
    }
    EXPECT_EQ(tableText("ProvSV.dbf", {"Vermittler", "Schema"}),
              (std::vector<std::vector<std::string>>{{"B3", "Schema 2"}}));
    dbf::DbServer other;
    // The same exclusive open that failed above succeeds now, which proves that the window let go
    // of the table.
    EXPECT_TRUE(other.open(data() + "ProvSV.dbf", false));
}

// Every column is in sight at the window's own size, the reserve account's two-line caption
// too ("Storno-reserve Kon" ran into the grid's edge).
TEST_F(BrokerWindow, EveryColumnIsInSight) {
    prov::DTASTAMMVERMITTLER window(nullptr, program());
    window.show();
    // The header has its final section positions only after the window is shown and the pending
    // layout events have run.
    processEvents();
    grid::Browser* grid = window.BBVERMITTLER();
    ASSERT_NE(grid, nullptr);
    const QTableView* view = grid->view();
    const QHeaderView* header = view->horizontalHeader();
    // The last column is looked up by its place on the screen, since a header may show its columns
    // in another order than the model's.
    const int last = header->logicalIndex(header->count() - 1);
    // The caption keeps "\r\n" as its line break, while the header hands Qt a plain "\n".
    EXPECT_EQ(header->model()->headerData(last, Qt::Horizontal).toString(),
              "Storno-\nreserve Konto");
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last),
              view->viewport()->width());
    window.PSHABBRECHEN();
}

TEST_F(BrokerWindow, ChoosingASchemeSwitchesTheStatusAndOkWritesEveryRow) {
    prov::DTASTAMMVERMITTLER window(nullptr, program());
    grid::Browser& grid = *window.BBVERMITTLER();
    // One choice changes two cells: a scheme also ticks the status of its row, and the blank entry
    // further down clears it again for B3.
    chooseScheme(grid, 0, 3);
    EXPECT_EQ(grid.cellCheck(1, 1), std::optional<bool>(true));
    EXPECT_EQ(grid.cellText(1, 4), "Schema 3");
    EXPECT_EQ(window.SHOWICON(), "ICOCHK_ON");
    chooseScheme(grid, 2, 0);  // the blank entry
    EXPECT_EQ(grid.cellCheck(3, 1), std::optional<bool>(false));
    EXPECT_EQ(grid.cellText(3, 4), "");
    // Model row 1 is B2, and columns 4, 5 and 6 are its reserve, cap and account. The account may
    // be negative.
    typeNumber(grid, 1, 4, "12,5");
    typeNumber(grid, 1, 6, "-250");
    // A cap of 10.000,00 and more fits the table's StornoMax N8.2.
    typeNumber(grid, 1, 5, "12.345,67");

    // The rows below show the stamps too: a changed record gets just the name of the last change,
    // a new one gets both names. B3 keeps its 5.00 and 12.50 although its scheme was cleared.
    window.PSHOK();
    // B3, stored before, is changed in its record; B1 and B2 are appended as new.
    EXPECT_EQ(tableText("ProvSV.dbf", {"Vermittler", "Provision", "Schema", "StornoRes",
                                       "StornoKto", "UNameNeu", "UNameAend"}),
              (std::vector<std::vector<std::string>>{
                  {"B3", "F", "", "5.00", "12.50", "", "PRUEFER"},
                  {"B1", "T", "Schema 3", "0.00", "0.00", "PRUEFER", "PRUEFER"},
                  {"B2", "F", "", "12.50", "-250.00", "PRUEFER", "PRUEFER"}}));
    // Index 2 is the third record, B2. The value just fits: five digits, the point and two
    // decimals make the eight characters of the field.
    EXPECT_EQ(tableText("ProvSV.dbf", {"StornoMax"})[2][0], "12345.67");
}

TEST_F(BrokerWindow, ANumberTooLargeForItsCellIsRefusedWithAMessage) {
    prov::DTASTAMMVERMITTLER window(nullptr, program());
    grid::Browser& grid = *window.BBVERMITTLER();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Die Zahl ist zu groß für das Feld „Stornoreserve %“.");
    // Grid row 3 is broker B3, the stored agreement read first.
    typeNumber(grid, 2, 4, "100");
    // Row 1 of the row set is B3, and its column 4 is the reserve. The refused 100 left the stored
    // 5.00 in place, while 99,99 below is accepted.
    EXPECT_EQ(show(window.rowSet()->valueAt(1, 4)), "5.00");
    typeNumber(grid, 2, 4, "99,99");
    EXPECT_EQ(show(window.rowSet()->valueAt(1, 4)), "99.99");
}

TEST_F(BrokerWindow, ATableHeldElsewhereIsReportedInWordsAndNotOverwrittenByOk) {
    dbf::DbServer holder;
    ASSERT_TRUE(holder.open(data() + "ProvSV.dbf", false));
    int reported = 0;
    // Counts the errors that reach the runtime's handler. The window must deal with the held table
    // itself, so the count has to stay 0.
    const rt::ErrorHandler previous = rt::setErrorHandler([&](rt::ErrorObject&) {
        ++reported;
        return rt::ErrorAnswer{rt::ErrorAnswer::Default, {}};
    });
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "ProvSV.dbf kann zur Zeit nicht geöffnet werden");
        prov::DTASTAMMVERMITTLER window(nullptr, program());
        // No agreements server means the table could not be opened. "&OK" on such a window must
        // leave the file as it is.
        EXPECT_EQ(window.agreements(), nullptr);
        window.PSHOK();
    }
    // The handler refers to a local counter, so it has to be replaced before this test returns.
    rt::setErrorHandler(previous);
    // Not the runtime's error dialog.
    EXPECT_EQ(reported, 0);
    holder.close();
    EXPECT_EQ(tableText("ProvSV.dbf", {"Vermittler", "Schema"}),
              (std::vector<std::vector<std::string>>{{"B3", "Schema 2"}}));
}

// Another workstation holds ProvSV.dbf locked while "&OK" appends the new brokers: the window
// says which were not saved and stays with every value, and "&OK" saves them once it is free.
TEST_F(BrokerWindow, ATableLockedElsewhereIsSaidAndOkSavesOnceItIsFree) {
    // A lock that stays taken is waited for; 20 milliseconds keep the refused save short.
    dbf::dbSettings().lockWaitMilliseconds = 20;
    prov::DTASTAMMVERMITTLER window(nullptr, program());
    grid::Browser& grid = *window.BBVERMITTLER();
    chooseScheme(grid, 0, 3);  // B1
    dbf::DbServer other;
    // Opened shared, because the window has the table open as well. The file lock taken next is
    // what stops the appends.
    ASSERT_TRUE(other.open(data() + "ProvSV.dbf", true));
    ASSERT_TRUE(other.flock());
    {
        gui::test::ModalScript script;
        // Both new brokers are named, B2 too although nothing was typed for it, since each listed
        // broker gets a row. B3 needs no change and is not named.
        script.expectBox(gui::BoxAnswer::Ok, "konnten daher nicht gespeichert werden:\r\nB1, B2");
        window.PSHOK();
    }
    EXPECT_EQ(grid.cellText(1, 4), "Schema 3");
    EXPECT_EQ(tableText("ProvSV.dbf", {"Vermittler"}).size(), 1u);
    other.close();
    window.PSHOK();
    // Each broker is there once, so the refused attempt left no half-written rows that the second
    // one would have doubled.
    EXPECT_EQ(tableText("ProvSV.dbf", {"Vermittler", "Schema"}),
              (std::vector<std::vector<std::string>>{
                  {"B3", "Schema 2"}, {"B1", "Schema 3"}, {"B2", ""}}));
}

TEST_F(BrokerWindow, WithoutTheMainProgramsBrokersTheStoredOnesAreShownWithAWord) {
    std::filesystem::remove(program() + "Vermitt.dbf");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Vermitt.dbf des Hauptprogramms wurde nicht gefunden");
    prov::DTASTAMMVERMITTLER window(nullptr, program());
    // B1 and B2 came from the removed list; the row left is the agreement stored in ProvSV.dbf.
    ASSERT_EQ(window.BBVERMITTLER()->rowCount(), 1);
    EXPECT_EQ(window.BBVERMITTLER()->cellText(1, 2), "B3");
    window.PSHABBRECHEN();
}

TEST_F(BrokerWindow, TheStatusIsTickedByClickSpaceAndDoubleClick) {
    prov::DTASTAMMVERMITTLER window(nullptr, program());
    // Cell rectangles and clicks need a window that is laid out on the screen.
    window.show();
    grid::Browser& grid = *window.BBVERMITTLER();
    QTableView* view = grid.view();
    const QModelIndex first = grid.model()->index(0, 0);
    view->setCurrentIndex(first);
    // A click on the check box.
    QStyleOptionViewItem option;
    option.rect = view->visualRect(first);
    // The style places a check box only for a cell that says it has one, so the rectangle below
    // depends on this flag.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    click(view->viewport(), box.center());
    EXPECT_EQ(grid.cellCheck(1, 1), std::optional<bool>(true));
    // The space bar.
    key(view, Qt::Key_Space, " ");
    EXPECT_EQ(grid.cellCheck(1, 1), std::optional<bool>(false));
    // A double click anywhere in the cell.
    doubleClick(view->viewport(), view->visualRect(first).topLeft() + QPoint(2, 2));
    // The status starts off for B1, so the three ways of ticking take it on, off and on again.
    EXPECT_EQ(grid.cellCheck(1, 1), std::optional<bool>(true));
    window.PSHOK();
    EXPECT_EQ(tableText("ProvSV.dbf", {"Vermittler", "Provision"}),
              (std::vector<std::vector<std::string>>{{"B3", "T"}, {"B1", "T"}, {"B2", "F"}}));
}

TEST_F(BrokerWindow, TabInANumberCellKeepsTheTypedValueAndGoesOnInTheSameRow) {
    prov::DTASTAMMVERMITTLER window(nullptr, program());
    window.show();
    // QApplication::focusWidget() answers for the active window, so without this the typed keys
    // could not follow the focus.
    QApplication::setActiveWindow(window.frameWidget()->window());
    grid::Browser& grid = *window.BBVERMITTLER();
    QTableView* view = grid.view();
    view->setFocus();
    // The user types where the keyboard is: into the cell's editor once typing opened it.
    const auto press = [view](int code, const QString& text = {}) {
        // Asked anew for each key, since the first character opens the editor and moves the focus
        // there: of "3,5" the 3 goes to the view and the rest to the editor.
        QWidget* focus = QApplication::focusWidget();
        key(focus != nullptr ? focus : view, code, text);
    };
    const auto type = [&press](const QString& text) {
        // Digits and the comma have the same number as character and as Qt key, so the character
        // serves as the key code.
        for (const QChar c : text) press(c.unicode(), QString(c));
    };
    // B2's reserve (the second grid row, so that a jump to the first row shows), then on with
    // Tab to its cap and its account, which Return ends.
    view->setCurrentIndex(grid.model()->index(1, 4));
    type("3,5");
    press(Qt::Key_Tab);
    // Lets the closing of one editor and the move to the next cell finish before the next key
    // looks for the focus.
    processEvents();
    type("12,5");
    press(Qt::Key_Tab);
    processEvents();
    type("7");
    press(Qt::Key_Return);
    processEvents();
    EXPECT_EQ(grid.CurrentRow(), 2);
    // Row 3 of the row set is B2, which the grid shows in row 2.
    EXPECT_EQ(show(window.rowSet()->valueAt(3, 1)), "B2");
    EXPECT_EQ(show(window.rowSet()->valueAt(3, 4)), "3.50");
    EXPECT_EQ(show(window.rowSet()->valueAt(3, 5)), "12.50");
    EXPECT_EQ(show(window.rowSet()->valueAt(3, 6)), "7.00");
    // B1 in the first row kept its values.
    EXPECT_EQ(show(window.rowSet()->valueAt(2, 4)), "0.00");
    EXPECT_EQ(show(window.rowSet()->valueAt(2, 5)), "0.00");
    // The grid shows the number with a comma, the row set's value prints with a point.
    EXPECT_EQ(grid.cellText(2, 5), "3,50");
    window.PSHOK();
    EXPECT_EQ(tableText("ProvSV.dbf", {"Vermittler", "StornoRes", "StornoMax", "StornoKto"})[2],
              (std::vector<std::string>{"B2", "3.50", "12.50", "7.00"}));
}

TEST_F(BrokerWindow, ASettlementBookedMeanwhileKeepsItsReserveAccount) {
    prov::DTASTAMMVERMITTLER window(nullptr, program());
    grid::Browser& grid = *window.BBVERMITTLER();
    // B3's settlement is booked while the window is open.
    {
        dbf::DbServer settlement;
        ASSERT_TRUE(settlement.open(data() + "ProvSV.dbf", true));
        // B3 is the one record so far, so the first record is the one to change.
        settlement.goTop();
        settlement.fieldPut("StornoKto", rt::Value(99.5));
        ASSERT_TRUE(settlement.commit());
        settlement.close();
    }
    // The window read 12.50 for the account before the booking. Changing just the scheme makes
    // "&OK" write B3's record, and the 99.50 booked meanwhile must survive that.
    chooseScheme(grid, 2, 5);
    window.PSHOK();
    EXPECT_EQ(tableText("ProvSV.dbf", {"Vermittler", "Schema", "StornoKto"})[0],
              (std::vector<std::string>{"B3", "Schema 5", "99.50"}));
}

TEST_F(BrokerWindow, TheRightsDecideWhichCellsCanBeChanged) {
    struct Case {
        bool administrator;
        bool change;
        bool schemeEditable;
        bool accountEditable;
    };
    // The first case shows that an administrator needs no change right, the second that the change
    // right opens the scheme but not the reserve account, the third that without both nothing can
    // be edited.
    for (const Case& c : {Case{true, false, true, true}, Case{false, true, true, false},
                          Case{false, false, false, false}}) {
        prov::ISTADMINISTRATOR = c.administrator;
        // The second flag is the right to change. Both globals are set before the window is made,
        // and each case gets a window of its own.
        prov::RECHTELISTE = {{rt::Symbol("STAMMVERMITT"), {true, c.change, false, false, false}}};
        prov::DTASTAMMVERMITTLER window(nullptr, program());
        grid::Browser& grid = *window.BBVERMITTLER();
        // The status is ticked by the user too (as a check box, not a text).
        EXPECT_EQ((grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsUserCheckable) != 0,
                  c.schemeEditable);
        // Broker and name come from the lists, so they stay fixed even for an administrator.
        EXPECT_FALSE(editable(grid, 1));
        EXPECT_FALSE(editable(grid, 2));
        EXPECT_EQ(editable(grid, 3), c.schemeEditable);
        EXPECT_EQ(editable(grid, 4), c.schemeEditable);
        EXPECT_EQ(editable(grid, 6), c.accountEditable);
        window.PSHABBRECHEN();
    }
}

}  // namespace
