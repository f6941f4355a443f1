// A grid over a table server: which rows it shows, how it follows the server and the user,
// its colour conditions, suspension, edits and its reports to the owner.

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <memory>

#include <gtest/gtest.h>

#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/strings.h"
#include "tests/platform/grid/gridtest.h"
#include "tests/support/formcheck.h"

namespace {

using gridtest::columnTexts;
using Strings = std::vector<std::string>;

constexpr gui::Color kShade{210, 210, 210};
constexpr gui::Color kRed{255, 0, 0};

// Seven records go into a fresh table in a scratch folder, with an index on NAME as order 1, and a
// grid that has no server yet. A test calls Use itself with the columns it needs.
class BrowserTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder / "Kunde.dbf";
        ASSERT_TRUE(dbf::DbServer::create(path, {{"NAME", 'C', 10, 0},
                                                 {"ORT", 'C', 10, 0},
                                                 {"BETRAG", 'N', 8, 2},
                                                 {"AKTIV", 'L', 1, 0}}));
        // A failed ASSERT in SetUp keeps the test body from running, so no test works with a table
        // that did not open or with the browser pointer still null.
        ASSERT_TRUE(server.open(path));
        struct Row {
            const char* name;
            const char* ort;
            double betrag;
            bool aktiv;
            bool deleted;
        };
        // Record 2 and 6 are marked as deleted.
        const Row rows[] = {
            {"Schulz", "Bonn", 10, true, false},  {"Adler", "Köln", 20, true, true},
            {"Meier", "Bonn", 30, false, false},  {"Becker", "Essen", 40, true, false},
            {"Zander", "Köln", 50, false, false}, {"Abel", "Bonn", 60, true, true},
            {"Fuchs", "Bonn", 70, true, false}};
        for (const Row& r : rows) {
            // The append makes the new record current, and the puts and the delete below work on
            // that record.
            ASSERT_TRUE(server.append());
            server.fieldPut("NAME", r.name);
            server.fieldPut("ORT", r.ort);
            server.fieldPut("BETRAG", r.betrag);
            server.fieldPut("AKTIV", r.aktiv);
            // The record is marked and stays in the file, so record numbers and row numbers
            // differ: Meier is record 3 but row 2, and Fuchs is record 7 but row 5 while deleted
            // records are hidden.
            if (r.deleted) server.deleteRecord();
        }
        ASSERT_TRUE(server.commit());
        ASSERT_TRUE(server.createIndex(folder / "KName.ntx", "NAME"));
        // The tests start in record order, whatever order creating the index left in force, and on
        // record 1, Schulz.
        server.setOrder(0);
        server.goTop();
        // The owner window takes the grid over; the fixture keeps a plain pointer that is valid as
        // long as the owner lives.
        browser = &static_cast<grid::Browser&>(
            owner.addControl(std::make_unique<grid::Browser>(owner, 100, "BBKUNDE")));
        browser->view()->resize(500, 300);
    }

    // Counts how often the grid's model is reset while the work runs, that is, how often the grid
    // gathers its rows anew. The local context object ends the connection on return, so the lambda
    // cannot reach the counter after it is gone.
    int resetsDuring(const std::function<void()>& work) {
        int resets = 0;
        QObject context;
        QObject::connect(browser->model(), &QAbstractItemModel::modelReset, &context,
                         [&] { ++resets; });
        work();
        return resets;
    }

    // The user makes the row current, as a click does.
    void userSelects(int row) {
        QTableView* v = browser->view();
        // Rows count from 1 in the grid and from 0 in the Qt model: userSelects(3) addresses index
        // 2.
        v->selectionModel()->setCurrentIndex(
            v->model()->index(row - 1, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Members are destroyed in reverse order: the owner goes first and takes the grid with it,
    // while the server it reads from still exists, and the server goes before the folder that
    // holds its files.
    gridtest::Settings settings;
    testsupport::ScratchFolder folder;
    std::string path;
    dbf::DbServer server;
    gridtest::OwnerWindow owner;
    grid::Browser* browser = nullptr;
};

TEST_F(BrowserTableTest, ShowsTheVisibleRecordsOfTheCurrentOrder) {
    struct Case {
        const char* what;
        int order;
        const char* filter;
        bool hideDeleted;
        // The expected texts of the first column, from the top row down.
        Strings names;
    };
    // Adler and Abel are the deleted records. With deleted records shown and the filter on Bonn,
    // Abel appears and Adler does not, because Adler is in Köln.
    const Case cases[] = {
        {"record order", 0, "", true, {"Schulz", "Meier", "Becker", "Zander", "Fuchs"}},
        {"index order", 1, "", true, {"Becker", "Fuchs", "Meier", "Schulz", "Zander"}},
        {"filter", 0, "ORT = 'Bonn'", true, {"Schulz", "Meier", "Fuchs"}},
        {"index and filter", 1, "ORT = 'Bonn'", true, {"Fuchs", "Meier", "Schulz"}},
        {"deleted shown", 1, "ORT = 'Bonn'", false, {"Abel", "Fuchs", "Meier", "Schulz"}},
    };
    ASSERT_TRUE(browser->Use(&server, {"NAME", "ORT", "BETRAG"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This setting is shared by the whole program and outlasts the loop, so it is put back
        // below. The loop uses EXPECT and not ASSERT, so a failing case still reaches that line.
        dbf::dbSettings().hideDeleted = c.hideDeleted;
        server.setOrder(c.order);
        if (*c.filter != 0)
            server.setFilter(c.filter);
        else
            server.clearFilter();
        // As a page does when it is shown again: the grid notices the new order and filter.
        server.notify(dbf::Notification::RecordChange);
        EXPECT_EQ(columnTexts(*browser, 1), c.names);
    }
    dbf::dbSettings().hideDeleted = true;
    server.clearFilter();
    server.setOrder(0);
    server.notify(dbf::Notification::RecordChange);
    // Cell positions count from 1, so this is BETRAG of Schulz: the stored 10 with the field's two
    // decimals and a decimal comma. The model calls below count from 0 and name the same column 2.
    EXPECT_EQ(browser->cellText(1, 3), "10,00");
    EXPECT_EQ(browser->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              "BETRAG");
    // The mask drops the vertical bits of the alignment, which would otherwise spoil the
    // comparison.
    EXPECT_EQ(browser->model()->data(browser->model()->index(0, 2), Qt::TextAlignmentRole).toInt() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

// A number another program left as stars or " 1.2.3" shows as unreadable, not as 0,00 or 1,20.
TEST_F(BrowserTableTest, AStoredNumberThatIsNoneShowsAsUnreadable) {
    server.goTo(3);
    // The raw text is as wide as the field, eight characters. Records 3 and 4 get one bad text
    // each; they are rows 2 and 3, since record 2 is deleted.
    ASSERT_TRUE(server.fieldPutRaw("BETRAG", "   1.2.3"));
    ASSERT_TRUE(server.commit());
    server.goTo(4);
    ASSERT_TRUE(server.fieldPutRaw("BETRAG", "********"));
    ASSERT_TRUE(server.commit());
    server.goTop();
    ASSERT_TRUE(browser->Use(&server, {"NAME", "BETRAG"}));
    EXPECT_EQ(columnTexts(*browser, 2),
              (Strings{"10,00", "########", "########", "50,00", "70,00"}));
}

TEST_F(BrowserTableTest, FollowsAppendsAndDeletesMadeThroughTheServer) {
    ASSERT_TRUE(browser->Use(&server, {"NAME", "AKTIV"}));
    // Seven records less the two deleted ones.
    ASSERT_EQ(browser->rowCount(), 5);

    ASSERT_TRUE(server.append());
    // The new record is a row as soon as it is appended, before its fields are filled and without
    // a commit.
    EXPECT_EQ(browser->rowCount(), 6);
    EXPECT_EQ(browser->CurrentRow(), 6);
    server.fieldPut("NAME", "Cramer");
    EXPECT_EQ(browser->cellText(6, 1), "Cramer");
    // AKTIV was not set for this record, and the cell shows an unchecked box.
    EXPECT_EQ(browser->cellCheck(6, 2), false);

    server.goTo(3);  // Meier
    EXPECT_EQ(browser->CurrentRow(), 2);
    ASSERT_TRUE(server.deleteRecord());
    EXPECT_EQ(columnTexts(*browser, 1), (Strings{"Schulz", "Becker", "Zander", "Fuchs", "Cramer"}));
    // The server stands on the deleted record, which is no row.
    EXPECT_EQ(browser->CurrentRow(), 0);

    // In index order a new record takes its place once it is written.
    server.setOrder(1);
    server.goTop();
    ASSERT_TRUE(server.append());
    server.fieldPut("NAME", "Dorn");
    // Skipping by zero records keeps the server on Dorn and gets the record written. Its place is
    // then by name, between Cramer and Fuchs, as row 3 and not at the end.
    server.skip(0);
    EXPECT_EQ(columnTexts(*browser, 1),
              (Strings{"Becker", "Cramer", "Dorn", "Fuchs", "Schulz", "Zander"}));
    EXPECT_EQ(browser->CurrentRow(), 3);
}

TEST_F(BrowserTableTest, TheUserAndTheServerMoveTogether) {
    gridtest::RecordingClient client;
    // The server keeps a pointer to this local client, so the client is unregistered before the
    // test returns and it is destroyed.
    server.registerClient(&client);
    ASSERT_TRUE(browser->Use(&server, {"NAME"}));

    userSelects(3);
    EXPECT_EQ(server.recNo(), 4u);  // Becker
    // The owner hears of the choice once, with the grid's name and the row counted from 1, not the
    // record number 4.
    EXPECT_EQ(owner.events, Strings{"CELLSELECT BBKUNDE 3"});
    EXPECT_NE(
        std::find(client.codes.begin(), client.codes.end(), int(dbf::Notification::RecordChange)),
        client.codes.end());

    owner.events.clear();
    server.goTop();
    EXPECT_EQ(browser->CurrentRow(), 1);
    // The skip passes over deleted records: from record 1 it goes by 3 and 4 to record 5, which is
    // row 4.
    server.skip(3);
    EXPECT_EQ(browser->CurrentRow(), 4);
    server.goBottom();
    EXPECT_EQ(browser->CurrentRow(), 5);
    EXPECT_TRUE(owner.events.empty()) << "the program's moves report nothing";

    // A client that refuses to let the server go keeps it where it is; so does the grid.
    client.refuseMoves = true;
    userSelects(2);
    // Lets queued work run first, so the checks see the state in which the grid has settled after
    // the refusal.
    QApplication::processEvents();
    EXPECT_EQ(server.recNo(), 7u);
    EXPECT_EQ(browser->CurrentRow(), 5);
    EXPECT_TRUE(owner.events.empty());
    server.unregisterClient(&client);
}

TEST_F(BrowserTableTest, ReadingRowsDisturbsNeitherThePositionNorTheOtherClients) {
    ASSERT_TRUE(browser->Use(&server, {"NAME", "ORT"}));
    auto& second = static_cast<grid::Browser&>(
        owner.addControl(std::make_unique<grid::Browser>(owner, 101, "BBZWEI")));
    ASSERT_TRUE(second.Use(&server, {"NAME"}));
    gridtest::RecordingClient client;
    server.registerClient(&client);
    server.goTo(5);
    client.codes.clear();

    // Counts the resets of the second grid; resetsDuring watches the fixture's own grid and cannot
    // serve here. The lambda is called on the spot, so the reading and the one real move both
    // happen within its count.
    const int resets = [&] {
        int n = 0;
        QObject context;
        QObject::connect(second.model(), &QAbstractItemModel::modelReset, &context, [&] { ++n; });
        for (int row = 1; row <= browser->rowCount(); ++row) browser->cellText(row, 1);
        // From record 5 the skip passes over the deleted record 6 and ends on record 7, row 5.
        server.skip(1);
        return n;
    }();
    EXPECT_EQ(server.recNo(), 7u);
    // These two notices come from the single skip, the intent before the change. A notice for the
    // cell reads would make the list longer.
    EXPECT_EQ(client.codes, (std::vector<int>{int(dbf::Notification::IntentToMove),
                                              int(dbf::Notification::RecordChange)}));
    // The first grid's reading moved the server in silence: the second one only follows the
    // real move and does not gather its rows again.
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(second.CurrentRow(), 5);
    server.unregisterClient(&client);
}

TEST_F(BrowserTableTest, ColourConditionsPaintTheRowsTheyHoldFor) {
    ASSERT_TRUE(browser->Use(&server, {"NAME", "ORT"}));
    // The colours are passed as foreground, then background: this condition leaves the foreground
    // open and gives the shade. It counts the position in the current order, so the shaded rows
    // change when the order does.
    browser->ColorCondition().Add(
        grid::ColorCondition("Server:OrderKeyNo%2=0", &server, std::nullopt, kShade));
    browser->ColorCondition().Add(grid::ColorCondition("ORT = 'Köln'", kRed, kRed));
    // Writes two characters for a row: the background as S, R or a point, then r for a red
    // foreground or a blank. "Sr" is a shaded row with red text.
    auto shading = [&] {
        std::string s;
        for (int row = 1; row <= browser->rowCount(); ++row) {
            s += browser->rowBackground(row) == kShade ? 'S'
                 : browser->rowBackground(row) == kRed ? 'R'
                                                       : '.';
            s += browser->rowForeground(row) == kRed ? 'r' : ' ';
        }
        return s;
    };
    // Rows 2 and 4 are shaded although a deleted record lies between the rows; Zander (Köln)
    // takes the red foreground, and the background the shade gave first.
    EXPECT_EQ(shading(), ". S . Sr. ");
    server.setOrder(1);
    server.notify(dbf::Notification::RecordChange);
    EXPECT_EQ(columnTexts(*browser, 1), (Strings{"Becker", "Fuchs", "Meier", "Schulz", "Zander"}));
    // By name Zander is row 5. Its position is odd, so the shade does not hold and the Köln
    // condition gives both colours.
    EXPECT_EQ(shading(), ". S . S Rr");
}

TEST_F(BrowserTableTest, AConditionThatDoesNotCompileIsReportedOnceAndPaintsNothing) {
    // Collects the errors reported while it exists, so it has to be in place before the condition
    // is first worked out.
    gridtest::Errors errors;
    ASSERT_TRUE(browser->Use(&server, {"NAME"}));
    browser->ColorCondition().Add(
        grid::ColorCondition("Server:Nix%2=0", &server, std::nullopt, kShade));
    // Five rows ask for their colour, and the redraw and the cell text follow. The broken
    // condition must still have been reported a single time.
    for (int row = 1; row <= browser->rowCount(); ++row)
        EXPECT_EQ(browser->rowBackground(row), std::nullopt);
    browser->Redraw();
    browser->cellText(1, 1);
    // ASSERT, since the next line reads the first entry and must not run on an empty list.
    ASSERT_EQ(errors.seen.size(), 1u);
    EXPECT_EQ(errors.seen[0].subSystem, "EXPR");
}

TEST_F(BrowserTableTest, RefreshesOnceAfterASuspension) {
    ASSERT_TRUE(browser->Use(&server, {"NAME"}));

    // The server suspended: nothing reaches the grid; the first notification afterwards
    // finds the serial moved on and gathers the rows once.
    EXPECT_EQ(resetsDuring([&] {
                  // Two appends, a delete and several moves fall between the suspension and its
                  // end. The grid must answer them with one reset, not with one for each change.
                  server.suspendNotification();
                  server.append();
                  server.fieldPut("NAME", "Vogel");
                  server.append();
                  server.fieldPut("NAME", "Wolf");
                  server.goTo(1);
                  server.deleteRecord();
                  server.goTop();
                  server.resetNotification();
                  server.notify(dbf::Notification::RecordChange);
              }),
              1);
    // Schulz, record 1, was deleted in the suspension and the two new records joined at the end:
    // five less one plus two gives six rows.
    EXPECT_EQ(columnTexts(*browser, 1),
              (Strings{"Meier", "Becker", "Zander", "Fuchs", "Vogel", "Wolf"}));

    // The grid suspended: the notifications pile up and count once at the end.
    EXPECT_EQ(resetsDuring([&] {
                  browser->SuspendNotification();
                  server.goTop();
                  server.skip(2);
                  server.append();
                  server.fieldPut("NAME", "Xaver");
                  server.goTop();
                  // The server already holds Xaver, yet the suspended grid still shows its earlier
                  // six rows. The seventh appears after ResetNotification.
                  EXPECT_EQ(browser->rowCount(), 6);
                  browser->ResetNotification();
              }),
              1);
    EXPECT_EQ(browser->rowCount(), 7);
    // The grid also catches up with the position: the last move in the suspension went to the top.
    EXPECT_EQ(browser->CurrentRow(), 1);

    // Nothing happened meanwhile: nothing to gather.
    EXPECT_EQ(resetsDuring([&] {
                  browser->SuspendNotification();
                  browser->ResetNotification();
              }),
              0);
}

TEST_F(BrowserTableTest, ASilentChangeIsCaughtAtTheNextRepaint) {
    ASSERT_TRUE(browser->Use(&server, {"NAME"}));
    // A hidden widget is not painted, so the window must be visible for the repaint below to reach
    // the grid's paint code.
    owner.show();
    QApplication::processEvents();
    server.setOrder(1);  // tells no client
    browser->view()->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(columnTexts(*browser, 1), (Strings{"Becker", "Fuchs", "Meier", "Schulz", "Zander"}));
}

TEST_F(BrowserTableTest, DoubleClicksKeysAndContextMenusReachTheOwner) {
    ASSERT_TRUE(browser->Use(&server, {"NAME"}));
    owner.show();
    QApplication::processEvents();
    gridtest::doubleClickCell(browser->view(), 2, 1);
    // The double click also selects: Meier in row 2 is record 3, and the owner hears of the
    // selection before the double click.
    EXPECT_EQ(server.recNo(), 3u);

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(browser->view(), &release);
    QWidget* vp = browser->view()->viewport();
    // Model index 3 is the fourth row. The rectangle is in viewport coordinates, so the event goes
    // to the viewport and not to the view.
    const QPoint p = browser->view()->visualRect(browser->model()->index(3, 0)).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, p, vp->mapToGlobal(p));
    QApplication::sendEvent(vp, &menu);
    // The key is reported with the current row 2, the context menu with the row under the pointer,
    // 4. The menu brings no selection report of its own.
    EXPECT_EQ(owner.events, (Strings{"CELLSELECT BBKUNDE 2", "CELLDOUBLECLICK BBKUNDE 2",
                                     "KEYUP 13 BBKUNDE 2", "CONTEXTMENU BBKUNDE 4"}));
}

// A window that hears of its grid through its command table only.
class DLGLISTE : public gui::Window {
    TARVIK_COMMANDS
public:
    DLGLISTE() : gui::Window(nullptr, gui::Placement::TopLevel) {}
    int doubleClicks = 0;
    void CELLDOUBLECLICK() { ++doubleClicks; }
};
// Ties the name of the grid's report to the method that counts it.
TARVIK_COMMAND_TABLE(DLGLISTE, gui::Window, {"CELLDOUBLECLICK", &DLGLISTE::CELLDOUBLECLICK})

// Captions in capitals are wider than as many average characters: "ADRESSNR" over a field of
// six lost its last letter. A grid's own widths show each caption whole, with the font in use.
TEST_F(BrowserTableTest, DerivedWidthsShowEveryCaptionWhole) {
    const std::string addresses = folder / "Adressen.dbf";
    // Six of the seven captions matter for their length against the field: WERBUNG stands over one
    // character and VERDIENST over three, so widths taken from the fields alone would cut them.
    ASSERT_TRUE(dbf::DbServer::create(addresses, {{"ADRESSNR", 'C', 6, 0},
                                                  {"ANREDE", 'C', 11, 0},
                                                  {"GEBDAT", 'D', 8, 0},
                                                  {"PLZ", 'C', 5, 0},
                                                  {"BERUFNR", 'C', 4, 0},
                                                  {"WERBUNG", 'L', 1, 0},
                                                  {"VERDIENST", 'N', 3, 0}}));
    dbf::DbServer table;
    ASSERT_TRUE(table.open(addresses));
    ASSERT_TRUE(browser->Use(&table));
    browser->GetColumn("PLZ")->Caption("Post-\r\nleitzahl");
    // With no width of its own the column leaves the choice to the grid, which has to fit the
    // longer caption line, "leitzahl".
    browser->GetColumn("PLZ")->Width(0);
    browser->Recalculate();
    // Lists the texts that are cut off, each with its control and column counted from 1, as in
    // "BBKUNDE[1] ADRESSNR". Other kinds of misfit are left out.
    const auto clipped = [&] {
        std::vector<std::string> columns;
        for (const gui::test::Misfit& m : gui::test::misfits(owner))
            if (m.problem == "clipped") columns.push_back(m.control + " " + m.text);
        return columns;
    };
    EXPECT_EQ(clipped(), Strings{});

    // A width the program asks for never cuts the caption or a date; one the user dragged is
    // shown as it is, and the check sees the narrow column.
    browser->GetColumn("ADRESSNR")->Width(40);
    browser->GetColumn("GEBDAT")->Width(20);
    browser->Recalculate();
    EXPECT_EQ(clipped(), Strings{});
    // Model column 2 is GEBDAT. It was asked to be 20 wide and comes out more than twice that.
    EXPECT_GT(browser->view()->columnWidth(2), 40);
    browser->GetColumn("ADRESSNR")->UserWidth(40);
    browser->Recalculate();
    EXPECT_EQ(clipped(), Strings{"BBKUNDE[1] ADRESSNR"}) << "the check sees a narrow column";
    // The local table is destroyed before the fixture's grid, so the grid lets go of it here. The
    // cast picks the overload of Use, which a bare nullptr would leave open.
    browser->Use(static_cast<dbf::DbServer*>(nullptr));
}

TEST_F(BrowserTableTest, AFormRowMakesTheGridAndTheCommandTableHearsItsDoubleClick) {
    DLGLISTE dialog;
    static constexpr gui::ControlRow kRows[] = {{.id = 102,
                                                 .kind = gui::ControlKind::CustomControl,
                                                 .name = "BBROWSERTABELLE",
                                                 .x = 8,
                                                 .y = 34,
                                                 .width = 196,
                                                 .height = 79,
                                                 .className = "bBrowser"}};
    static constexpr gui::FormSpec kForm{
        .name = "DLGLISTE", .width = 270, .height = 140, .controls = kRows};
    // The form row's className decides which control is made; the lookup by name below has to find
    // a grid::Browser.
    gui::buildForm(dialog, kForm);
    auto* grid = dialog.control<grid::Browser>("BBROWSERTABELLE");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->Use(&server, {"NAME"}));
    dialog.show();
    QApplication::processEvents();
    gridtest::doubleClickCell(grid->view(), 1, 1);
    EXPECT_EQ(dialog.doubleClicks, 1);
}

TEST_F(BrowserTableTest, EditedCellsAreWrittenThroughTheServer) {
    ASSERT_TRUE(browser->Use(&server, {"NAME", "BETRAG", "AKTIV"}));
    QAbstractItemModel* m = browser->model();
    EXPECT_FALSE(m->flags(m->index(1, 0)) & Qt::ItemIsEditable);
    // A cell that is not editable refuses the write itself, not just the opening of an editor.
    EXPECT_FALSE(m->setData(m->index(1, 0), "Neu", Qt::EditRole));

    browser->Editable(true);
    // A column can be closed to editing within an editable grid; its own setting wins.
    browser->GetColumn("BETRAG")->Editable(false);
    EXPECT_TRUE(m->flags(m->index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(1, 2)) & Qt::ItemIsUserCheckable);

    ASSERT_TRUE(m->setData(m->index(1, 0), "Mayr", Qt::EditRole));
    EXPECT_EQ(server.recNo(), 3u) << "the edited row's record became current";
    // The field value comes padded with blanks to its ten characters, hence the trim.
    EXPECT_EQ(rt::rtrim(server.fieldGet("NAME").asString()), "Mayr");
    EXPECT_EQ(browser->cellText(2, 1), "Mayr");
    ASSERT_TRUE(m->setData(m->index(1, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(server.fieldGet("AKTIV").asLogic());

    browser->GetColumn("BETRAG")->Editable(true);
    // Typed the German way: the point groups thousands and the comma starts the decimals, giving
    // 1234.5. Model row 3 is Zander, record 5.
    ASSERT_TRUE(m->setData(m->index(3, 1), "1.234,50", Qt::EditRole));
    server.goTo(5);
    EXPECT_DOUBLE_EQ(server.fieldGet("BETRAG").asNumber(), 1234.5);
    // The cell shows the amount as every amount is shown, and its text taken back unchanged
    // (an editor opened and left) stores the same amount.
    const QString shown = QString::fromStdString(browser->cellText(4, 2));
    EXPECT_EQ(shown.toStdString(), "1.234,50");
    ASSERT_TRUE(m->setData(m->index(3, 1), shown, Qt::EditRole));
    server.goTo(5);
    EXPECT_DOUBLE_EQ(server.fieldGet("BETRAG").asNumber(), 1234.5);
}

TEST_F(BrowserTableTest, ColumnsAndSettingsAsTheProgramSetsThem) {
    gridtest::Errors errors;
    // The unknown field makes Use report an error and return false, but the columns for the two
    // good names are still made.
    EXPECT_FALSE(browser->Use(&server, {"NAME", "NIX", "ORT"}));
    ASSERT_EQ(errors.seen.size(), 1u);
    EXPECT_EQ(errors.seen[0].genCode, rt::kGenArgument);
    EXPECT_EQ(browser->ColumnCount(), 2);

    // Column names are found regardless of case.
    grid::Column* name = browser->GetColumn("name");
    ASSERT_NE(name, nullptr);
    // The server has this field, but no column was made for it, so the lookup gives null.
    EXPECT_EQ(browser->GetColumn("BETRAG"), nullptr);
    name->Width(285);
    name->Caption("Bezeichnung");
    // Applies the new width to the view.
    browser->Recalculate();
    EXPECT_EQ(browser->view()->columnWidth(0), 285);
    EXPECT_EQ(browser->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Bezeichnung");
    name->Picture("@!");
    EXPECT_EQ(browser->cellText(1, 1), "SCHULZ");
    name->Picture("");

    browser->AddColumn(grid::Column::expression("TRIM(NAME) + ', ' + ORT", "Wer"));
    // Adding a column appends it to the column list; opening it at position 1 puts it before NAME,
    // which moves to the second place.
    ASSERT_TRUE(browser->OpenColumn(browser->ColumnList().back(), 1));
    EXPECT_EQ(browser->cellText(1, 1), "Schulz, Bonn");
    EXPECT_EQ(browser->cellText(1, 2), "Schulz");

    browser->Freeze(2);
    browser->RowHeight(18);
    owner.show();
    QApplication::processEvents();
    // The frozen columns are drawn by a second table view inside the first. With two frozen, it
    // shows model columns 0 and 1 and hides column 2.
    const auto frozen = browser->view()->findChildren<QTableView*>();
    ASSERT_EQ(frozen.size(), 1);
    EXPECT_TRUE(frozen[0]->isVisible());
    EXPECT_FALSE(frozen[0]->isColumnHidden(1));
    EXPECT_TRUE(frozen[0]->isColumnHidden(2));
    EXPECT_EQ(browser->view()->rowHeight(0), 18);

    // A later Use replaces the columns; closing the server empties the grid.
    ASSERT_TRUE(browser->Use(&server, {"ORT"}));
    EXPECT_EQ(browser->ColumnCount(), 1);
    EXPECT_EQ(browser->GetColumn("NAME"), nullptr);
    ASSERT_TRUE(server.close());
    EXPECT_EQ(browser->rowCount(), 0);
    // The grid drops its pointer when the server closes, without a call to Use.
    EXPECT_EQ(browser->server(), nullptr);
}

TEST_F(BrowserTableTest, TheBrowseViewOfADataWindowMayBeReplacedUnderTheGrid) {
    gui::DataWindow window(nullptr, gui::Placement::TopLevel);
    window.use(&server);
    auto& list = static_cast<grid::Browser&>(
        window.addControl(std::make_unique<grid::Browser>(window, 1, "BROWSER")));
    ASSERT_TRUE(list.Use(&server, {"NAME"}));
    grid::setAsBrowseView(window, list);
    ASSERT_TRUE(window.viewAs(gui::DataWindow::View::Browse));
    EXPECT_TRUE(window.browser()->isAncestorOf(list.view()));

    // Another browse view takes the place: the window deletes its old one, not the grid's.
    window.setBrowser(nullptr);
    ASSERT_NE(list.view(), nullptr);
    EXPECT_TRUE(list.view()->isHidden());
    // The grid still follows the server without a visible place: from record 1 the skip passes the
    // deleted record 2 to Meier, row 2.
    server.skip(1);
    EXPECT_EQ(list.CurrentRow(), 2);
    EXPECT_EQ(list.cellText(2, 1), "Meier");
    // The window lets go of the fixture's server before it is destroyed itself.
    window.use(nullptr);
}

}  // namespace
