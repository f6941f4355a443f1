// The array server's grid bridge: the grid follows the program, the user's edits reach the server.

#include "framework/commission/arrayservergrid.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>

#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/dbsettings.h"
#include "platform/grid/browser.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"
#include "tests/framework/fwtest.h"

namespace {

using rt::Value;

class Refuser : public dbf::DbClient {
public:
    // Records the code before it decides, so a refused question is in the list too. Only
    // IntentToMove can be refused.
    bool notify(dbf::Notification code, const Value&) override {
        codes.push_back(int(code));
        return code != dbf::Notification::IntentToMove || allowMoves;
    }
    std::vector<int> codes;
    bool allowMoves = true;
};

class GridOwner : public gui::Window {
public:
    GridOwner() : gui::Window(nullptr, gui::Placement::TopLevel) {
        setClientSize({400, 300});
        // The window owns the browser through addControl; this plain pointer is valid only as long
        // as the window lives.
        browser = static_cast<grid::Browser*>(
            &addControl(std::make_unique<grid::Browser>(*this, 100, "BBZEILEN")));
        browser->setGeometry({5, 5, 390, 290});
    }
    grid::Browser* browser;
};

class FwcArrayServerGridTest : public ::testing::Test {
protected:
    // Built from the inside out: rows, the server over them, the bridge over the server, then the
    // window whose browser shows the bridge's grid server. The test keeps rows as well, to see
    // what reaches the caller's array.
    void SetUp() override {
        dbf::dbSettings().hideDeleted = true;
        rows = Value::array();
        for (const char* name : {"Albers", "Meier", "Zorn", "Brandt"})
            rows.asArray()->push_back(Value::array({Value(name), Value(10.0)}));
        server = std::make_unique<fwc::ARRAYSERVER>(
            Value::array({Value::array({Value("NAME"), Value("C"), Value(10), Value(0)}),
                          Value::array({Value("BETRAG"), Value("N"), Value(8), Value(2)})}),
            rows);
        bridge = std::make_unique<fwc::ARRAYSERVERGRID>(*server);
        owner = std::make_unique<GridOwner>();
        ASSERT_TRUE(browser().Use(&bridge->gridServer(), {"NAME", "BETRAG"}));
        fwtest::activate(*owner);
    }
    // Takes the reverse way. The browser lets go of the bridge's grid server before either is
    // destroyed, and the bridge goes before the server it was built on. The cast gives the null
    // pointer the type that Use needs to pick its overload.
    void TearDown() override {
        browser().Use(static_cast<grid::ArrayServer*>(nullptr));
        owner.reset();
        bridge.reset();
    }
    grid::Browser& browser() { return *owner->browser; }
    // Reads the cells as displayed, so a test sees the grid's state and not the server's. Trailing
    // blanks are cut for the comparison.
    std::vector<std::string> names() {
        std::vector<std::string> list;
        for (int r = 1; r <= browser().rowCount(); ++r)
            list.push_back(rt::rtrim(browser().cellText(r, 1)));
        return list;
    }
    // Sets the current index through Qt's selection model, so the change starts in the grid and
    // has to find its way to the server. Rows count from 1 here and from 0 in Qt.
    void chooseRow(int row) {
        QTableView* v = browser().view();
        v->selectionModel()->setCurrentIndex(
            v->model()->index(row - 1, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    Value rows;
    std::unique_ptr<fwc::ARRAYSERVER> server;
    std::unique_ptr<fwc::ARRAYSERVERGRID> bridge;
    std::unique_ptr<GridOwner> owner;
};

TEST_F(FwcArrayServerGridTest, TheGridShowsTheRowsAndFollowsTheProgramsChanges) {
    EXPECT_EQ(names(), (std::vector<std::string>{"Albers", "Meier", "Zorn", "Brandt"}));
    server->GOTO(3);
    EXPECT_EQ(browser().CurrentRow(), 3);

    // The grid shows the new name while it is still only in the server's buffer, before any commit
    // or move.
    server->FIELDPUT(Value("NAME"), Value("Zander"));
    EXPECT_EQ(names()[2], "Zander");

    // Row 2 is marked and then left, and Meier is gone from the list. With the switch off all four
    // rows are back.
    server->GOTO(2);
    server->DELETE();
    server->GOTOP();
    EXPECT_EQ(names(), (std::vector<std::string>{"Albers", "Zander", "Brandt"}));
    server->SETDELETED(Value(false));
    EXPECT_EQ(browser().rowCount(), 4);

    // The appended row becomes the grid's current row, the fifth, and follows each put.
    server->APPEND();
    server->FIELDPUT(Value("NAME"), Value("Neu"));
    server->FIELDPUT(Value("BETRAG"), Value(7.5));
    EXPECT_EQ(browser().rowCount(), 5);
    EXPECT_EQ(browser().CurrentRow(), 5);
    EXPECT_EQ(names().back(), "Neu");

    // With hiding on again, five rows can be shown only if the recall lifted the mark on row 2 and
    // resync brought the grid up to date.
    server->SETDELETED(Value(true));
    server->RECALLALL();
    bridge->resync();
    EXPECT_EQ(browser().rowCount(), 5);
}

TEST_F(FwcArrayServerGridTest, TheUsersRowAndEditsReachTheServerUnlessItsClientsRefuse) {
    Refuser client;
    server->REGISTERCLIENT(&client);
    chooseRow(3);
    EXPECT_EQ(server->RECNO(), 3u);
    EXPECT_EQ(server->FIELDGET(Value("NAME")).asString(), "Zorn");

    // The server asks its clients before it follows the grid. On a refusal it stays on row 3, and
    // the grid has to return there.
    client.allowMoves = false;
    chooseRow(1);
    QApplication::processEvents();  // the grid goes back once Qt is done with the change
    EXPECT_EQ(server->RECNO(), 3u);
    EXPECT_EQ(browser().CurrentRow(), 3);
    client.allowMoves = true;

    browser().Editable(true);
    QAbstractItemModel* m = browser().model();
    // Drops the codes of the earlier moves, so the edit must account for the single -1.
    client.codes.clear();
    // Qt's row 2 and column 0 are row 3 and NAME. The edit goes into the server's buffer; the
    // caller's array has it after COMMIT.
    ASSERT_TRUE(m->setData(m->index(2, 0), "Zimmer", Qt::EditRole));
    EXPECT_EQ(server->FIELDGET(Value("NAME")).asString(), "Zimmer");
    EXPECT_EQ(client.codes, std::vector<int>{-1});
    server->COMMIT();
    EXPECT_EQ((*(*rows.asArray())[2].asArray())[0].asString(), "Zimmer");

    // A number too wide for its field is refused in words and the cell shows the old one again.
    gui::test::ModalScript script;
    // The box must be announced before the edit, since it opens inside setData. 1234567.00 needs
    // ten places where BETRAG has eight.
    script.expectBox(gui::BoxAnswer::Ok, "zu groß");
    m->setData(m->index(2, 1), "1.234.567,00", Qt::EditRole);
    // Both sides are checked: a refused value may stay neither in the server nor in the grid's
    // copy.
    EXPECT_EQ(server->FIELDGET(Value("BETRAG")).asNumber(), 10);
    EXPECT_EQ(bridge->gridServer().fieldGet("BETRAG").asNumber(), 10);
    // The client is local to this test while the server lives on in the fixture, so it must be
    // signed off before it goes out of scope.
    server->UNREGISTERCLIENT(&client);
}

}  // namespace
