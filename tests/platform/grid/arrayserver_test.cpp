// The array server: rows in memory moved like a table, its orders and their information, and
// a grid over it sorted by caption clicks.

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <memory>

#include <gtest/gtest.h>

#include "platform/dbf/dbsettings.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"
#include "tests/platform/grid/gridtest.h"

namespace {

using grid::ArrayOrderInfo;
using grid::ArrayServer;
using Strings = std::vector<std::string>;

// The rows as a reminder page builds them: {AdressNr, NName, GebDat, Beitrag}.
rt::Value structure() {
    auto field = [](const char* name, const char* type, int len, int dec) {
        return rt::Value::array({name, type, len, dec});
    };
    return rt::Value::array({field("AdressNr", "C", 6, 0), field("NName", "C", 10, 0),
                             field("GebDat", "D", 8, 0), field("Beitrag", "N", 10, 2)});
}

rt::Value rows() {
    auto row = [](const char* nr, const char* name, int y, int m, int d, double beitrag) {
        return rt::Value::array({nr, name, rt::Date::fromYmd(y, m, d), beitrag});
    };
    return rt::Value::array(
        {row("000001", "Weber", 1960, 3, 9, 120.5), row("000002", "Adam", 1971, 12, 1, 80),
         row("000003", "Keller", 1955, 3, 2, 300), row("000004", "Adam", 1990, 7, 21, 80),
         row("000005", "Roth", 1948, 1, 30, 45)});
}

// The values of one field, walking the server from the top as a report does.
Strings walk(ArrayServer& s, const char* field) {
    Strings out;
    s.goTop();
    while (!s.eof()) {
        const rt::Value v = s.fieldGet(field);
        out.push_back(v.isString() ? rt::rtrim(v.asString()) : rt::toDisplayText(v));
        s.skip(1);
    }
    return out;
}

class ArrayServerTest : public ::testing::Test {
protected:
    gridtest::Settings settings;
    ArrayServer server{structure(), rows(), 2};
    // An editable grid over the server showing number, name and premium.
    grid::Browser& editableGrid(gridtest::OwnerWindow& owner) {
        auto& browser = static_cast<grid::Browser&>(
            owner.addControl(std::make_unique<grid::Browser>(owner, 107, "BBSTORNO")));
        EXPECT_TRUE(browser.Use(&server, {}));
        for (const char* field : {"AdressNr", "NName", "Beitrag"})
            browser.OpenColumn(browser.AddColumn(std::make_unique<grid::Column>(field)));
        browser.Editable(true);
        return browser;
    }
};

TEST_F(ArrayServerTest, MovesLikeATableAndHidesDeletedAndFilteredRows) {
    EXPECT_EQ(server.fCount(), 4);
    EXPECT_EQ(server.fieldPos("nname"), 2);
    EXPECT_EQ(walk(server, "NNAME"), (Strings{"Weber", "Adam", "Keller", "Adam", "Roth"}));
    EXPECT_TRUE(server.eof());
    EXPECT_EQ(server.recNo(), 6u);

    server.goTo(2);
    server.deleteRecord();
    ASSERT_TRUE(server.setFilter("Beitrag < 200"));
    EXPECT_EQ(walk(server, "AdressNr"), (Strings{"000001", "000004", "000005"}));
    EXPECT_EQ(server.countVisible(), 3u);

    // Backwards past the first visible row: bof, standing on it; from the end: the last one.
    server.goTop();
    server.skip(-1);
    EXPECT_TRUE(server.bof());
    EXPECT_EQ(server.recNo(), 1u);
    server.goBottom();
    server.skip(1);
    EXPECT_TRUE(server.eof());
    server.skip(-1);
    EXPECT_EQ(server.recNo(), 5u);
    // goTo reaches a hidden row.
    server.goTo(3);
    EXPECT_EQ(rt::rtrim(server.fieldGet("NName").asString()), "Keller");

    server.clearFilter();
    server.goTo(2);
    server.recall();
    EXPECT_EQ(server.countVisible(), 5u);
}

TEST_F(ArrayServerTest, RowsTakenFromTheTopOneByOneLeaveTheNextRowOnTop) {
    // As a grid's rows are moved away one by one: each time the next row is the top.
    for (std::uint32_t recno = 1; recno <= 5; ++recno) {
        server.goTop();
        ASSERT_EQ(server.recNo(), recno);
        server.deleteRecord();
    }
    server.goTop();
    EXPECT_TRUE(server.eof());
    server.append();
    server.goTop();
    EXPECT_EQ(server.recNo(), 6u);
    // A row brought back comes first again, as does every deleted row once they are shown.
    server.goTo(2);
    server.recall();
    server.goTop();
    EXPECT_EQ(server.recNo(), 2u);
    server.deleteRecord();
    server.goTop();
    EXPECT_EQ(server.recNo(), 6u);
    dbf::dbSettings().hideDeleted = false;
    server.goTop();
    EXPECT_EQ(server.recNo(), 1u);
    dbf::dbSettings().hideDeleted = true;
    // Another order has rows of its own on top; a filter walks from the top too.
    ASSERT_TRUE(server.CreateOrder("Server:AdressNr", {}, {}, true));
    EXPECT_EQ(server.recNo(), 6u);
    server.goTo(4);
    server.recall();
    server.goTop();
    EXPECT_EQ(server.recNo(), 4u);
    ASSERT_TRUE(server.setFilter("Beitrag == 0"));
    server.goTop();
    EXPECT_EQ(server.recNo(), 6u);
    server.clearFilter();
    server.goTop();
    EXPECT_EQ(server.recNo(), 4u);
}

TEST_F(ArrayServerTest, TakenRowsComeInRowOrderAndLeaveTheServerEmpty) {
    ASSERT_TRUE(server.CreateOrder("NName"));
    server.goTo(2);
    server.deleteRecord();
    const std::uint64_t serial = server.changeSerial();
    std::vector<std::vector<rt::Value>> taken = server.takeRows();
    ASSERT_EQ(taken.size(), 5u);
    Strings names;
    for (const auto& row : taken) {
        ASSERT_EQ(row.size(), 4u);
        names.push_back(rt::rtrim(row[1].asString()));
    }
    // Row order, not the order's, and the deleted row as well.
    EXPECT_EQ(names, (Strings{"Weber", "Adam", "Keller", "Adam", "Roth"}));
    EXPECT_EQ(taken[0][0].asString(), "000001");
    EXPECT_EQ(taken[4][3].asNumber(), 45);
    EXPECT_GT(server.changeSerial(), serial);
    EXPECT_EQ(server.lastRec(), 0u);
    EXPECT_TRUE(server.eof());
    server.goTop();
    EXPECT_TRUE(server.eof());
    EXPECT_EQ(server.countVisible(), 0u);
    EXPECT_EQ(server.orderKeyNo(), 0u);
    EXPECT_TRUE(server.fieldGet("NName").isString());
    // Rows appended afterwards are numbered from 1 again and sorted by the kept order.
    ASSERT_TRUE(server.append());
    ASSERT_TRUE(server.fieldPut("NName", rt::Value("Zorn")));
    ASSERT_TRUE(server.append());
    ASSERT_TRUE(server.fieldPut("NName", rt::Value("Bauer")));
    EXPECT_EQ(server.recNo(), 2u);
    EXPECT_EQ(walk(server, "NName"), (Strings{"Bauer", "Zorn"}));
}

TEST_F(ArrayServerTest, OrdersSortByTheirKeyAndReportWhatTheyAre) {
    EXPECT_EQ(server.OrderInfo(ArrayOrderInfo::Active).asNumber(), 0);
    EXPECT_FALSE(server.OrderInfo(22).asLogic());

    struct Case {
        const char* key;
        bool descending;
        Strings numbers;
    };
    const Case cases[] = {
        // Equal keys keep their row order in both directions.
        {"Server:NName", false, {"000002", "000004", "000003", "000005", "000001"}},
        {"Server:NName", true, {"000001", "000005", "000003", "000002", "000004"}},
        {"Beitrag", false, {"000005", "000002", "000004", "000001", "000003"}},
        {"Server:GebDat", false, {"000005", "000003", "000001", "000002", "000004"}},
        {"Server:GebDat", true, {"000004", "000002", "000001", "000003", "000005"}},
        {"substr(dtos(Server:GebDat),-4)",
         false,
         {"000005", "000003", "000001", "000004", "000002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(server.CreateOrder(c.key, {}, {}, c.descending));
        EXPECT_EQ(walk(server, "AdressNr"), c.numbers);
        EXPECT_GT(server.OrderInfo(44).asNumber(), 0);
        EXPECT_EQ(server.OrderInfo(ArrayOrderInfo::Descending).asLogic(), c.descending);
        EXPECT_EQ(server.OrderInfo(ArrayOrderInfo::Expression).asString(), c.key);
    }
    server.goTop();
    EXPECT_EQ(server.orderKeyNo(), 1u);
    EXPECT_EQ(server.recNo(), 5u);

    // A changed key takes the row to its new place.
    server.setOrder(1);
    server.goTo(1);
    server.fieldPut("NName", "Aachen");
    EXPECT_EQ(walk(server, "NName"), (Strings{"Aachen", "Adam", "Adam", "Keller", "Roth"}));

    server.clearOrder();
    EXPECT_EQ(server.OrderInfo(44).asNumber(), 0);
    EXPECT_EQ(walk(server, "AdressNr").front(), "000001");
    EXPECT_EQ(server.orderCount(), 6);
}

// Dates sort as dates: the empty date first, rows of one date in their order in both
// directions.
TEST_F(ArrayServerTest, DatesSortWithTheEmptyDateFirstAndEqualDatesInRowOrder) {
    server.goTo(2);
    ASSERT_TRUE(server.fieldPut("GebDat", rt::Value(rt::Date::fromYmd(1990, 7, 21))));
    server.goTo(3);
    ASSERT_TRUE(server.fieldPut("GebDat", rt::Value(rt::Date())));
    ASSERT_TRUE(server.CreateOrder("Server:GebDat"));
    EXPECT_EQ(walk(server, "AdressNr"),
              (Strings{"000003", "000005", "000001", "000002", "000004"}));
    ASSERT_TRUE(server.CreateOrder("Server:GebDat", {}, {}, true));
    EXPECT_EQ(walk(server, "AdressNr"),
              (Strings{"000002", "000004", "000001", "000005", "000003"}));
}

TEST_F(ArrayServerTest, ACaptionClickSortsAndTheNextOneTurnsTheDirection) {
    ASSERT_TRUE(server.toggleSort("nname"));
    EXPECT_EQ(walk(server, "AdressNr").front(), "000002");
    ASSERT_TRUE(server.toggleSort("NNAME"));
    EXPECT_TRUE(server.OrderInfo(22).asLogic());
    EXPECT_EQ(walk(server, "NName").front(), "Weber");
    ASSERT_TRUE(server.toggleSort("Beitrag"));
    EXPECT_FALSE(server.OrderInfo(22).asLogic());
    EXPECT_EQ(walk(server, "AdressNr").front(), "000005");
    EXPECT_FALSE(server.toggleSort("Nix"));
}

TEST_F(ArrayServerTest, WritesNotifyAndWrongInputIsRefused) {
    gridtest::Errors errors;
    gridtest::RecordingClient client;
    server.registerClient(&client);

    server.goTo(1);
    EXPECT_FALSE(server.fieldPut("Beitrag", "viel"));
    EXPECT_FALSE(server.CreateOrder("Server:Nix"));
    EXPECT_TRUE(server.fieldGet("Nix").isNil());
    ASSERT_EQ(errors.seen.size(), 3u);
    EXPECT_EQ(errors.seen[0].genCode, rt::kGenDataType);
    EXPECT_EQ(errors.seen[1].subSystem, "EXPR");
    EXPECT_EQ(errors.seen[2].genCode, rt::kGenArgument);
    EXPECT_DOUBLE_EQ(server.fieldGet("Beitrag").asNumber(), 120.5);

    client.codes.clear();
    ASSERT_TRUE(server.append());
    EXPECT_EQ(server.recNo(), 6u);
    EXPECT_EQ(server.fieldGet("AdressNr").asString(), "      ");
    EXPECT_TRUE(server.fieldGet("GebDat").asDate().isEmpty());
    ASSERT_TRUE(server.deleteRecord());
    EXPECT_EQ(client.codes,
              (std::vector<int>{int(dbf::Notification::IntentToMove),
                                int(dbf::Notification::Append), int(dbf::Notification::Delete)}));

    // A client that refuses keeps the server where it is.
    client.refuseMoves = true;
    EXPECT_FALSE(server.goTop());
    EXPECT_EQ(server.recNo(), 6u);
    server.unregisterClient(&client);

    // A column description that is no array is refused and left out.
    ArrayServer broken(rt::Value::array({rt::Value::array({"Nr", "C", 3, 0}), rt::Value(7)}),
                       rt::Value::array({rt::Value::array({"abc", "zuviel"})}));
    EXPECT_EQ(broken.fCount(), 1);
    EXPECT_EQ(broken.fieldGet("Nr").asString(), "abc");
    EXPECT_EQ(errors.seen.size(), 4u);
}

// A text is put whole or not at all, measured as the table the rows go into measures it (an
// umlaut is one character, trailing blanks are no part of it): a longer one is a fault of the
// program, which the fault hook hears of (without one the handler, as a width error), and the
// row keeps what it held, never the text's first characters.
TEST_F(ArrayServerTest, ATextLongerThanItsColumnIsRefusedWholeAsAFaultOfTheProgram) {
    std::vector<std::string> faults;
    dbf::dbSettings().programFault = [&faults](const std::string& what) { faults.push_back(what); };
    server.goTo(1);
    struct Case {
        const char* text;
        bool taken;
    } cases[] = {
        {"Weberknech", true},         {"Weberknech   ", true}, {"Weberknecht", false},
        {"Weberkn...", true},         {"Weberkne...", false},  {"Müller-Lüd", true},
        {"Weberknecht-Mayer", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(server.fieldPut("NName", "Weber"));
        faults.clear();
        EXPECT_EQ(server.fieldPut("NName", rt::Value(c.text)), c.taken) << c.text;
        EXPECT_EQ(rt::rtrim(server.fieldGet("NName").asString()),
                  c.taken ? rt::rtrim(c.text) : std::string("Weber"))
            << c.text;
        EXPECT_EQ(faults.size(), c.taken ? 0u : 1u) << c.text;
    }
    ASSERT_TRUE(server.fieldPut("NName", "Weber"));
    faults.clear();
    EXPECT_FALSE(server.fieldPut("NName", "Weberknecht-Mayer"));
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("\"Weberknecht-Mayer\" of 17 characters was put into column NName"),
              std::string::npos)
        << faults[0];

    dbf::dbSettings().programFault = {};
    gridtest::Errors errors;
    EXPECT_FALSE(server.fieldPut("NName", "Weberknecht-Mayer"));
    ASSERT_EQ(errors.seen.size(), 1u);
    EXPECT_EQ(errors.seen[0].genCode, rt::kGenDataWidth);
    EXPECT_EQ(rt::rtrim(server.fieldGet("NName").asString()), "Weber");
}

TEST_F(ArrayServerTest, AGridOverTheArrayFollowsItsOrderAndCaptionClicks) {
    gridtest::OwnerWindow owner;
    auto& browser = static_cast<grid::Browser&>(
        owner.addControl(std::make_unique<grid::Browser>(owner, 107, "BBSTORNO")));
    ASSERT_TRUE(browser.Use(&server, {}));
    EXPECT_EQ(browser.ColumnCount(), 0);
    for (const char* field : {"AdressNr", "NName", "Beitrag"})
        browser.OpenColumn(browser.AddColumn(std::make_unique<grid::Column>(field)));
    browser.EnableCaptionClick(true);
    browser.ColorCondition().Add(grid::ColorCondition("Server:OrderKeyNo%2==0", &server,
                                                      std::nullopt, gui::Color{210, 210, 210}));
    ASSERT_TRUE(server.CreateOrder("Server:NName"));
    EXPECT_EQ(gridtest::columnTexts(browser, 2),
              (Strings{"Adam", "Adam", "Keller", "Roth", "Weber"}));
    EXPECT_EQ(browser.cellText(1, 3), "80,00");
    EXPECT_TRUE(browser.rowBackground(2).has_value());
    EXPECT_FALSE(browser.rowBackground(3).has_value());

    // Clicks on the caption of Beitrag: ascending, then descending.
    owner.show();
    QApplication::processEvents();
    QHeaderView* header = browser.view()->horizontalHeader();
    Q_EMIT header->sectionClicked(2);
    EXPECT_EQ(gridtest::columnTexts(browser, 1),
              (Strings{"000005", "000002", "000004", "000001", "000003"}));
    Q_EMIT header->sectionClicked(2);
    EXPECT_EQ(gridtest::columnTexts(browser, 1).front(), "000003");
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(owner.events, (Strings{"CAPTIONCLICK BBSTORNO 1", "CAPTIONCLICK BBSTORNO 1"}));

    // The user's row moves the array server; an appended row shows at once.
    owner.events.clear();
    QTableView* v = browser.view();
    v->selectionModel()->setCurrentIndex(
        v->model()->index(3, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(rt::rtrim(server.fieldGet("AdressNr").asString()), "000004");
    EXPECT_EQ(owner.events, Strings{"CELLSELECT BBSTORNO 4"});
    server.append();
    server.fieldPut("Beitrag", 500.0);
    EXPECT_EQ(browser.rowCount(), 6);
    EXPECT_EQ(browser.CurrentRow(), 1);
    EXPECT_EQ(browser.cellText(1, 3), "500,00");
}

TEST_F(ArrayServerTest, TabWritesTheCellAndTheUserGoesOnInTheSameRecord) {
    gridtest::OwnerWindow owner;
    grid::Browser& browser = editableGrid(owner);
    ASSERT_TRUE(server.CreateOrder("Server:NName"));
    owner.show();
    QApplication::setActiveWindow(browser.view()->window());
    QTableView* v = browser.view();
    // The name of the fourth row (Roth), typed over and left with Tab, as the user does it.
    const auto typeName = [&](const QString& name) {
        const QModelIndex cell = v->model()->index(3, 1);
        v->setCurrentIndex(cell);
        v->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(name);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(editor, &tab);
        QApplication::processEvents();
    };
    struct Case {
        const char* name;
        int row;  // where the record stands afterwards (1-based)
        bool editing;
    };
    // A name that keeps the row in its place leaves the next cell's editor open; one that
    // moves it in the order is followed there, and no other record becomes current.
    for (const Case& c : {Case{"Rothe", 4, true}, Case{"Zander", 5, false}}) {
        typeName(c.name);
        EXPECT_EQ(rt::rtrim(server.fieldGet("NName").asString()), c.name);
        EXPECT_EQ(rt::rtrim(server.fieldGet("AdressNr").asString()), "000005");
        EXPECT_EQ(browser.CurrentRow(), c.row) << c.name;
        EXPECT_EQ(browser.cellText(c.row, 2), c.name);
        auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        const bool editing = next != nullptr && next->isVisible();
        EXPECT_EQ(editing, c.editing) << c.name;
        if (editing) {
            EXPECT_EQ(v->currentIndex().column(), 2);
            EXPECT_EQ(next->text(), "45,00");
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(next, &escape);
        }
        // Zander is now the last row: the next case starts again from row 4 (Weber).
        server.goTo(5);
    }
}

TEST_F(ArrayServerTest, WhatTheUserBeganToTypeStaysWhenTheRowsAreShownAgain) {
    gridtest::OwnerWindow owner;
    grid::Browser& browser = editableGrid(owner);
    owner.show();
    QApplication::setActiveWindow(browser.view()->window());
    QTableView* v = browser.view();
    const QModelIndex cell = v->model()->index(1, 1);
    v->setCurrentIndex(cell);
    v->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    for (const QChar c : QString("Neum")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &key);
    }
    // Meanwhile the program writes another field of the same record, and the grid shows it.
    ASSERT_TRUE(server.fieldPut("Beitrag", rt::Value(77.0)));
    QApplication::processEvents();
    v->viewport()->repaint();
    EXPECT_TRUE(browser.cellText(2, 3).starts_with("77")) << browser.cellText(2, 3);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->text(), "Neum");
}

}  // namespace
