// Text typed and pasted into the edits of a data window, as a clerk types and pastes it, and
// what reaches the table: typing stops at the field's width with one notice, a paste that does
// not fit is cut there with one notice, tabs and line breaks become blanks in a one-line edit, and
// the typographic characters of letters and e-mails arrive as their plain equivalents.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <string>

#include <gtest/gtest.h>

#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/typedtext.h"
#include "platform/runtime/strings.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/typing.h"

namespace {

class TextTypingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = folder / "Notizen.dbf";
        ASSERT_TRUE(dbf::DbServer::create(path, {{"NAME", 'C', 10, 0},
                                                 {"KURZ", 'C', 10, 0},
                                                 {"BEM", 'C', 12, 0},
                                                 {"NOTIZ", 'M', 10, 0}}));
        ASSERT_TRUE(server.open(path));
        ASSERT_TRUE(server.append());
        ASSERT_TRUE(server.commit());
        add<gui::SingleLineEdit>("NAME");
        add<gui::SingleLineEdit>("KURZ").setOverwrite(true);
        add<gui::MultiLineEdit>("BEM");
        add<gui::MultiLineEdit>("NOTIZ");
        window.use(&server);
        window.show();
    }
    void TearDown() override { window.use(nullptr); }

    template <class T>
    T& add(const char* n) {
        return static_cast<T&>(window.addControl(std::make_unique<T>(window, next++, n)));
    }
    std::string stored(const char* n) { return rt::rtrim(server.fieldGet(n).asString()); }

    testsupport::ScratchFolder folder;
    dbf::DbServer server;
    gui::DataWindow window;
    int next = 100;
};

TEST_F(TextTypingTest, WhatIsTypedOrPastedReachesTheTableAsItCanHoldIt) {
    const std::string long2000(2000, 'x');
    struct Case {
        const char* field;
        const char* clipboard;
        const char* keys;    // ^V: Ctrl+V
        const char* stored;  // what the table then holds
        const char* notice;  // part of the one notice shown, nullptr for none
    };
    const Case cases[] = {
        // Typing stops at the field's width, and says so once.
        {"NAME", "", "Müller & Söhne GmbH", "Müller & S", "höchstens 10 Zeichen"},
        {"KURZ", "", "Lüdenscheidt", "Lüdenschei", "höchstens 10 Zeichen"},
        {"BEM", "", "Rückruf am Montag", "Rückruf am M", "höchstens 12 Zeichen"},
        // What a German keyboard types with AltGr ("€", "@", "„") stops at the width as a plain
        // letter does.
        {"NAME", "", "Preis 12€@x", "Preis 12€@", "höchstens 10 Zeichen"},
        {"KURZ", "", "info@büro.de", "info@büro.", "höchstens 10 Zeichen"},
        {"NAME", "", "Angebot „A“", "Angebot \"A", "höchstens 10 Zeichen"},
        {"BEM", "", "Anruf 12€ @xy", "Anruf 12€ @x", "höchstens 12 Zeichen"},
        // A typographic character whose plain form no longer fits is refused whole.
        {"NAME", "", "Angebote…", "Angebote", "„…“ wird als „...“ gespeichert"},
        {"KURZ", "", "Angebote…", "Angebote", "„…“ wird als „...“ gespeichert"},
        {"BEM", "", "Angebot neu…", "Angebot neu", "höchstens 12 Zeichen"},
        // A paste that does not fit is cut at the width, and says so once.
        {"NAME", "Meier-Lüdenscheidt", "^V", "Meier-Lüde", "die ersten 10 Zeichen"},
        {"KURZ", "ABCDEFGHIJKL", "^V", "ABCDEFGHIJ", "die ersten 10 Zeichen"},
        {"BEM", long2000.c_str(), "^V", "xxxxxxxxxxxx", "die ersten 12 Zeichen"},
        {"NAME", "Wolf", "Gotthold^V", "GottholdWo", "die ersten 2 Zeichen"},
        {"NAME", "Wolf", "Gottfried1^V", "Gottfried1", "passt nicht mehr"},
        {"NAME", "„Kö“…", "Gotthold^V", "Gotthold\"K", "die ersten 2 Zeichen"},
        // Tabs and line breaks pasted into a one-line edit are blanks.
        {"NAME", "a\tb\r\nc\nd", "^V", "a b c d", nullptr},
        {"KURZ", "1\t2", "^V", "1 2", nullptr},
        // Typographic characters arrive as their plain equivalents, typed or pasted.
        {"NAME", "„Kö“ – …", "^V", "\"Kö\" - ...", nullptr},
        {"NAME", "", "x–y—z", "x-y-z", nullptr},
        {"KURZ", "‚a’\u00A0»b«", "^V", "'a' \"b\"", nullptr},
        {"KURZ", "", "a…", "a...", nullptr},
        {"NOTIZ", "Zeile – eins\r\nzwei » drei «", "^V", "Zeile - eins\r\nzwei \" drei \"",
         nullptr},
        {"NOTIZ", "", "„Angebot“ – folgt…", "\"Angebot\" - folgt...", nullptr},
        {"BEM", "„ab“ ‚c‘", "^V", "\"ab\" 'c'", nullptr},
        // A character with no plain equivalent stays, to be refused when the field is left.
        {"NOTIZ", "", "€ 5", "€ 5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + rt::left(c.keys, 20) + " / clipboard " +
                     rt::left(c.clipboard, 20));
        gui::Control* control = window.control(c.field);
        control->setText("");
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        gui::test::ModalScript script;
        if (c.notice != nullptr) script.expectBox(gui::BoxAnswer::Ok, c.notice);
        testsupport::typeInto(window, c.field, c.keys);
        EXPECT_EQ(script.shown().size(), c.notice != nullptr ? 1u : 0u);
        EXPECT_EQ(control->text(), c.stored) << "the edit shows what the table will hold";
        ASSERT_TRUE(window.save());
        EXPECT_EQ(stored(c.field), c.stored);
    }
}

// The edit of an editable combo box takes what is typed and pasted on the road of the one-line
// edits: plain characters, a paste cut at the width and told, a key past it told once.
TEST_F(TextTypingTest, AnEditableComboBoxTakesTypingAndPastesAsTheEditsDo) {
    auto& box = static_cast<gui::ComboBox&>(
        window.addControl(std::make_unique<gui::ComboBox>(window, next++, "TITEL", true)));
    box.addItem("Dr.");
    box.show();
    auto* line = static_cast<QComboBox*>(box.widget())->lineEdit();
    box.setMaxLength(10);
    struct Case {
        const char* clipboard;
        const char* keys;
        const char* shown;
        const char* notice;
    } cases[] = {
        {"„Dipl.“ – Ing. (FH)", "^A^V", "\"Dipl.\" - ", "die ersten 10 Zeichen"},
        {"", "^AMag. – rer.", "Mag. - rer", "höchstens 10 Zeichen"},
        {"", "^AProf. Dr…", "Prof. Dr", "„…“ wird als „...“ gespeichert"},
        {"", "^AMag. @Büro€", "Mag. @Büro", "höchstens 10 Zeichen"},
        {"", "^ADr. Dr.“x", "Dr. Dr.\"x", nullptr},
        {"Mag.\tphil.", "^A^V", "Mag. phil.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        gui::test::ModalScript script;
        if (c.notice != nullptr) script.expectBox(gui::BoxAnswer::Ok, c.notice);
        testsupport::typeInto(window, "TITEL", c.keys);
        EXPECT_EQ(script.shown().size(), c.notice != nullptr ? 1u : 0u) << "told once";
        EXPECT_EQ(box.text(), c.shown);
        // Leaving the box: the next refusal is told again.
        window.control("NAME")->setFocus();
        QApplication::processEvents();
    }
    // "Einfügen" of the edit's own menu takes the same road.
    QApplication::clipboard()->setText(QStringLiteral("Schmidt–Lüdenscheidt"));
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "die ersten 10 Zeichen");
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        if (QAction* paste = gui::linePasteEntry(*menu)) paste->trigger();
        menu->close();
    });
    box.setFocus();
    line->selectAll();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            line->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(line, &event);
    EXPECT_EQ(box.text(), "Schmidt-Lü");
    // An item longer than the width, chosen from the list, shows whole: the save that stores it
    // refuses it in words, never the box cutting it unseen.
    box.addItem("Professor Doktor");
    box.chooseItem(box.findItem("Professor Doktor"));
    EXPECT_EQ(box.text(), "Professor Doktor");
    box.setText("Dr. rer. nat. habil.");
    EXPECT_EQ(box.text(), "Dr. rer. nat. habil.");
}

// What reaches an edit by another road than a key or a paste keeps to the width as they do: an
// input method's commit with a composition going on or over characters it replaces (taken whole
// or refused whole), a drop (a paste where it was dropped), and the line edit's own editing.
TEST_F(TextTypingTest, CommitsDropsAndTheEditsOwnWayKeepToTheWidth) {
    auto& box = static_cast<gui::ComboBox&>(
        window.addControl(std::make_unique<gui::ComboBox>(window, next++, "TITEL", true)));
    box.setMaxLength(10);
    box.show();
    enum class Road { Commit, Drop, OwnWay };
    struct Case {
        const char* control;
        const char* before;
        Road road;
        const char* text;  // committed, dropped or inserted at the end
        const char* preedit = "";
        int replaced = 0;  // characters before the caret the commit replaces
        const char* shown = "";
        const char* notice = nullptr;
    };
    const Case cases[] = {
        {"NAME", "Gottfried", Road::Commit, "Grüße", "ß", 0, "Gottfried", "höchstens 10 Zeichen"},
        {"NAME", "Meier AG", Road::Commit, "GmbH", "", 2, "Meier GmbH"},
        {"NAME", "Meier AG", Road::Commit, "GmbH & Co", "", 2, "Meier AG", "höchstens 10 Zeichen"},
        {"NAME", "Wolf", Road::Drop, "Lüdenscheidt", "", 0, "WolfLüdens", "die ersten 6 Zeichen"},
        {"NAME", "Akte 12345", Road::OwnWay, "€", "", 0, "Akte 12345", "höchstens 10 Zeichen"},
        {"TITEL", "Dr.", Road::Commit, "Prof. Dr. med.", "", 3, "Dr.", "höchstens 10 Zeichen"},
        {"TITEL", "Dr.", Road::Commit, "Prof. – ", "", 3, "Prof. - "},
        {"TITEL", "Mag.", Road::Drop, "„Dipl.“ – Ing.", "", 0, "Mag.\"Dipl.", "die ersten 6"},
        {"BEM", "", Road::Commit, "Rückruf morgen früh", "", 0, "", "höchstens 12 Zeichen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " <- " + c.text);
        gui::Control* control = window.control(c.control);
        control->setText(c.before);
        testsupport::typeInto(window, c.control, "^E");
        gui::test::ModalScript script;
        if (c.notice != nullptr) script.expectBox(gui::BoxAnswer::Ok, c.notice);
        QWidget* widget = control->widget();
        auto* line = qobject_cast<QLineEdit*>(widget);
        if (auto* combo = qobject_cast<QComboBox*>(widget)) line = combo->lineEdit();
        const QString text = QString::fromUtf8(c.text);
        if (c.road == Road::Commit) {
            QInputMethodEvent commit(QString::fromUtf8(c.preedit), {});
            commit.setCommitString(text, -c.replaced, c.replaced);
            QApplication::sendEvent(widget, &commit);
        } else if (c.road == Road::Drop) {
            // Dragged over the edit's end and let go there.
            QMimeData dropped;
            dropped.setText(text);
            const QPoint at(line->width() - 3, line->height() / 2);
            QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(line, &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(line, &move);
            QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(line, &drop);
        } else {
            line->insert(text);
        }
        QApplication::processEvents();
        EXPECT_EQ(script.shown().size(), c.notice != nullptr ? 1u : 0u);
        EXPECT_EQ(control->text(), c.shown);
        // Leaving the field: the next refusal is told again.
        window.control("KURZ")->setFocus();
        QApplication::processEvents();
    }
}

// The context menu's "Einfügen" takes the road of Ctrl+V.
TEST_F(TextTypingTest, TheContextMenusPasteIsCutAndToldAsCtrlVIs) {
    auto* line = static_cast<QLineEdit*>(window.control("NAME")->widget());
    QApplication::clipboard()->setText(QStringLiteral("Schmidt–Lüdenscheidt"));
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "die ersten 10 Zeichen");
    bool pasted = false;
    QTimer::singleShot(0, [&pasted] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        // The entry that names the paste key ("&Einfügen\tCtrl+V").
        const QString key = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions()) {
            if (!action->text().endsWith(QLatin1Char('\t') + key)) continue;
            action->trigger();
            pasted = true;
        }
        menu->close();
    });
    line->setFocus();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            line->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(line, &event);
    ASSERT_TRUE(pasted) << "the menu offers the paste";
    EXPECT_EQ(line->text().toStdString(), "Schmidt-Lü");
    EXPECT_EQ(script.shown().size(), 1u);
    ASSERT_TRUE(window.save());
    EXPECT_EQ(stored("NAME"), "Schmidt-Lü");
}

}  // namespace
