// What a user types into a grid cell reaches the table as meant, or is refused in the words the
// edits use while the user keeps the cell and the text; a number never shows as asterisks.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/column.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"
#include "tests/platform/grid/gridtest.h"

namespace {

class BrowserTypingTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder / "Posten.dbf";
        ASSERT_TRUE(dbf::DbServer::create(path, {{"NAME", 'C', 10, 0},
                                                 {"BETRAG", 'N', 9, 2},
                                                 {"MENGE", 'N', 3, 0},
                                                 {"SATZ", 'N', 9, 3},
                                                 {"DATUM", 'D', 8, 0}}));
        ASSERT_TRUE(server.open(path));
        for (const char* name : {"Erster", "Zweiter"}) {
            ASSERT_TRUE(server.append());
            server.fieldPut("NAME", name);
            server.fieldPut("BETRAG", 5.0);
            server.fieldPut("MENGE", 1.0);
            server.fieldPut("SATZ", 1.5);
        }
        ASSERT_TRUE(server.commit());
        server.goTop();
        browser = &static_cast<grid::Browser&>(
            owner.addControl(std::make_unique<grid::Browser>(owner, 100, "BBPOSTEN")));
        browser->view()->resize(600, 300);
        ASSERT_TRUE(browser->Use(&server, {"NAME", "BETRAG", "MENGE", "SATZ", "DATUM"}));
        browser->Editable(true);
    }

    // The user starts editing the cell, as a key pressed on it does: its editor.
    QLineEdit* openEditor(const QModelIndex& cell) {
        owner.show();
        QTableView* view = browser->view();
        view->setCurrentIndex(cell);
        view->edit(cell);
        return qobject_cast<QLineEdit*>(view->indexWidget(cell));
    }

    // The field of the first record as the table file holds it, read by a second server.
    rt::Value stored(const char* field) {
        server.commit();
        dbf::DbServer reader;
        EXPECT_TRUE(reader.open(path));
        reader.goTo(1);
        rt::Value v = reader.fieldGet(field);
        reader.close();
        return v;
    }

    gridtest::Settings settings;
    testsupport::ScratchFolder folder;
    std::string path;
    dbf::DbServer server;
    gridtest::OwnerWindow owner;
    grid::Browser* browser = nullptr;
};

// Cell typing as a clerk types it, each into the first row, checked in the table file.
TEST_F(BrowserTypingTest, ATypedCellReachesTheTableAsMeantOrIsRefusedInWords) {
    struct Case {
        int column;  // 0-based: NAME, BETRAG, MENGE, SATZ, DATUM
        const char* typed;
        const char* refusal;  // part of the notice; nullptr: taken
        double number;        // what BETRAG, MENGE or SATZ then holds
    } cases[] = {
        {1, "1.234,56", nullptr, 1234.56},
        {1, "1234,56", nullptr, 1234.56},
        {1, "1234.50", nullptr, 1234.5},
        {1, " -12,5 ", nullptr, -12.5},
        {1, "999999,99", nullptr, 999999.99},
        {1, "", nullptr, 0},
        {1, "abc", "\"abc\" ist keine Zahl.", 5},
        {1, "12,5,5", "\"12,5,5\" ist keine Zahl.", 5},
        {1, "1.234,56 EUR", "ist keine Zahl", 5},
        {1, "12,345", "höchstens 2 Stellen nach dem Komma", 5},
        {1, "1.234", nullptr, 1234},  // a thousands point, as in every amount edit
        {1, "1000000",
         "Die Zahl ist zu groß für das Feld „BETRAG“.\r\nEs sind höchstens 6 Stellen "
         "vor dem Komma möglich.",
         5},
        {1, "-100000", "höchstens 5 Stellen vor dem Komma", 5},
        {2, "999", nullptr, 999},
        {2, "1000", "Es sind höchstens 3 Stellen möglich.", 1},
        {2, "2,5", "nur ganze Zahlen", 1},
        {3, "1.234", nullptr, 1.234},
        {3, "12,5", nullptr, 12.5},
    };
    QAbstractItemModel* m = browser->model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        server.goTo(1);
        const char* field = c.column == 1 ? "BETRAG" : c.column == 2 ? "MENGE" : "SATZ";
        server.fieldPut(field, c.column == 1 ? 5.0 : c.column == 2 ? 1.0 : 1.5);
        server.commit();
        gui::test::ModalScript script;
        if (c.refusal != nullptr) script.expectBox(gui::BoxAnswer::Ok, c.refusal);
        const bool taken = m->setData(m->index(0, c.column), QString(c.typed), Qt::EditRole);
        EXPECT_EQ(taken, c.refusal == nullptr);
        if (c.refusal != nullptr) {
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown()[0].title, "Hinweis");
        }
        EXPECT_DOUBLE_EQ(stored(field).asNumber(), c.refusal != nullptr ? (c.column == 1   ? 5.0
                                                                           : c.column == 2 ? 1.0
                                                                                           : 1.5)
                                                                        : c.number);
    }

    // A text longer than its field is refused, not cut; a date that does not exist is refused.
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "höchstens 10 Zeichen")
        .expectBox(gui::BoxAnswer::Ok, "31.02.2025");
    EXPECT_FALSE(m->setData(m->index(0, 0), QString("Elftausend!"), Qt::EditRole));
    EXPECT_EQ(rt::rtrim(stored("NAME").asString()), "Erster");
    EXPECT_FALSE(m->setData(m->index(0, 4), QString("31.02.2025"), Qt::EditRole));
    EXPECT_TRUE(stored("DATUM").asDate().isEmpty());
    EXPECT_TRUE(m->setData(m->index(0, 4), QString("28.02.2025"), Qt::EditRole));
    EXPECT_EQ(rt::dtoc(stored("DATUM").asDate()), "28.02.2025");
}

// A refusal names the cell's field as the clerk sees it: by its column's caption, its lines
// joined, without the closing colon.
TEST_F(BrowserTypingTest, ARefusalNamesTheCellByItsColumnCaption) {
    browser->GetColumn("NAME")->Caption("Bezeichnung:");
    browser->GetColumn("BETRAG")->Caption("\r\nNetto-\r\nBetrag");
    browser->GetColumn("MENGE")->Caption("Stück");
    browser->GetColumn("SATZ")->Caption("");
    struct Case {
        int column;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {1, "abc",
         "\"abc\" ist keine Zahl.\r\nBitte geben Sie in das Feld „Netto-Betrag“ eine Zahl ein, "
         "zum Beispiel 1.234,56."},
        {1, "12,345",
         "Die Zahl für das Feld „Netto-Betrag“ hat zu viele Stellen nach dem Komma.\r\nEs sind "
         "höchstens 2 Stellen nach dem Komma möglich."},
        {1, "1000000",
         "Die Zahl ist zu groß für das Feld „Netto-Betrag“.\r\nEs sind höchstens 6 Stellen vor "
         "dem Komma möglich."},
        {2, "2,5", "Das Feld „Stück“ nimmt nur ganze Zahlen auf."},
        {2, "1000",
         "Die Zahl ist zu groß für das Feld „Stück“.\r\nEs sind höchstens 3 Stellen "
         "möglich."},
        {0, "Elftausend!", "Der Text im Feld „Bezeichnung“ ist zu lang: er hat 11 Zeichen."},
        // A column without a caption: the field is this one.
        {3, "1000000", "Die Zahl ist zu groß für dieses Feld."},
    };
    QAbstractItemModel* m = browser->model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, c.refusal);
        EXPECT_FALSE(m->setData(m->index(0, c.column), QString(c.typed), Qt::EditRole));
        EXPECT_EQ(script.shown().size(), 1u);
    }
    EXPECT_DOUBLE_EQ(stored("BETRAG").asNumber(), 5.0);
    EXPECT_DOUBLE_EQ(stored("MENGE").asNumber(), 1.0);
}

// The cell's own editor: Return on a refused text keeps the editor open with the text; the
// corrected text is taken.
TEST_F(BrowserTypingTest, ARefusedCellKeepsTheUserInItWithTheText) {
    QTableView* view = browser->view();
    const QModelIndex cell = browser->model()->index(0, 1);
    QLineEdit* line = openEditor(cell);
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->setText("12,5,5");
    const auto press = [&](Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(line, &down);
    };
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "\"12,5,5\" ist keine Zahl.")
            .expectBox(gui::BoxAnswer::Ok, "\"12,5,5\" ist keine Zahl.");
        press(Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(view->indexWidget(cell), line) << "the editor stays open";
        EXPECT_EQ(line->text().toStdString(), "12,5,5");
        press(Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(view->indexWidget(cell), line);
        EXPECT_EQ(view->currentIndex(), cell);
    }
    EXPECT_DOUBLE_EQ(stored("BETRAG").asNumber(), 5.0);
    line->setText("12,55");
    press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(view->indexWidget(cell), nullptr);
    EXPECT_DOUBLE_EQ(stored("BETRAG").asNumber(), 12.55);
}

// A click on another cell commits the refused text: one notice, and the user is back in the
// refused cell with the text.
TEST_F(BrowserTypingTest, AClickElsewhereBringsTheUserBackToTheRefusedCell) {
    QTableView* view = browser->view();
    const QModelIndex cell = browser->model()->index(0, 1);
    QLineEdit* line = openEditor(cell);
    ASSERT_NE(line, nullptr);
    line->setText("abc");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "\"abc\" ist keine Zahl.");
    view->setCurrentIndex(browser->model()->index(1, 2));
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(view->currentIndex(), cell);
    auto* reopened = qobject_cast<QLineEdit*>(view->indexWidget(cell));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->text().toStdString(), "abc");
    EXPECT_DOUBLE_EQ(stored("BETRAG").asNumber(), 5.0);
}

// A number wider than its field (a row set filled by the program, a picture too narrow) shows
// whole in German, with the thousands point every amount has, never as asterisks.
TEST_F(BrowserTypingTest, ANumberWiderThanItsFieldShowsWholeNotAsAsterisks) {
    grid::ArrayServer rows({{"WERT", 'N', 6, 2}}, {{rt::Value(123456.78)}, {rt::Value(-5.5)}});
    grid::Browser& other = static_cast<grid::Browser&>(
        owner.addControl(std::make_unique<grid::Browser>(owner, 101, "BBZAHLEN")));
    ASSERT_TRUE(other.Use(&rows, {"WERT"}));
    EXPECT_EQ(other.cellText(1, 1), "123.456,78");
    EXPECT_EQ(other.cellText(2, 1), "-5,50");
    other.GetColumn("WERT")->Picture("999.99");
    EXPECT_EQ(other.cellText(1, 1), "123.456,78");
    EXPECT_EQ(rt::alltrim(other.cellText(2, 1)), "-5,50");
    other.Use(static_cast<grid::ArrayServer*>(nullptr));
}

}  // namespace
