// The commission scheme window over real tables: the tree of insurers and lines, the rows of the
// selected node in the grid, edits kept in memory until "&OK", the exclusive hold on the table,
// and the re-layout when the window is resized.

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QApplication>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>

#include "commission/masterdata/dtaprovschema.h"
#include "commission/masterdata/dtastammvermittler.h"
#include "commission/masterdata/schemeregister.h"
#include "commission/shell/winshell.h"
#include "framework/commission/trvstandard.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/grid/browser.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "schemetest.h"
#include "tests/support/formcheck.h"
#include "tests/support/screenshot.h"

namespace {

// Runs the real window over a small scheme. SetUp fills the tables before a test creates the
// window; child() finds nodes for tests that choose them through the tree control, and clickNode()
// goes through the Qt widget with a mouse click.
class SchemeWindow : public schemetest::SchemeTest {
protected:
    void SetUp() override {
        SchemeTest::SetUp();
        // These four contracts and the stored row below merge into five rows: Kfz 1, 2 and 3 and
        // Glas 1 for Alpha, Leben 9 for Beta. The counts in the tests follow from it: 3 for
        // Alpha's Kfz, 4 for Alpha. The contracts come in unsorted, so sorted rows in the grid are
        // the window's doing.
        addContracts({{"Alpha", "Kfz", "2", "Zwei"},
                      {"Alpha", "Kfz", "1", "Eins"},
                      {"Alpha", "Glas", "1", "Scheibe"},
                      {"Beta", "Leben", "9", "Tod"}});
        appendRows("TabSchem.dbf", {{{"Gesell", rt::Value("Alpha")},
                                     {"Verssparte", rt::Value("Kfz")},
                                     {"Risikonr", rt::Value("3")},
                                     {"Risikobez", rt::Value("Drei")},
                                     {"AGProvP", rt::Value(7.5)},
                                     {"Schluessel", rt::Value("ALPHAKFZ3")}}});
    }

    // Looks at the direct children alone. Item 0 stands for none, so a caller checks for 0, or
    // nests the calls to go down one level at a time.
    static int child(fwc::TRVSTANDARD& tree, int parent, const std::string& text) {
        for (int item : tree.childrenOf(parent))
            if (tree.itemText(item) == text) return item;
        return 0;
    }

    // Clicks the tree's node of that text with the mouse, every node unfolded.
    static void clickNode(prov::DTAPROVSCHEMA& window, const char* text) {
        auto* view = qobject_cast<QTreeWidget*>(window.TVGESELLSPARTE()->widget());
        ASSERT_NE(view, nullptr);
        // Qt gives an item in a folded branch an empty rectangle, and the click would have no
        // place to go.
        view->expandAll();
        const QList<QTreeWidgetItem*> items =
            view->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        // The search covers all levels, so the text has to be unique in the whole tree, or it
        // would be unclear which node gets the click.
        ASSERT_EQ(items.size(), 1) << text;
        schemetest::click(view->viewport(), view->visualItemRect(items.front()).center());
        processEvents();
    }
};

TEST_F(SchemeWindow, AMouseClickInTheTreeShowsTheClickedNodeWithEachRowsLine) {
    prov::DTAPROVSCHEMA window(nullptr, program());
    window.show();
    const auto clickOn = [&](const char* text) { clickNode(window, text); };
    grid::Browser& grid = *window.BBSCHEMA();
    clickOn("Kfz");
    clickOn("Glas");
    // The clicked line, not the one selected before.
    EXPECT_EQ(window.selectionKey(), "ALPHAGLAS");
    ASSERT_EQ(grid.rowCount(), 1);
    // With a line selected, column 2 is the risk name; with an insurer selected, a line column
    // comes in front and column 2 becomes the risk key, hence the "1" in the second row further
    // down.
    EXPECT_EQ(grid.cellText(1, 2), "Scheibe");

    // The insurer's rows, each saying which line it belongs to.
    clickOn("Alpha");
    EXPECT_EQ(window.selectionKey(), "ALPHA");
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.GetOpenColumn(1)->Caption(), "Sparte:");
    EXPECT_EQ(grid.cellText(1, 1), "Glas");
    EXPECT_EQ(grid.cellText(2, 1), "Kfz");
    EXPECT_EQ(grid.cellText(2, 2), "1");
    EXPECT_EQ(window.control<gui::FixedText>("TXTGESELLSPARTE")->text(), "Alpha");
    window.PSHABBRECHEN();
}

// An index of the contracts that is missing, or that is no index, is named in a box: the tree
// then holds the stored rows alone, never rows read from the contracts in half an order.
TEST_F(SchemeWindow, AContractIndexThatCannotBeReadIsNamedAndOnlyTheStoredRowsShow) {
    // The two rounds cover both kinds of damage: Vertrag3.ntx is moved away and stays missing,
    // Vertrag8.ntx is replaced by a few words of text.
    for (const char* index : {"Vertrag3.ntx", "Vertrag8.ntx"}) {
        SCOPED_TRACE(index);
        const std::filesystem::path path = std::filesystem::path(program()) / index;
        const std::filesystem::path aside = std::filesystem::path(program()) / "aside.ntx";
        std::filesystem::rename(path, aside);
        if (std::string(index) == "Vertrag8.ntx") {
            std::ofstream broken(path, std::ios::binary);
            broken << "kein Index";
        }
        {
            // The script has to stand before the window is created, since the box comes up while
            // the window opens; pending() at 0 afterwards shows that it did. The inner block ends
            // window and script before the index files are put back.
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, index);
            prov::DTAPROVSCHEMA window(nullptr, program());
            window.show();
            EXPECT_EQ(script.pending(), 0u);
            clickNode(window, "Alpha");
            ASSERT_EQ(window.BBSCHEMA()->rowCount(), 1);
            EXPECT_EQ(window.BBSCHEMA()->cellText(1, 2), "3");
            window.PSHABBRECHEN();
        }
        // Removes the text file of the second round; in the first there is nothing at this path
        // and remove does nothing. The intact index can then take its name back.
        std::filesystem::remove(path);
        std::filesystem::rename(aside, path);
    }
    prov::DTAPROVSCHEMA window(nullptr, program());
    window.show();
    clickNode(window, "Alpha");
    EXPECT_EQ(window.BBSCHEMA()->rowCount(), 4);
    window.PSHABBRECHEN();
}

// A long line of business and a long risk name show whole in the insurer's rows: the columns
// are as wide as the rows they hold ("Berufsunfähi…" was cut).
TEST_F(SchemeWindow, ALongLineAndRiskShowWhole) {
    addContracts({{"Alpha", "Berufsunfähigkeit", "4", "Berufsunfähigkeit mit Beitragsdynamik"}});
    prov::DTAPROVSCHEMA window(nullptr, program());
    window.show();
    clickNode(window, "Alpha");
    grid::Browser& grid = *window.BBSCHEMA();
    ASSERT_EQ(grid.rowCount(), 5);
    // misfits() is given the whole window; rfind with position 0 tests for a name that begins with
    // BBSCHEMA, so findings on other controls do not count in this test.
    for (const gui::test::Misfit& m : gui::test::misfits(window))
        if (m.control.rfind("BBSCHEMA", 0) == 0)
            ADD_FAILURE() << gui::test::describe("DTAPROVSCHEMA", m);
    window.PSHABBRECHEN();
}

TEST_F(SchemeWindow, TheTreeChoosesTheRowsOfTheGrid) {
    prov::DTAPROVSCHEMA window(nullptr, program());
    fwc::TRVSTANDARD& tree = *window.TVGESELLSPARTE();
    grid::Browser& grid = *window.BBSCHEMA();
    const int root = tree.firstRootItem();
    EXPECT_EQ(tree.itemText(root), "Gesellschaft");
    EXPECT_TRUE(tree.isExpanded(root));
    ASSERT_EQ(tree.childrenOf(root).size(), 2u);
    const int alpha = child(tree, root, "Alpha");
    ASSERT_NE(alpha, 0);
    ASSERT_EQ(tree.childrenOf(alpha).size(), 2u);
    // Glas comes before Kfz although the Kfz contracts were added first: the nodes follow the key
    // order.
    EXPECT_EQ(tree.itemText(tree.childrenOf(alpha)[0]), "Glas");
    const int kfz = child(tree, alpha, "Kfz");
    ASSERT_NE(kfz, 0);
    // Nothing is selected at opening: the grid is empty.
    EXPECT_EQ(grid.rowCount(), 0);

    // chooseItem selects through the control itself, so this test never shows the window. The
    // risks 2, 1 and 3 of the tables appear as 1, 2, 3.
    tree.chooseItem(kfz);
    EXPECT_EQ(window.selectionKey(), "ALPHAKFZ");
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cellText(1, 1), "1");
    EXPECT_EQ(grid.cellText(1, 2), "Eins");
    EXPECT_EQ(grid.cellText(3, 1), "3");
    EXPECT_EQ(grid.GetOpenColumn(3)->Caption(), "Agentur-\r\nProvision %");
    EXPECT_EQ(window.control<gui::FixedText>("TXTGESELLSPARTE")->text(), "Alpha - Kfz");

    // An insurer lists all its rows; the root none.
    tree.chooseItem(alpha);
    EXPECT_EQ(grid.rowCount(), 4);
    tree.chooseItem(root);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.ColorCondition().size(), 1u);
    window.PSHABBRECHEN();
}

TEST_F(SchemeWindow, EditsReachTheTableOnlyWithOk) {
    {
        prov::DTAPROVSCHEMA window(nullptr, program());
        // The window keeps the table to itself.
        dbf::DbServer other;
        EXPECT_FALSE(other.open(data() + "TabSchem.dbf", false));
        fwc::TRVSTANDARD& tree = *window.TVGESELLSPARTE();
        tree.chooseItem(child(tree, child(tree, tree.firstRootItem(), "Alpha"), "Kfz"));
        grid::Browser& grid = *window.BBSCHEMA();
        // The model counts from 0 and the grid's cellText from 1: model column 1 is the risk name
        // and is read-only, model column 2 is the agency percentage.
        EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);
        EXPECT_TRUE(grid.model()->setData(grid.model()->index(0, 2), "12,5", Qt::EditRole));
        window.PSHABBRECHEN();
    }
    // Cancelling drops not just the 12,5 but also the rows merged from the contracts: the table
    // still has its one stored row.
    EXPECT_EQ(tableText("TabSchem.dbf", {"Schluessel", "AGProvP"}),
              (std::vector<std::vector<std::string>>{{"ALPHAKFZ3", "7.50"}}));

    prov::DTAPROVSCHEMA window(nullptr, program());
    fwc::TRVSTANDARD& tree = *window.TVGESELLSPARTE();
    tree.chooseItem(child(tree, child(tree, tree.firstRootItem(), "Alpha"), "Kfz"));
    grid::Browser& grid = *window.BBSCHEMA();
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(0, 2), "12,5", Qt::EditRole));
    // The ten percentages fill model columns 2 to 11, so this is VProvP9, and row 2 is risk 3. It
    // changes a row that came from the table, where the edit before changed one that came from a
    // contract.
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(2, 11), "3", Qt::EditRole));
    window.PSHOK();
    // Every row, also those the tree selection hid, in key order of TabSch3.ntx.
    dbf::DbServer table;
    ASSERT_TRUE(table.open(data() + "TabSchem.dbf", true));
    ASSERT_TRUE(table.setIndex(data() + "TabSch3.ntx"));
    std::vector<std::string> rows;
    for (table.goTop(); !table.eof(); table.skip(1))
        rows.push_back(schemetest::show(table.fieldGet("Schluessel")) + " " +
                       schemetest::show(table.fieldGet("AGProvP")) + " " +
                       schemetest::show(table.fieldGet("VProvP9")));
    table.close();
    EXPECT_EQ(rows, (std::vector<std::string>{"ALPHAGLAS1 0.00 0.00", "ALPHAKFZ1 12.50 0.00",
                                              "ALPHAKFZ2 0.00 0.00", "ALPHAKFZ3 7.50 3.00",
                                              "BETALEBEN9 0.00 0.00"}));
}

TEST_F(SchemeWindow, APercentageTheTableCannotHoldIsRefusedInTheEditsWords) {
    prov::DTAPROVSCHEMA window(nullptr, program());
    fwc::TRVSTANDARD& tree = *window.TVGESELLSPARTE();
    tree.chooseItem(child(tree, child(tree, tree.firstRootItem(), "Alpha"), "Kfz"));
    grid::Browser& grid = *window.BBSCHEMA();
    QTableView* view = grid.view();
    // Enters text without opening an editor in the view: the column's own delegate makes the
    // editor and hands its text to the model, so the real path from text to value runs, refusals
    // included. The editor is deleted by hand because the test created it itself.
    const auto type = [&](const char* text) {
        QAbstractItemDelegate* delegate = view->itemDelegateForColumn(2);
        ASSERT_NE(delegate, nullptr);
        const QModelIndex index = grid.model()->index(0, 2);
        QWidget* editor = delegate->createEditor(view->viewport(), QStyleOptionViewItem(), index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(line, nullptr);
        line->setText(text);
        delegate->setModelData(editor, grid.model(), index);
        delete editor;
    };
    gui::test::ModalScript script;
    script
        .expectBox(gui::BoxAnswer::Ok,
                   "Die Zahl ist zu groß für das Feld „Agentur-Provision %“.\r\nEs sind höchstens "
                   "5 Stellen vor dem "
                   "Komma möglich.")
        .expectBox(gui::BoxAnswer::Ok, "\"abc\" ist keine Zahl.")
        .expectBox(gui::BoxAnswer::Ok, "höchstens 3 Stellen nach dem Komma");
    // Six digits before the comma exceed the five allowed, and the cell keeps 0,000. Then 7,5 goes
    // in without a box; the two refusals after it leave that value in place.
    type("123456");
    EXPECT_EQ(grid.cellText(1, 3), "0,000");
    type("7,5");
    type("abc");
    type("1,2345");
    EXPECT_EQ(grid.cellText(1, 3), "7,500");
    // Five digits before the comma are the most the field takes, so this goes through without a
    // box.
    type("99999,5");
    EXPECT_EQ(schemetest::show(window.rowSet()->fieldGet("AGProvP")), "99999.50");
    window.PSHABBRECHEN();
}

TEST_F(SchemeWindow, ResizingKeepsTheButtonsInTheCornersAndStretchesTreeAndGrid) {
    prov::DTAPROVSCHEMA window(nullptr, program());
    window.show();
    processEvents();
    const gui::Rect ok = window.control("PSHOK")->geometry();
    // The positions are taken before the resize, so the checks compare differences of 120 across
    // and 60 down and do not depend on the layout's absolute numbers.
    const gui::Rect print = window.control("PSHDRUCKEN")->geometry();
    const gui::Rect tree = window.TVGESELLSPARTE()->geometry();
    const gui::Rect grid = window.BBSCHEMA()->geometry();
    const gui::Size size = window.clientSize();
    window.setClientSize({size.width + 120, size.height + 60});
    processEvents();
    // OK sits at the lower right and moves by both amounts, print at the lower left and moves down
    // alone. The tree grows in height alone, the grid takes up the whole gain in both directions.
    EXPECT_EQ(window.control("PSHOK")->geometry().origin(),
              (gui::Point{ok.origin().x + 120, ok.origin().y + 60}));
    EXPECT_EQ(window.control("PSHDRUCKEN")->geometry().origin(),
              (gui::Point{print.origin().x, print.origin().y + 60}));
    EXPECT_EQ(window.TVGESELLSPARTE()->geometry().size(),
              (gui::Size{tree.size().width, tree.size().height + 60}));
    EXPECT_EQ(window.BBSCHEMA()->geometry().size(),
              (gui::Size{grid.size().width + 120, grid.size().height + 60}));
    fwc::TRVSTANDARD& treeView = *window.TVGESELLSPARTE();
    treeView.chooseItem(child(treeView, child(treeView, treeView.firstRootItem(), "Alpha"), "Kfz"));
    processEvents();
    EXPECT_TRUE(testsupport::screenshot(window, "dtaprovschema"));
    window.PSHABBRECHEN();
}

}  // namespace

namespace {

// The main window's commands open the real windows by name; while one is open, another
// workstation's trial open of its table fails.
TEST_F(SchemeWindow, TheMainWindowOpensBothWindowsByName) {
    // The services are registered first, because the main window's commands find the real windows
    // by name; the function passed in supplies the program folder.
    prov::registerSchemeServices([this] { return program(); });
    gui::test::ModalScript quiet;
    prov::WINSHELL main;
    main.SHOW(1);
    main.STAMMAGENTURPROVISIONSSCHEMA();
    auto* scheme = dynamic_cast<prov::DTAPROVSCHEMA*>(main.FINDCHILDCLASS("DTAPROVSCHEMA"));
    ASSERT_NE(scheme, nullptr);
    EXPECT_NE(scheme->schemeTable(), nullptr);
    main.STAMMVERMITTLER();
    auto* brokers =
        dynamic_cast<prov::DTASTAMMVERMITTLER*>(main.FINDCHILDCLASS("DTASTAMMVERMITTLER"));
    ASSERT_NE(brokers, nullptr);
    EXPECT_GT(brokers->BBVERMITTLER()->rowCount(), 0);
    for (const char* table : {"TabSchem.dbf", "ProvSV.dbf"}) {
        dbf::DbServer other;
        EXPECT_FALSE(other.open(data() + table, false)) << table;
    }
    scheme->PSHABBRECHEN();
    brokers->PSHABBRECHEN();
    processEvents();
    EXPECT_EQ(main.FINDCHILDCLASS("DTAPROVSCHEMA"), nullptr);
    dbf::DbServer other;
    EXPECT_TRUE(other.open(data() + "TabSchem.dbf", false));
}

// The real files, with one hook: the first open of a file named `name` after arming runs the
// hook just before it, as another workstation that comes in at that moment.
class SchemeOpenHook : public dbf::FileSystem {
public:
    SchemeOpenHook(std::string name, std::function<void()> hook)
        : name_(std::move(name)), hook_(std::move(hook)) {}
    std::unique_ptr<dbf::File> open(const std::string& path, dbf::OpenMode mode) override {
        if (armed_ && path.ends_with(name_)) {
            // Disarmed before the hook runs: the hook opens the same file through this object, and
            // with the flag still set it would call itself without end.
            armed_ = false;
            hook_();
        }
        return real_.open(path, mode);
    }
    bool exists(const std::string& path) override { return real_.exists(path); }
    void remove(const std::string& path) override { real_.remove(path); }
    void rename(const std::string& from, const std::string& to) override { real_.rename(from, to); }
    void syncFolder(const std::string& folder) override { real_.syncFolder(folder); }
    std::string resolve(const std::string& path) override { return real_.resolve(path); }

private:
    // Taken straight from realFileSystem(), since the setting points to this object while the hook
    // is in use.
    dbf::FileSystem& real_ = dbf::realFileSystem();
    std::string name_;
    std::function<void()> hook_;
    bool armed_ = true;
};

// Another workstation opens the scheme just as "&OK" gives up the window's hold, so the save
// is refused and the window cannot take the table back; the other one then changes a
// percentage. The next "&OK" asks before it overwrites that change, and keeps the window's
// values when the answer is no.
TEST_F(SchemeWindow, OkAsksBeforeItOverwritesAChangeMadeElsewhereMeanwhile) {
    prov::DTAPROVSCHEMA window(nullptr, program());
    fwc::TRVSTANDARD& tree = *window.TVGESELLSPARTE();
    tree.chooseItem(child(tree, child(tree, tree.firstRootItem(), "Alpha"), "Kfz"));
    grid::Browser& grid = *window.BBSCHEMA();
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(0, 2), "12,5", Qt::EditRole));

    // Lives outside the hook, which captures it by reference, so the table stays open after the
    // hook returns and blocks the save.
    dbf::DbServer other;
    SchemeOpenHook hook("TabSchem.dbf",
                        [&] { ASSERT_TRUE(other.open(data() + "TabSchem.dbf", true)); });
    gui::test::ModalScript script;
    // One box for each press of OK, in this order: the refused save, the question answered No, the
    // question answered Yes.
    script.expectBox(gui::BoxAnswer::Ok, "wird gerade durch einen anderen Benutzer genutzt")
        .expectBox(gui::BoxAnswer::No, "inzwischen durch einen anderen Benutzer geändert")
        .expectBox(gui::BoxAnswer::Yes, "inzwischen durch einen anderen Benutzer geändert");
    dbf::dbSettings().fileSystem = &hook;
    window.PSHOK();
    dbf::dbSettings().fileSystem = nullptr;
    ASSERT_TRUE(other.used());
    EXPECT_EQ(window.schemeTable(), nullptr);
    // The table still has the single row ALPHAKFZ3, so goTop lands on it; the close below frees
    // the table for the window's next try.
    other.goTop();
    other.fieldPut("AGProvP", rt::Value(9.0));
    ASSERT_TRUE(other.commit());
    other.close();

    window.PSHOK();
    EXPECT_EQ(tableText("TabSchem.dbf", {"Schluessel", "AGProvP"}),
              (std::vector<std::vector<std::string>>{{"ALPHAKFZ3", "9.00"}}));
    // After No both sides stand: 9.00 in the file, the unsaved 12,500 in the window, ready for the
    // next OK.
    EXPECT_EQ(grid.cellText(1, 3), "12,500");
    window.PSHOK();
    // The window's values, the one it read for ALPHAKFZ3 included.
    const auto saved = tableText("TabSchem.dbf", {"Schluessel", "AGProvP"});
    // After Yes the file has all five merged rows, and the other user's 9.00 for ALPHAKFZ3 has
    // given way to the 7.50 read at opening.
    EXPECT_EQ(saved.size(), 5u);
    for (const std::vector<std::string>& row :
         {std::vector<std::string>{"ALPHAKFZ1", "12.50"}, {"ALPHAKFZ3", "7.50"}})
        EXPECT_NE(std::find(saved.begin(), saved.end(), row), saved.end()) << row[0];
}

}  // namespace
