// The date field: typing over the DD.MM.YYYY mask, the command keys, the keypad step and the
// month arithmetic, driven through real key events.

#include "framework/datetyping.h"
#include "framework/pedatesle.h"
#include "tests/framework/fwtest.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

using fwtest::FieldWindow;

using fwtest::d;

TEST(PEDATESLE, TypingOverTheMask) {
    const fwtest::Today today(d(15, 6, 2024));
    QGuiApplication::clipboard()->setText("01.01.2000");
    struct Case {
        const char* text;
        int start;
        int length;  // selection
        const char* keys;
        const char* expected;
        int caret;  // -1: the text is replaced as a whole, the caret is not checked
    } cases[] = {
        // Digits overwrite and the caret steps over the dots by itself.
        {"  .  .    ", 0, 0, "12032024", "12.03.2024", 10},
        // In an empty date the first digit begins the day wherever the caret stands.
        {"  .  .    ", 2, 0, "7", "7 .  .    ", 1},
        {"12.03.2024", 1, 0, "5", "15.03.2024", 3},
        // A digit at the start of the day, month or year types that part anew.
        {"12.03.2024", 2, 0, "7", "12.7 .2024", 4},
        {"12.03.2024", 10, 0, "5", "5 .  .    ", 1},  // behind the year: a new date
        // Backspace blanks the digit left of the caret, stepping over a dot.
        {"12.03.2024", 3, 0, "\b", "1 .03.2024", 1},
        {"12.03.2024", 0, 0, "\b", "12.03.2024", 0},
        // Delete removes the digit behind the caret; only its own part closes up.
        {"12.03.2024", 0, 0, "~D", "2 .03.2024", 0},
        {"12.03.2024", 2, 0, "~D", "12.3 .2024", 3},
        // The full stop ends the day or month and never erases.
        {"12.03.2024", 0, 0, ".", "12.03.2024", 3},
        {"  .  .    ", 0, 0, "1.2.", "01.02.    ", 6},
        // A selection turns into the mask before a digit, Backspace or Delete.
        {"12.03.2024", 0, 10, "5", "5 .  .    ", 1},
        {"12.03.2024", 0, 10, "\b", "  .  .    ", 0},
        {"12.03.2024", 0, 10, "~D", "  .  .    ", 0},
        {"12.03.2024", 3, 2, "1", "12.1 .2024", 4},
        // Day, month and year steps.
        {"31.12.2024", 0, 0, "T", "01.01.2025", -1},
        {"01.03.2024", 0, 0, "t", "29.02.2024", -1},
        {"31.01.2024", 0, 0, "M", "29.02.2024", -1},
        {"31.01.2023", 0, 0, "M", "28.02.2023", -1},
        {"31.03.2024", 0, 0, "m", "29.02.2024", -1},
        {"29.02.2024", 0, 0, "J", "28.02.2025", -1},
        {"15.01.2024", 0, 0, "j", "15.01.2023", -1},
        {"15.12.2024", 0, 0, "M", "15.01.2025", -1},
        {"12.03.2024", 0, 10, "T", "13.03.2024", -1},  // commands ignore the selection
        // On a text that is no date: T stays, M/m/J/j give the empty date.
        {"1 .  .    ", 0, 0, "T", "1 .  .    ", 0},
        {"1 .  .    ", 0, 0, "M", "  .  .    ", -1},
        {"31.02.2024", 0, 0, "j", "  .  .    ", -1},
        // Today and the empty date.
        {"  .  .    ", 0, 0, "*", "15.06.2024", -1},
        {"12.03.2024", 4, 0, " ", "  .  .    ", -1},
        // Other letters are swallowed, and so are the main keyboard's + and -; Ctrl+V pastes.
        {"12.03.2024", 0, 0, "x/", "12.03.2024", 0},
        {"12.03.2024", 0, 0, "~V", "01.01.2000", 10},
        {"12.03.2024", 0, 0, "+-", "12.03.2024", 0},
    };
    for (const Case& c : cases) {
        FieldWindow w;
        auto& field = w.add<fw::PEDATESLE>(100, "DATUM");
        field.setText(c.text);
        field.setSelection(c.start, c.length);
        fwtest::type(field.widget(), c.keys);
        const std::string label = std::string(c.text) + " [" + std::to_string(c.start) + "," +
                                  std::to_string(c.length) + "] " + c.keys;
        EXPECT_EQ(field.text(), c.expected) << label;
        if (c.caret >= 0) {
            EXPECT_EQ(field.caretPosition(), c.caret) << label;
            EXPECT_EQ(field.selectionLength(), 0) << label;
        }
    }
}

TEST(PEDATESLE, TypedChangesCountAsTheUsersAndReadOnlyFieldsStayAsTheyAre) {
    FieldWindow w;
    auto& field = w.add<fw::PEDATESLE>(100, "DATUM");
    EXPECT_EQ(field.text(), "  .  .    ") << "a new field shows the empty date";
    EXPECT_TRUE(field.value().isDate());
    fwtest::type(field.widget(), "01022003");
    EXPECT_TRUE(field.valueChanged());
    EXPECT_EQ(field.value().asDate(), d(1, 2, 2003));

    field.setText("12.03.2024");
    field.setReadOnly(true);
    field.setCaretPosition(0);
    fwtest::type(field.widget(), "9T\b~D ~+");
    EXPECT_EQ(field.text(), "12.03.2024");
    EXPECT_FALSE(field.valueChanged());
}

TEST(PEDATESLE, KeypadStepsValidDatesAndPlusOnNoDateBeeps) {
    fwtest::BeepCounter beeps;
    FieldWindow w;
    auto& field = w.add<fw::PEDATESLE>(100, "DATUM");
    field.setText("31.12.2024");
    fwtest::type(field.widget(), "~+");
    EXPECT_EQ(field.text(), "01.01.2025");
    EXPECT_TRUE(field.valueChanged()) << "the keypad step sets the modified flag";
    fwtest::type(field.widget(), "~-~-");
    EXPECT_EQ(field.text(), "30.12.2024");
    fwtest::type(field.widget(), "+");
    EXPECT_EQ(field.text(), "30.12.2024") << "the main keyboard's plus never steps";
    EXPECT_EQ(beeps.count, 0) << "no beep on a valid date";

    field.setText("  .  .    ");
    fwtest::type(field.widget(), "~+");
    EXPECT_EQ(field.text(), "  .  .    ");
    EXPECT_FALSE(field.valueChanged());
    EXPECT_EQ(beeps.count, 1) << "the plus character that follows the keypad key beeps";
    fwtest::type(field.widget(), "-");
    EXPECT_EQ(beeps.count, 2);
}

TEST(PEDATESLE, KeysThatAreNotTypingReachTheEdit) {
    FieldWindow w;
    auto& field = w.add<fw::PEDATESLE>(100, "DATUM");
    field.setText("12.03.2024");
    field.setCaretPosition(0);
    fwtest::key(field.widget(), Qt::Key_Right);
    fwtest::key(field.widget(), Qt::Key_Right);
    EXPECT_EQ(field.caretPosition(), 2);
    fwtest::key(field.widget(), Qt::Key_Left);
    fwtest::type(field.widget(), "4");
    EXPECT_EQ(field.text(), "14.03.2024");
}

TEST(DATE_ADDMONTH, KeepsTheDayOrFallsBackToTheMonthsLastDay) {
    struct Case {
        rt::Date date;
        int months;
        rt::Date expected;
    } cases[] = {
        {d(31, 1, 2024), 1, d(29, 2, 2024)},   {d(31, 1, 2023), 1, d(28, 2, 2023)},
        {d(31, 3, 2024), -1, d(29, 2, 2024)},  {d(29, 2, 2024), 12, d(28, 2, 2025)},
        {d(15, 1, 2024), -12, d(15, 1, 2023)}, {d(15, 12, 2024), 1, d(15, 1, 2025)},
        {d(31, 8, 2024), 1, d(30, 9, 2024)},   {d(31, 5, 2024), -3, d(29, 2, 2024)},
        {d(30, 1, 2024), 25, d(28, 2, 2026)},  {d(15, 1, 2024), -25, d(15, 12, 2021)},
        {d(10, 3, 2024), 0, d(10, 3, 2024)},   {rt::Date(), 1, rt::Date()},
        {d(15, 12, 9999), 1, rt::Date()},  // beyond the calendar
        {d(15, 1, 1), -1, rt::Date()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fw::DATE_ADDMONTH(c.date, c.months), c.expected)
            << rt::dtoc(c.date) << " " << c.months;
}

}  // namespace
