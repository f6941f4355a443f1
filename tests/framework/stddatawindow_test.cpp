// STDDATAWINDOW: the table viewer opens a file and shows it in its browse view; its menu's
// delete, end and close commands act on the viewer and its table only.

#include "framework/stddatawindow.h"

#include <QApplication>

#include <string>

#include "framework/mendata.h"
#include "framework/tablebrowseview.h"
#include "platform/gui/toolbar.h"
#include "tests/framework/datawintest.h"

namespace {

class StdDataWindowTest : public ::testing::Test {
protected:
    void SetUp() override { path = dwtest::makeCustomers(folder, {"Meier", "Schulz", "Wagner"}); }

    static fw::TableBrowseView* view(const fw::STDDATAWINDOW& w) {
        return dynamic_cast<fw::TableBrowseView*>(w.browser());
    }

    testsupport::ScratchFolder folder;
    std::string path;
    dwtest::TestShell shell;
};

TEST_F(StdDataWindowTest, OpensTheFileAndShowsItInBrowseView) {
    {  // one record marked as deleted stays hidden
        dbf::DbServer s;
        ASSERT_TRUE(s.open(path));
        s.goTo(2);
        ASSERT_TRUE(s.deleteRecord());
    }
    fw::STDDATAWINDOW* viewer = shell.NEWDATAWINDOW(path);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->caption(), "Anzeige DBF: " + path);
    EXPECT_EQ(viewer->currentView(), gui::DataWindow::View::Browse);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(shell.registeredChildren().empty());
    ASSERT_NE(viewer->menu(), nullptr);
    EXPECT_NE(viewer->menu()->toolBar(), nullptr);

    fw::TableBrowseView* v = view(*viewer);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->columnCount(), 3);
    EXPECT_EQ(v->columnCaption(0), "NAME");
    EXPECT_EQ(v->columnCaption(2), "BETRAG");
    ASSERT_EQ(v->rowCount(), 2);
    EXPECT_EQ(v->cellText(0, 0), "Meier");
    EXPECT_EQ(v->cellText(1, 0), "Wagner");
    EXPECT_EQ(v->cellText(1, 2), "30,00");
    EXPECT_EQ(v->recordOf(1), 3u);
    EXPECT_EQ(v->currentIndex().row(), 0);

    // A row the user picks becomes the current record.
    v->setCurrentIndex(v->model()->index(1, 0));
    EXPECT_EQ(viewer->server()->recNo(), 3u);
    viewer->destroy();
    QApplication::processEvents();
}

// Without a form the viewer used to come up as a bare title bar.
TEST_F(StdDataWindowTest, OpensWithRoomForItsRowsInTheMainWindow) {
    struct Case {
        gui::Size shellSize;
    };
    for (const Case c : {Case{{1000, 750}}, Case{{560, 420}}}) {
        SCOPED_TRACE(std::to_string(c.shellSize.width) + "x" + std::to_string(c.shellSize.height));
        shell.setSize(c.shellSize);
        shell.show();
        QApplication::processEvents();
        fw::STDDATAWINDOW* viewer = shell.NEWDATAWINDOW(path);
        QApplication::processEvents();
        const gui::Size area = viewer->areaSize();
        const gui::Size size = viewer->size();
        // Never less than a few rows of a few columns, and inside an area that has room.
        EXPECT_GE(size.width, 480);
        EXPECT_GE(size.height, 320);
        if (area.width >= 640) {
            EXPECT_LE(size.width, area.width);
        }
        if (area.height >= 427) {
            EXPECT_LE(size.height, area.height);
        }
        EXPECT_GE(view(*viewer)->height(), 200);
        viewer->destroy();
        QApplication::processEvents();
    }
}

TEST_F(StdDataWindowTest, DeleteOnTheLastRecordLeavesTheTableAtItsEnd) {
    fw::STDDATAWINDOW* viewer = shell.NEWDATAWINDOW(path);
    dbf::DbServer* server = viewer->server();
    ASSERT_TRUE(server->goBottom());
    ASSERT_TRUE(viewer->menu()->choose(fw::mendata::DATENSATZLOESCHEN));
    EXPECT_TRUE(server->eof());
    QApplication::processEvents();
    EXPECT_EQ(view(*viewer)->rowCount(), 2);
    EXPECT_TRUE(shell.ran.empty());

    // No question is asked; the next delete takes the first record and moves to the second.
    server->goTop();
    viewer->menu()->toolBar()->click(fw::mendata::DATENSATZLOESCHEN);
    EXPECT_EQ(server->recNo(), 2u);
    QApplication::processEvents();
    EXPECT_EQ(view(*viewer)->rowCount(), 1);
    viewer->destroy();
    QApplication::processEvents();

    dbf::DbServer check;
    ASSERT_TRUE(check.open(path));
    EXPECT_EQ(check.countVisible(), 1u);
}

TEST_F(StdDataWindowTest, EndAndCloseCommandsCloseTheViewerOnly) {
    for (int command : {fw::mendata::DATEIENDE, fw::mendata::FENSTERSCHLIESSEN}) {
        fw::STDDATAWINDOW* viewer = shell.NEWDATAWINDOW(path);
        viewer->menu()->choose(command);
        EXPECT_TRUE(viewer->isDestroyed()) << command;
        EXPECT_EQ(viewer->server(), nullptr) << command;
        QApplication::processEvents();  // the viewer is deleted
        EXPECT_FALSE(shell.isDestroyed());
        EXPECT_TRUE(shell.ran.empty());  // the main window's end command did not run
    }
    // The table is free again: it can be opened exclusively.
    dbf::DbServer check;
    EXPECT_TRUE(check.open(path, false));
}

TEST_F(StdDataWindowTest, AServerPassedInStaysTheCallers) {
    dbf::DbServer server;
    ASSERT_TRUE(server.open(path, false));  // exclusive: the view reads through it
    ASSERT_TRUE(server.goTo(2));
    {
        fw::STDDATAWINDOW viewer(nullptr, "Kunde.dbf", false, &server);
        EXPECT_EQ(viewer.caption(), "Anzeige DBF: Kunde.dbf");
        EXPECT_EQ(viewer.server(), &server);
        ASSERT_NE(view(viewer), nullptr);
        EXPECT_EQ(view(viewer)->rowCount(), 3);
        EXPECT_EQ(server.recNo(), 2u);  // reading the rows left the record where it was
        EXPECT_EQ(view(viewer)->currentIndex().row(), 1);
    }
    EXPECT_TRUE(server.used());
    EXPECT_EQ(server.recNo(), 2u);
}

TEST_F(StdDataWindowTest, AFileThatCannotBeOpenedGivesAnEmptyViewer) {
    dwtest::QuietErrors errors;
    fw::STDDATAWINDOW viewer(nullptr, folder / "Fehlt.dbf");
    EXPECT_GE(errors.count, 1);
    EXPECT_EQ(viewer.server(), nullptr);
    EXPECT_EQ(viewer.browser(), nullptr);
    EXPECT_FALSE(viewer.viewAs(gui::DataWindow::View::Browse));
    viewer.DATENSATZLOESCHEN();  // nothing to delete, nothing breaks
    EXPECT_EQ(viewer.caption(), "Anzeige DBF: " + (folder / "Fehlt.dbf"));
}

}  // namespace
