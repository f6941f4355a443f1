// How a typed or pasted amount is read, and how entering a number or date edit selects its
// text so that what is typed replaces it.
#include "platform/gui/editrules.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/singlelineedit.h"
#include "tests/platform/gui/guitest.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ReadAmount, ReadsWhatAClerkTypesOrRefusesItWithAWord) {
    struct Case {
        const char* typed;
        unsigned decimals;
        const char* plain;  // nullptr: refused
        const char* words;  // in the notice of a refusal
    } cases[] = {
        {"1.234,50", 2, "1234.5", nullptr},
        {"1234,50", 2, "1234.5", nullptr},
        {"1234.50", 2, "1234.5", nullptr},
        {"  1.234,50 ", 2, "1234.5", nullptr},
        {"1.234,50\r\n", 2, "1234.5", nullptr},  // a cell copied from a table
        {"\t1.234,50\u00A0", 2, "1234.5", nullptr},
        {"-1.234,56", 2, "-1234.56", nullptr},
        {"\u22121.234,56", 2, "-1234.56", nullptr},  // the minus sign of a letter
        {"+12", 2, "12", nullptr},
        {"1.234", 2, "1234", nullptr},  // three digits behind one point: thousands
        {"1.234.567", 2, "1234567", nullptr},
        {"1.234.567,89", 2, "1234567.89", nullptr},
        {"12.5", 2, "12.5", nullptr},
        {",5", 2, "0.5", nullptr},
        {"0007", 0, "7", nullptr},
        {"1,500", 2, "1.5", nullptr},  // zeros beyond the decimals lose nothing
        {"-0,00", 2, "0", nullptr},
        {"1.234", 5, "1.234", nullptr},  // a rate with five decimals: a decimal point
        {"1.234", 0, "1234", nullptr},
        {"abc", 2, nullptr, "\"abc\" ist keine Zahl"},
        {"abc 1.234,56 EUR", 2, nullptr, "ist keine Zahl"},
        {"12,5,5", 2, nullptr, "ist keine Zahl"},
        {"1,234.5", 2, nullptr, "ist keine Zahl"},
        {"1.23,5", 2, nullptr, "ist keine Zahl"},  // no thousands point there
        {"12.34.567", 2, nullptr, "ist keine Zahl"},
        {"-", 2, nullptr, "ist keine Zahl"},
        {"1 234,50", 2, nullptr, "ist keine Zahl"},
        {"1,234", 2, nullptr, "höchstens 2 Stellen nach dem Komma"},
        {"1234.567", 2, nullptr, "zu viele Stellen nach dem Komma"},
        {"12,5", 0, nullptr, "keine Stellen nach dem Komma"},
    };
    for (const Case& c : cases) {
        const gui::AmountReading r = gui::readAmount(c.typed, c.decimals, "");
        if (c.plain != nullptr) {
            ASSERT_TRUE(r.plain.has_value()) << c.typed << ": " << r.notice;
            EXPECT_EQ(*r.plain, c.plain) << c.typed;
        } else {
            EXPECT_FALSE(r.plain.has_value()) << c.typed << " read as " << r.plain.value_or("");
            EXPECT_NE(r.notice.find(c.words), std::string::npos) << c.typed << ": " << r.notice;
        }
    }
}

// A number edit, a date edit and a text edit on one shown window.
class EnteringAnEdit : public ::testing::Test {
protected:
    void SetUp() override {
        number.setValueType('N');
        number.setText("238,00");
        date.setValueType('D');
        date.setText("31.12.2027");
        text.setText("Meier");
        for (gui::SingleLineEdit* e : {&number, &date, &text})
            e->widget()->setGeometry(10, 10 + 30 * (e->id() - 101), 120, 24);
        QWidget* frame = window.frameWidget();
        frame->resize(300, 200);
        frame->show();
        QApplication::setActiveWindow(frame->window());
        QApplication::processEvents();
    }

    static QLineEdit* line(gui::SingleLineEdit& e) { return static_cast<QLineEdit*>(e.widget()); }
    // A click as the mouse gives it: the desktop's event, which moves the focus.
    static void click(gui::SingleLineEdit& e, int x) {
        QTest::mouseClick(line(e), Qt::LeftButton, Qt::NoModifier, QPoint(x, 5));
    }

    gui::testing::RecordingWindow window;
    gui::SingleLineEdit& text = add(101, "NNAME");
    gui::SingleLineEdit& number = add(102, "NETTO");
    gui::SingleLineEdit& date = add(103, "ENDE");

private:
    gui::SingleLineEdit& add(int id, const char* name) {
        return static_cast<gui::SingleLineEdit&>(
            window.addControl(std::make_unique<gui::SingleLineEdit>(window, id, name)));
    }
};

// "238,00", a click into the field, "119,00": the typed figure replaces the old one (it once
// gave 119238,00); so does a figure typed after a second click into the number; the same for a
// date.
TEST_F(EnteringAnEdit, AClickIntoANumberOrDateSelectsItSoTypingReplacesIt) {
    text.setFocus();
    click(number, 20);
    EXPECT_TRUE(number.hasFocus());
    EXPECT_EQ(number.selectionLength(), 6);
    gui::testing::typeText(line(number), "119,00");
    EXPECT_EQ(number.text(), "119,00");
    click(number, 2);
    EXPECT_EQ(number.selectionLength(), 6) << "the second click selects the number again";
    gui::testing::typeText(line(number), "238,00");
    EXPECT_EQ(number.text(), "238,00") << "never 238119,00";

    click(date, 40);
    EXPECT_EQ(date.selectionLength(), 10);
    gui::testing::typeText(line(date), "01012027");
    EXPECT_EQ(date.text(), "01.01.2027");

    click(text, 10);
    EXPECT_EQ(text.selectionLength(), 0) << "a text edit keeps the caret where it was clicked";
}

TEST_F(EnteringAnEdit, TabAndTheProgramSelectANumberOrDateToo) {
    text.setFocus();
    gui::testing::pressKey(line(text), Qt::Key_Tab, QStringLiteral("\t"));
    ASSERT_TRUE(number.hasFocus());
    EXPECT_EQ(number.selectionLength(), 6);
    text.setFocus();
    date.setFocus();
    EXPECT_EQ(date.selectionLength(), 10);
    number.setFocus();
    EXPECT_EQ(number.selectionLength(), 6);
    // A drag over part of the number keeps the part the user chose.
    text.setFocus();
    QLineEdit* w = line(number);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(2, 5));
    const QPointF to(20, 5);
    QMouseEvent drag(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &drag);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    EXPECT_GT(number.selectionLength(), 0);
    EXPECT_LT(number.selectionLength(), 6);
}

// A right click into a filled number or date edit enters it as a left click does, so that
// "Einfügen" of its menu replaces what it held, as Ctrl+V after a click does. It once typed the
// pasted text in at the caret the edit had kept: "15" gave 15.12.2027, "1" 31.11.2027. Over the
// whole date, a part of a date is no date: refused in words, the date kept.
TEST_F(EnteringAnEdit, EinfuegenAfterARightClickGivesWhatCtrlVGivesAfterAClick) {
    struct Case {
        gui::SingleLineEdit* edit;
        const char* clipboard;
        int caret;  // where the caret stood in the edit before the user came back to it
        const char* pasted;
        bool refused = false;
    };
    const Case cases[] = {
        {&date, "15", 0, "31.12.2027", true}, {&date, "1", 4, "31.12.2027", true},
        {&date, "1.1.27", 7, "01.01.2027"},   {&date, "01.01.2026", 7, "01.01.2026"},
        {&number, "119,00", 0, "119,00"},     {&number, "119,00", 6, "119,00"},
    };
    for (const Case& c : cases) {
        for (const bool byMenu : {false, true}) {
            SCOPED_TRACE(std::string(c.clipboard) + (byMenu ? " by the menu" : " by Ctrl+V"));
            gui::test::ModalScript boxes;
            if (c.refused) boxes.expectBox(gui::BoxAnswer::Ok, "ist kein Datum");
            // The filled edit, and the user in another field.
            c.edit->setText(c.edit == &date ? "31.12.2027" : "238,00");
            c.edit->setCaretPosition(c.caret);
            QApplication::setActiveWindow(window.frameWidget()->window());
            text.setFocus();
            ASSERT_FALSE(c.edit->hasFocus());
            QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
            QLineEdit* w = line(*c.edit);
            if (byMenu) {
                // The desktop opens the menu as the button goes down; its release goes to the
                // menu.
                QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, QPoint(40, 5));
                bool pasted = false;
                QTimer::singleShot(0, [&pasted] {
                    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (menu == nullptr) return;
                    const QString key =
                        QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
                    for (QAction* action : menu->actions()) {
                        if (!action->text().endsWith(QLatin1Char('\t') + key)) continue;
                        action->trigger();
                        pasted = true;
                    }
                    menu->close();
                });
                QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(40, 5),
                                       w->mapToGlobal(QPoint(40, 5)));
                QApplication::sendEvent(w, &menu);
                EXPECT_TRUE(pasted) << "the menu offers the paste";
            } else {
                click(*c.edit, 40);
                gui::testing::pressKey(w, Qt::Key_V, {}, Qt::ControlModifier);
            }
            EXPECT_EQ(c.edit->text(), c.pasted);
        }
    }
}

}  // namespace
