// The number field: its fixed form, the typing rules (through real key events), VALUE, and a
// bound field of a data window.

#include "framework/slenumeric.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/number.h"
#include "tests/framework/fwtest.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using fwtest::FieldWindow;

struct Size {
    unsigned total;
    unsigned decimals;
};

TEST(SLENUMERIC, PICTUREFormsTheText) {
    struct Case {
        Size size;
        const char* number;
        const char* expected;
    } cases[] = {
        {{12, 2}, "1234.5", "1234,50"},
        {{12, 2}, "1234,5", "1234,50"},  // the field's own text
        {{12, 2}, "-7", "-7,00"},
        {{12, 2}, ".5", "0,50"},
        {{12, 2}, "", "0,00"},
        {{12, 2}, "1.239", "1,23"},  // cut, not rounded
        {{12, 2}, "-", "-0,00"},
        {{12, 2}, "1234567890123", "1234567890123,00"},  // never cut to a false number
        {{7, 5}, "3.14159265", "3,14159"},
        {{3, 0}, "12.7", "12"},
        {{3, 0}, "", "0"},
        {{0, 0}, "42", "0"},
    };
    for (const Case& c : cases) {
        FieldWindow w;
        auto& field = w.add<fw::SLENUMERIC>(100, "BETRAG");
        if (c.size.total > 0) {
            EXPECT_TRUE(field.SETLEN(c.size.total, c.size.decimals));
        }
        EXPECT_EQ(field.PICTURE(c.number), c.expected) << c.number;
    }
    FieldWindow w;
    auto& field = w.add<fw::SLENUMERIC>(100, "BETRAG");
    field.SETLEN(12, 2);
    EXPECT_EQ(field.integerDigits(), 9u);
    field.SETLEN(7, 5);
    EXPECT_EQ(field.integerDigits(), 1u);
    field.SETLEN(3);
    EXPECT_EQ(field.integerDigits(), 3u);
}

TEST(SLENUMERIC, Typing) {
    struct Case {
        Size size;
        const char* text;
        int start;
        int length;  // selection
        const char* keys;
        const char* expected;
        int caret;
    } cases[] = {
        {{12, 2}, "0,00", 0, 0, "1234,56", "1234,56", 7},
        {{12, 2}, "0,00", 0, 0, "1234.56", "1234,56", 7},  // the point jumps as the comma does
        {{12, 2}, "0,00", 0, 0, "0", "0,00", 0},           // no leading zero
        {{12, 2}, "0,00", 0, 0, "5", "5,00", 1},
        {{12, 2}, "0,00", 0, 0, "-", "-0,00", 1},
        {{12, 2}, "0,00", 0, 0, "-5", "-5,00", 2},
        {{12, 2}, "0,00", 0, 0, "-5+", "5,00", 1},
        {{12, 2}, "-5,00", 2, 0, "-", "-5,00", 2},
        {{12, 2}, "-5,00", 0, 0, "3", "-35,00", 2},  // nothing in front of the sign
        {{12, 2}, "1234,56", 3, 0, " ", "0,00", 0},
        // A blank behind the figure is no part of it, nor one in front of it.
        {{12, 2}, "238,00", 0, 6, "12 ", "12,00", 2},
        {{12, 2}, "238,00", 0, 6, " 12  ", "12,00", 2},
        {{12, 2},
         "0,00",
         0,
         0,
         "\u2212"
         "5",
         "-5,00",
         2},                                         // the minus sign as "-"
        {{12, 2}, "12,50", 3, 0, "\b", "12,50", 2},  // behind the comma: only the caret moves
        {{12, 2}, "12,50", 3, 0, "\b\b", "1,50", 1},
        {{12, 2}, "5,00", 1, 0, "\b", "0,00", 0},
        {{12, 2}, "5,00", 0, 0, "~D", "0,00", 0},
        {{12, 2}, "12,50", 2, 0, "~D", "12,50", 2},  // Delete in front of the comma
        {{12, 2}, "12,50", 0, 5, "7", "7,00", 1},
        {{12, 2}, "116,00", 0, 6, "232,00", "232,00", 6},  // typing replaces the selection
        {{12, 2}, "1234,56", 2, 0, ".", "1234,56", 5},
        {{12, 2}, "1,23", 2, 0, "9", "1,92", 3},  // typing over the decimals
        // The German thousands point: read as the grids read it.
        {{12, 2}, "0,00", 0, 4, "1.234,50", "1234,50", 7},
        {{12, 2}, "0,00", 0, 4, "1234.50", "1234,50", 7},
        {{12, 2}, "0,00", 0, 4, "1.234", "1234,00", 4},
        {{12, 2}, "0,00", 0, 4, "1.234.567,89", "1234567,89", 10},
        {{12, 2}, "0,00", 0, 4, "-1.234,56", "-1234,56", 8},
        {{12, 2}, "0,00", 0, 4, "12.5", "12,50", 4},
        {{12, 2}, "0,00", 0, 4, "1.2,5", "12,50", 4},  // a comma behind the point: thousands
        {{12, 2}, "238,00", 0, 6, "1.234,5", "1234,50", 6},
        {{12, 2}, "5,75", 1, 0, ".2", "5,27", 3},  // behind a number not typed now: overwrites
        {{3, 0}, "0", 0, 0, "123", "123", 3},
        {{3, 0}, "123", 0, 3, "45", "45", 2},
        {{3, 0}, "12", 2, 0, ".", "12", 2},  // no decimals, no point
        {{0, 0}, "0", 0, 0, "12", "0", 1},   // never given a size
    };
    for (const Case& c : cases) {
        FieldWindow w;
        auto& field = w.add<fw::SLENUMERIC>(100, "BETRAG");
        if (c.size.total > 0) field.SETLEN(c.size.total, c.size.decimals);
        // The keys work on the plain form, which an amount shows while the clerk is in it.
        field.GROUPED(false);
        field.NEGATIVE(true);
        field.setText(c.text);
        ASSERT_EQ(field.text(), c.text);
        field.setSelection(c.start, c.length);
        fwtest::type(field.widget(), c.keys);
        const std::string label = std::string(c.text) + " [" + std::to_string(c.start) + "," +
                                  std::to_string(c.length) + "] " + c.keys;
        EXPECT_EQ(field.text(), c.expected) << label;
        EXPECT_EQ(field.caretPosition(), c.caret) << label;
        EXPECT_EQ(field.buffer(), c.expected) << label;
    }
}

// A point typed and then moved away from is no thousands point any more.
TEST(SLENUMERIC, APointIsAThousandsPointOnlyForTheDigitsTypedRightBehindIt) {
    FieldWindow w;
    auto& field = w.add<fw::SLENUMERIC>(100, "BETRAG");
    field.SETLEN(12, 2);
    fwtest::type(field.widget(), "1.23");
    EXPECT_EQ(field.text(), "1,23");
    fwtest::key(field.widget(), Qt::Key_Home);
    fwtest::key(field.widget(), Qt::Key_End);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "höchstens 2 Stellen nach dem Komma");
    fwtest::type(field.widget(), "4");
    EXPECT_EQ(field.text(), "1,23") << "the digit behind the last decimal is refused, not dropped";
}

TEST(SLENUMERIC, VALUEReadsAndWritesTheNumber) {
    FieldWindow w;
    auto& field = w.add<fw::SLENUMERIC>(100, "BETRAG");
    field.SETLEN(12, 2);
    EXPECT_EQ(field.text(), "0,00");
    field.setText("1234,56");
    EXPECT_DOUBLE_EQ(field.VALUE(), 1234.56);
    field.setText("-0,00");
    EXPECT_EQ(field.VALUE(), 0.0);
    EXPECT_FALSE(std::signbit(field.VALUE()));
    EXPECT_EQ(field.VALUE(1.5), 1.5);
    EXPECT_EQ(field.text(), "1,50");
    field.VALUE(2);
    EXPECT_EQ(field.text(), "2,00");
    field.VALUE(-0.25);
    EXPECT_EQ(field.text(), "-0,25");
    EXPECT_TRUE(field.value().isNumber());

    auto& unsized = w.add<fw::SLENUMERIC>(101, "ZAHL");
    unsized.VALUE(5);
    EXPECT_EQ(unsized.text(), "0");

    const auto* edit = qobject_cast<const QLineEdit*>(field.widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
}

// Betrag.dbf in the folder: one row whose BETRAG (N 12,2) holds the amount.
std::string amountTable(const testsupport::ScratchFolder& folder, double amount) {
    std::string path = folder / "Betrag.dbf";
    dbf::DbServer server;
    EXPECT_TRUE(dbf::DbServer::create(path, {{"BETRAG", 'N', 12, 2}}));
    EXPECT_TRUE(server.open(path));
    EXPECT_TRUE(server.append());
    EXPECT_TRUE(server.fieldPut("BETRAG", rt::Value(amount)));
    EXPECT_TRUE(server.commit());
    return path;
}

// The number field of a data window, bound to BETRAG, 12 with 2 decimals.
fw::SLENUMERIC& amountField(gui::DataWindow& window) {
    auto& field = static_cast<fw::SLENUMERIC&>(
        window.addControl(std::make_unique<fw::SLENUMERIC>(window, 100, "BETRAG")));
    field.SETLEN(12, 2);
    return field;
}

// Two decimals make an amount, in both programs alike: it shows German thousands points while it
// is not being edited; a field of another size shows its number plain.
TEST(SLENUMERIC, AnAmountShowsThousandsPointsAnyOtherNumberPlain) {
    const struct {
        unsigned total, decimals;
        double value;
        const char* shown;
    } cases[] = {
        {12, 2, 1234.5, "1.234,50"}, {12, 2, -1234567.89, "-1.234.567,89"},
        {12, 2, 999.99, "999,99"},   {5, 0, 12345, "12345"},
        {9, 3, 1234.5, "1234,500"},
    };
    for (const auto& c : cases) {
        FieldWindow w;
        auto& field = w.add<fw::SLENUMERIC>(100, "BETRAG");
        field.SETLEN(c.total, c.decimals);
        field.NEGATIVE(true);
        field.VALUE(c.value);
        EXPECT_EQ(field.text(), c.shown);
        EXPECT_DOUBLE_EQ(field.VALUE(), c.value) << c.shown;
    }
}

TEST(SLENUMERIC, BoundToATableField) {
    testsupport::ScratchFolder folder;
    dbf::DbServer server;
    ASSERT_TRUE(server.open(amountTable(folder, 1234.5)));
    gui::DataWindow window;
    fw::SLENUMERIC& field = amountField(window);
    window.use(&server);
    EXPECT_EQ(field.text(), "1.234,50") << "an amount, shown with its thousands point";
    field.setSelection(0, int(field.text().size()));
    fwtest::type(field.widget(), "99,9");
    EXPECT_EQ(field.text(), "99,90");
    EXPECT_TRUE(window.save());
    EXPECT_DOUBLE_EQ(server.fieldGet("BETRAG").asNumber(), 99.9);
    window.use(nullptr);
}

// What a clerk types and pastes into a number field bound to a table field, and what reaches
// the DBF: the typed amount exactly, or a refusal with a word and the stored amount kept.
// Keys: "~V" pastes the case's clipboard text with Ctrl+V, "~M" with "Einfügen" of the context
// menu. Each case starts with a click into the field, which shows the stored 238,00.
TEST(SLENUMERIC, AClerksTypingReachesTheTableExactlyOrIsRefusedWithAWord) {
    struct Case {
        const char* keys;
        const char* clipboard;
        bool negative;    // the field takes negatives
        const char* box;  // the words of the refusal; nullptr: none
        double stored;    // BETRAG afterwards
    } cases[] = {
        {"1.234,50", "", false, nullptr, 1234.50},
        {"1234,50", "", false, nullptr, 1234.50},
        {"1234.50", "", false, nullptr, 1234.50},
        {"119,00", "", false, nullptr, 119.00},  // replaces 238,00, never 119238,00
        {"1.234.567,89", "", false, nullptr, 1234567.89},
        {"-1.234,56", "", true, nullptr, -1234.56},
        {"-1.234,56", "", false, "keine negativen Beträge", 1234.56},
        // A refused key never leaves half a figure: the stored amount is shown again.
        {"12,345", "", false, "höchstens 2 Stellen nach dem Komma", 238.00},
        {"1234567890", "", false, "höchstens 9 Stellen vor dem Komma", 238.00},
        {"-123456789", "", true, "bei einem negativen Betrag 8 Stellen", 238.00},
        {"~V", "1.234,56", false, nullptr, 1234.56},
        {"~V", " 1234.56\n", false, nullptr, 1234.56},
        {"~M", "-1.234,56", true, nullptr, -1234.56},
        {"~V", "abc 1.234,56 EUR", false, "\"abc 1.234,56 EUR\" ist keine Zahl", 238.00},
        {"~M", "abc 1.234,56 EUR", false, "ist keine Zahl", 238.00},
        {"~V", "12,5,5", false, "ist keine Zahl", 238.00},
        {"~V", "-11,00", false, "keine negativen Beträge", 238.00},
        {"~V", "1234567890", false, "höchstens 9 Stellen vor dem Komma", 238.00},
        {"~V", "1,234", false, "höchstens 2 Stellen nach dem Komma", 238.00},
        {"5~V", "", false, nullptr, 5.00},  // an empty clipboard pastes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " [" + c.clipboard + "]");
        testsupport::ScratchFolder folder;
        const std::string path = amountTable(folder, 238.0);
        dbf::DbServer server;
        ASSERT_TRUE(server.open(path));
        gui::DataWindow window;
        fw::SLENUMERIC& field = amountField(window);
        field.NEGATIVE(c.negative);
        window.use(&server);
        fwtest::activate(window);
        // The click enters the field (the window gave it the focus when it was shown).
        field.widget()->clearFocus();
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        gui::test::ModalScript script;
        // The box takes the focus while it is shown, as on the desktop.
        if (c.box != nullptr)
            script.expectBox(gui::BoxAnswer::Ok, c.box, [&field] {
                QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                QApplication::sendEvent(field.widget(), &out);
            });
        fwtest::clickInto(field.widget(), QPoint(10, 5));
        ASSERT_EQ(field.selectionLength(), 6) << "the click selects the stored 238,00";
        const std::string keys = c.keys;
        for (std::size_t at = 0; at < keys.size();) {
            const std::size_t special = keys.find("~M", at);
            fwtest::type(field.widget(), keys.substr(at, special - at));
            if (special == std::string::npos) break;
            fwtest::pasteByContextMenu(field.widget());
            at = special + 2;
        }
        EXPECT_TRUE(window.save());
        window.use(nullptr);
        dbf::DbServer reader;
        ASSERT_TRUE(reader.open(path));
        ASSERT_TRUE(reader.goTop());
        EXPECT_EQ(rt::toCents(reader.fieldGet("BETRAG").asNumber()), rt::toCents(c.stored));
    }
}

// What is no number is refused in words and the field shows the number it held before the
// figure: never 15,00 for "1e5", 125,00 for "12 5" or 125 for "12,5" in a field of whole numbers.
TEST(SLENUMERIC, KeysThatMakeNoNumberAreRefusedWholeInWords) {
    struct Case {
        Size size;
        const char* keys;  // typed over the selected 238
        const char* words;
    } cases[] = {
        {{12, 2}, "1e", "\"1e\" ist keine Zahl"},     {{12, 2}, "x", "\"x\" ist keine Zahl"},
        {{12, 2}, "12 5", "\"12 5\" ist keine Zahl"}, {{12, 2}, "12 ,", "\"12 ,\" ist keine Zahl"},
        {{12, 2}, "1,5€", "\"1,5€\" ist keine Zahl"}, {{3, 0}, "12,", "nur ganze Zahlen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        FieldWindow w;
        auto& field = w.add<fw::SLENUMERIC>(100, "BETRAG");
        field.SETLEN(c.size.total, c.size.decimals);
        field.VALUE(238);
        const std::string before = field.text();
        field.setSelection(0, int(before.size()));
        gui::test::ModalScript script;
        // The box takes the focus while it is shown, as on the desktop.
        script.expectBox(gui::BoxAnswer::Ok, c.words, [&field] {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(field.widget(), &out);
        });
        fwtest::type(field.widget(), c.keys);
        EXPECT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(field.text(), before) << "the number before the figure";
        EXPECT_EQ(field.selectionLength(), int(before.size())) << "selected, to type anew";
    }
    // Backspace takes a blank typed behind the figure away: what follows goes on with it.
    FieldWindow w;
    auto& field = w.add<fw::SLENUMERIC>(100, "BETRAG");
    field.SETLEN(12, 2);
    fwtest::type(field.widget(), "12 \b5");
    EXPECT_EQ(field.text(), "15,00");
}

// Each refusal names the field by the label its form gives it, as the clerk sees the box.
TEST(SLENUMERIC, ARefusalNamesTheFieldByItsLabel) {
    struct Case {
        Size size;
        const char* keys;  // typed over the selected 238
        const char* words;
    } cases[] = {
        {{12, 2}, "x", "Bitte geben Sie in das Feld „Gebühr“ eine Zahl ein"},
        {{12, 2}, "12,345", "Die Zahl für das Feld „Gebühr“ hat zu viele Stellen nach dem Komma."},
        {{3, 0}, "12,", "Das Feld „Gebühr“ nimmt nur ganze Zahlen auf."},
        {{6, 2}, "1234", "Die Zahl ist zu groß für das Feld „Gebühr“."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        FieldWindow w;
        auto& field = w.add<fw::SLENUMERIC>(100, "BETRAG");
        field.hyperLabel().caption = "&Gebühr:";
        field.SETLEN(c.size.total, c.size.decimals);
        field.VALUE(238);
        field.setSelection(0, int(field.text().size()));
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, c.words, [&field] {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(field.widget(), &out);
        });
        fwtest::type(field.widget(), c.keys);
        EXPECT_EQ(script.shown().size(), 1u);
    }
}

TEST(SLENUMERIC, CtrlASelectsAllAndTheTypedNumberReplacesIt) {
    FieldWindow w;
    auto& field = w.add<fw::SLENUMERIC>(100, "BETRAG");
    field.SETLEN(12, 2);
    field.VALUE(116);
    ASSERT_EQ(field.text(), "116,00");
    fwtest::key(field.widget(), Qt::Key_End);
    fwtest::key(field.widget(), Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    EXPECT_EQ(field.selectionStart(), 0);
    EXPECT_EQ(field.selectionLength(), 6);
    fwtest::type(field.widget(), "232,00");
    EXPECT_EQ(field.text(), "232,00");
    EXPECT_DOUBLE_EQ(field.VALUE(), 232.0);
    // Home, End and Backspace as in any edit.
    fwtest::key(field.widget(), Qt::Key_Home);
    EXPECT_EQ(field.caretPosition(), 0);
    fwtest::key(field.widget(), Qt::Key_End);
    EXPECT_EQ(field.caretPosition(), 6);
}

TEST(SLENUMERIC, ADigitTooManyIsRefusedWithAMessageAndNothingIsCut) {
    struct Case {
        Size size;
        const char* text;
        int caret;
        const char* expectedWords;
    } cases[] = {
        {{3, 0}, "123", 3, "höchstens 3 Stellen möglich"},
        {{3, 0}, "123", 0, "höchstens 3 Stellen möglich"},
        {{12, 2}, "123456789,00", 9, "höchstens 9 Stellen vor dem Komma"},
        {{12, 2}, "-123456789,00", 1, "höchstens 9 Stellen vor dem Komma"},
        {{7, 5}, "3,14159", 1, "höchstens eine Stelle vor dem Komma"},
        // A decimal behind the last one would fall off.
        {{12, 2}, "12,34", 5, "höchstens 2 Stellen nach dem Komma"},
        {{3, 0}, "12", 2, nullptr},
    };
    for (const Case& c : cases) {
        FieldWindow w;
        auto& field = w.add<fw::SLENUMERIC>(100, "BETRAG");
        field.SETLEN(c.size.total, c.size.decimals);
        field.GROUPED(false);  // the caret counted in the plain form the keys work on
        field.setText(c.text);
        field.setSelection(c.caret, 0);
        gui::test::ModalScript script;
        if (c.expectedWords == nullptr) {
            fwtest::type(field.widget(), "4");
            EXPECT_EQ(field.text(), std::string(c.text) + "4") << "room for one more digit";
            continue;
        }
        script.expectBox(gui::BoxAnswer::Ok, c.expectedWords);
        fwtest::type(field.widget(), "4");
        EXPECT_EQ(field.text(), c.text) << c.text;
        EXPECT_EQ(field.caretPosition(), c.caret) << c.text;
    }
    // A digit among full decimals still overwrites, without a message.
    FieldWindow w;
    auto& field = w.add<fw::SLENUMERIC>(100, "BETRAG");
    field.SETLEN(12, 2);
    field.GROUPED(false);
    field.setText("123456789,00");
    field.setSelection(10, 0);
    fwtest::type(field.widget(), "5");
    EXPECT_EQ(field.text(), "123456789,50");
}

TEST(SLENUMERIC, TheSignOnlyWhereTheFieldTakesNegatives) {
    FieldWindow w;
    auto& premium = w.add<fw::SLENUMERIC>(100, "BEITRAG");
    premium.SETLEN(12, 2);
    premium.setText("5,00");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "keine negativen Beträge möglich");
        script.expectBox(gui::BoxAnswer::Ok, "keine negativen Beträge möglich");
        fwtest::type(premium.widget(), "-");
        fwtest::type(premium.widget(), "~-");
    }
    EXPECT_EQ(premium.text(), "5,00");
    EXPECT_DOUBLE_EQ(premium.VALUE(), 5.0);

    auto& commission = w.add<fw::SLENUMERIC>(101, "PROVSUMME");
    commission.SETLEN(12, 2);
    commission.NEGATIVE(true);
    commission.setText("5,00");
    fwtest::type(commission.widget(), "-");
    EXPECT_EQ(commission.text(), "-5,00");
    EXPECT_DOUBLE_EQ(commission.VALUE(), -5.0);
}

// The minus takes a place of the table field, as the table counts it: a negative amount has
// one integer digit less, and a sign that would not fit is refused.
TEST(SLENUMERIC, AMinusSignTakesOnePlaceOfTheField) {
    FieldWindow w;
    auto& field = w.add<fw::SLENUMERIC>(100, "PROVSUMME");
    field.SETLEN(12, 2);
    field.NEGATIVE(true);
    field.setSelection(0, 4);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "bei einem negativen Betrag 8 Stellen");
    fwtest::type(field.widget(), "-123456789");
    EXPECT_EQ(field.text(), "0,00") << "the refused digit takes the figure typed with it";
    field.setText("123456789,00");
    field.setSelection(0, 0);
    script.expectBox(gui::BoxAnswer::Ok, "zu groß");
    fwtest::type(field.widget(), "-");
    EXPECT_EQ(field.text(), "123456789,00");
}

TEST(SLENUMERIC, AReadOnlyFieldTakesNoTyping) {
    FieldWindow w;
    auto& field = w.add<fw::SLENUMERIC>(100, "VSTEUERDM");
    field.SETLEN(12, 2);
    field.VALUE(16);
    field.setReadOnly(true);
    field.setSelection(0, 0);
    fwtest::type(field.widget(), "9 -\b~D");
    EXPECT_EQ(field.text(), "16,00");
    EXPECT_FALSE(field.valueChanged());
}

TEST(SLENUMERIC, AnotherTypeCodeIsAPlainEdit) {
    FieldWindow w;
    auto& field = w.add<fw::SLENUMERIC>(100, "TEXT", "C");
    field.SETLEN(5, 0);
    fwtest::type(field.widget(), "a-1");
    EXPECT_EQ(field.text(), "a-1");
}

TEST(STR_REPLACE, ReplacesLeftToRightWithoutRescanning) {
    EXPECT_EQ(fw::STR_REPLACE("1,5", ",", "."), "1.5");
    EXPECT_EQ(fw::STR_REPLACE("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(fw::STR_REPLACE("abc", "", "x"), "abc");
}

}  // namespace
