// Every date edit of both programs types alike: the same keys in the same cases give the same
// text, whatever class the form made; a two-digit year is the near year; leaving a date that
// does not exist or whose year has a gap is refused with a message and the edit keeps the
// focus; a paste that is no date leaves the date and says so.

#include <QClipboard>
#include <QGuiApplication>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/pedatesle.h"
#include "framework/sledatum.h"
#include "framework/sleselection0.h"
#include "framework/slestandard.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/clock.h"
#include "tests/framework/fwtest.h"
#include "tests/support/typing.h"

namespace {

using fwtest::d;
using fwtest::FieldWindow;

// The date edits the forms make: the two date classes, and the general edits that a data
// window or a field spec gives a date.
struct DateeditKind {
    const char* name;
    std::function<gui::SingleLineEdit&(FieldWindow&)> make;
};

const DateeditKind kDateeditKinds[] = {
    {"PEDATESLE",
     [](FieldWindow& w) -> gui::SingleLineEdit& { return w.add<fw::PEDATESLE>(100, "DATUM"); }},
    {"SLEDATUM",
     [](FieldWindow& w) -> gui::SingleLineEdit& { return w.add<fw::SLEDATUM>(100, "DATUM"); }},
    {"SLESELECTION0",
     [](FieldWindow& w) -> gui::SingleLineEdit& {
         auto& e = w.add<fw::SLESELECTION0>(100, "DATUM");
         e.setValue(rt::Value(rt::Date()));
         return e;
     }},
    {"SLESTANDARD",
     [](FieldWindow& w) -> gui::SingleLineEdit& {
         auto& e = w.add<fw::SLESTANDARD>(100, "DATUM");
         e.FIELDSPEC(dbf::FieldSpec{"DATUM", 'D', 8, 0});
         e.setValue(rt::Value(rt::Date()));
         return e;
     }},
    {"platform edit with picture",
     [](FieldWindow& w) -> gui::SingleLineEdit& {
         auto& e = w.add<gui::SingleLineEdit>(100, "DATUM");
         e.setValueType('D');
         e.setPicture("99.99.9999");
         return e;
     }},
};

// The kind's date edit and an edit to leave it for, in an active window.
struct DateeditWithNext {
    gui::SingleLineEdit& field;
    gui::SingleLineEdit& next;
};
DateeditWithNext withNextEdit(FieldWindow& w, const DateeditKind& kind) {
    gui::SingleLineEdit& field = kind.make(w);
    auto& next = w.add<gui::SingleLineEdit>(101, "NEXT");
    field.setGeometry({0, 0, 80, 20});
    next.setGeometry({0, 30, 80, 20});
    fwtest::activate(w);
    return {field, next};
}

TEST(DateEdit, EveryDateEditTypesTheSame) {
    QGuiApplication::clipboard()->setText("24.12.2026");
    struct Case {
        const char* before;
        int caret;
        const char* keys;
        const char* text;
        int caretAfter;
    } cases[] = {
        // Digits fill day, month and year with or without the dots.
        {"", 0, "15031968", "15.03.1968", 10},
        // A click behind the blank mask leaves the caret at its end: the digits still fill
        // the day first.
        {"", 10, "15031968", "15.03.1968", 10},
        {"", 7, "1.3.68", "01.03.68  ", 8},
        {"", 0, "15.03.1968", "15.03.1968", 10},
        {"", 0, "1.3.1968", "01.03.1968", 10},
        {"", 0, "1,3,68", "01.03.68  ", 8},
        // Typed over a date from its start, nothing of the old date is left.
        {"31.12.2027", 0, "01.01.2027", "01.01.2027", 10},
        {"31.12.2027", 0, "01012027", "01.01.2027", 10},
        {"31.12.2027", 0, "5.6.28", "05.06.28  ", 8},
        // A digit within a part overwrites just that digit.
        {"12.03.2024", 1, "5", "15.03.2024", 3},
        {"12.03.2024", 2, "7", "12.7 .2024", 4},
        // Typed from the start of the month or the year, the rest of the date stays; a dot
        // behind a whole year does no harm.
        {"31.12.2027", 3, "01.2028", "31.01.2028", 10},
        {"31.12.2027", 6, "2028.", "31.12.2028", 10},
        // A whole date typed after a click into the month or the year, or behind the year,
        // gives the date typed, never a mix of both (31.10.1012); a digit behind the year
        // begins a new date.
        {"31.12.2027", 4, "01.01.2027", "01.01.2027", 10},
        {"31.12.2027", 4, "01012027", "01.01.2027", 10},
        {"31.12.2027", 4, "1.1.2027", "01.01.2027", 10},
        {"31.12.2027", 1, "01.01.2027", "01.01.2027", 10},
        {"31.12.2027", 7, "01.01.2027", "01.01.2027", 10},
        {"31.12.2027", 10, "01.01.2027", "01.01.2027", 10},
        {"31.12.2027", 10, "5", "5 .  .    ", 1},
        {"31.12.2027", 4, "^V", "24.12.2026", 10},
        // A digit that has no place even so is refused: the date typed stays.
        {"31.12.2027", 0, "010120275", "01.01.2027", 10},
        {"31.12.2027", 4, "01.01.20275", "01.01.2027", 10},
        // Ctrl+A selects all, and what is typed replaces it.
        {"31.12.2027", 4, "^A01012027", "01.01.2027", 10},
        {"31.12.2027", 4, "^A7", "7 .  .    ", 1},
        {"31.12.2027", 4, "^A^B", "  .  .    ", 0},
        {"31.12.2027", 4, "^A^D", "  .  .    ", 0},
        // Home and End move the caret as in any edit.
        {"31.12.2027", 6, "^H02", "02.12.2027", 3},
        {"31.12.2027", 0, "^E^B^B26", "31.12.2026", 10},
        // Backspace removes the digit before the caret, Delete the one behind it; the part
        // closes up, the dots and the other parts stay.
        {"12.03.2024", 3, "^B", "1 .03.2024", 1},
        {"12.03.2024", 0, "^B", "12.03.2024", 0},
        {"12.03.2024", 0, "^D", "2 .03.2024", 0},
        {"12.03.2024", 2, "^D", "12.3 .2024", 3},
        {"12.03.2024", 6, "^D^D", "12.03.24  ", 6},
        // A dot right behind a dot and in the year does nothing; letters are refused.
        {"12.03.2024", 3, ".", "12.03.2024", 3},
        {"12.03.2024", 7, ".x/", "12.03.2024", 7},
        // Ctrl+V pastes a date.
        {"12.03.2024", 0, "^V", "24.12.2026", 10},
        {"", 0, "^V", "24.12.2026", 10},
    };
    for (const DateeditKind& kind : kDateeditKinds) {
        for (const Case& c : cases) {
            FieldWindow w;
            gui::SingleLineEdit& field = kind.make(w);
            if (*c.before != 0) field.setValue(rt::Value(rt::ctod(c.before)));
            field.setSelection(c.caret, 0);
            testsupport::typeKeys(field.widget(), c.keys);
            const std::string label = std::string(kind.name) + ": \"" + c.before + "\" at " +
                                      std::to_string(c.caret) + " keys " + c.keys;
            EXPECT_EQ(field.text(), c.text) << label;
            EXPECT_EQ(field.caretPosition(), c.caretAfter) << label;
            EXPECT_TRUE(field.value().isDate()) << label;
        }
    }
}

TEST(DateEdit, LeavingTakesAShortDateAndRefusesOneThatDoesNotExist) {
    for (const DateeditKind& kind : kDateeditKinds) {
        FieldWindow w;
        const auto [field, next] = withNextEdit(w, kind);
        field.setFocus();
        fwtest::settle();
        // A short date is shown in full once the user leaves it.
        testsupport::typeKeys(field.widget(), "^H1.3.68^T");
        EXPECT_EQ(field.text(), "01.03.1968") << kind.name;
        EXPECT_EQ(field.value().asDate(), d(1, 3, 1968)) << kind.name;
        EXPECT_TRUE(next.widget()->hasFocus()) << kind.name;

        // 31.02.2025 does not exist: the message, and the focus stays.
        field.setFocus();
        fwtest::settle();
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Das Datum \"31.02.2025\" gibt es nicht.")
            .expectBox(gui::BoxAnswer::Ok, "Das Datum \"31.02.2025\" gibt es nicht.");
        testsupport::typeKeys(field.widget(), "^A31022025^T");
        EXPECT_EQ(script.shown().size(), 1u) << kind.name;
        EXPECT_TRUE(field.widget()->hasFocus()) << kind.name;
        EXPECT_EQ(field.text(), "31.02.2025") << kind.name;
        // A dialog's check before it takes its fields says so again.
        EXPECT_FALSE(gui::acceptDates(w)) << kind.name;
        EXPECT_EQ(script.shown().size(), 2u) << kind.name;

        // Corrected, it lets the user go; emptied, too.
        testsupport::typeKeys(field.widget(), "^H28^T");
        EXPECT_TRUE(next.widget()->hasFocus()) << kind.name;
        EXPECT_EQ(field.value().asDate(), d(28, 2, 2025)) << kind.name;
        EXPECT_TRUE(gui::acceptDates(w)) << kind.name;
        EXPECT_EQ(script.shown().size(), 2u) << kind.name;
    }
}

// A two-digit year is the near year, shown in full as soon as the user leaves the edit: in
// 2026 "27" is 2027 and "68" 1968.
TEST(DateEdit, LeavingShowsTheNearYearOfTwoDigits) {
    const rt::FixedClock day(d(14, 12, 2026), {});
    const rt::ScopedClock fixed(day);
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"1.1.27", "01.01.2027"},   {"010127", "01.01.2027"}, {"15.3.68", "15.03.1968"},
        {"31.12.46", "31.12.2046"}, {"1.1.47", "01.01.1947"},
    };
    for (const DateeditKind& kind : kDateeditKinds) {
        FieldWindow w;
        const auto [field, next] = withNextEdit(w, kind);
        for (const auto& c : cases) {
            field.setFocus();
            fwtest::settle();
            testsupport::typeKeys(field.widget(), std::string("^A") + c.keys + "^T");
            const std::string label = std::string(kind.name) + " " + c.keys;
            EXPECT_TRUE(next.widget()->hasFocus()) << label;
            EXPECT_EQ(field.text(), c.shown) << label;
            EXPECT_EQ(rt::dtoc(field.value().asDate()), c.shown) << label;
        }
    }
}

// A paste is the date pasted, or the date stays as it was and the user is told: a text that is
// no date never empties the date or makes another one of it.
TEST(DateEdit, APasteIsTheDatePastedOrRefusedInWords) {
    const rt::FixedClock day(d(14, 12, 2026), {});
    const rt::ScopedClock fixed(day);
    const struct {
        const char* clipboard;
        const char* keys;  // after the date 31.12.2027 was shown, the caret at its start
        const char* text;
        const char* notice;  // nullptr: none
    } cases[] = {
        {" 1.1.27\r\n", "^A^V", "01.01.2027", nullptr},
        {"24.12.2016", "^E^V", "24.12.2016", nullptr},
        // The year selected and a year pasted over it.
        {"2028", "^H^R^R^R^R^R^R^S^S^S^S^V", "31.12.2028", nullptr},
        {"k.A.", "^A^V", "31.12.2027", "Der eingefügte Text \"k.A.\" ist kein Datum."},
        {"Akte 12", "^A^V", "31.12.2027", "Der eingefügte Text \"Akte 12\" ist kein Datum."},
        {"01.03.1 68", "^A^V", "31.12.2027", "ist kein Datum"},
        {"31.02.2025", "^A^V", "31.12.2027", "ist kein Datum"},
    };
    for (const DateeditKind& kind : kDateeditKinds) {
        for (const auto& c : cases) {
            FieldWindow w;
            gui::SingleLineEdit& field = kind.make(w);
            field.setValue(rt::Value(d(31, 12, 2027)));
            field.setSelection(0, 0);
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
            gui::test::ModalScript script;
            if (c.notice != nullptr) script.expectBox(gui::BoxAnswer::Ok, c.notice);
            testsupport::typeKeys(field.widget(), c.keys);
            const std::string label = std::string(kind.name) + " " + c.clipboard;
            EXPECT_EQ(field.text(), c.text) << label;
            EXPECT_EQ(script.shown().size(), c.notice != nullptr ? 1u : 0u) << label;
        }
    }
}

TEST(DateEdit, LeavingRefusesAYearThatIsShortOrOutsideTheCentury) {
    const struct {
        const char* keys;
        const char* text;  // kept as typed
        const char* notice;
    } refused[] = {
        {"01.03.202", "01.03.202 ", "Im Datum \"01.03.202\" fehlt eine Ziffer des Jahres."},
        {"01.03.2", "01.03.2   ", "Im Datum \"01.03.2\" fehlen Ziffern des Jahres."},
        // A digit of the year selected and deleted leaves a gap, never another year (2001).
        {"01.03.1968^H^R^R^R^R^R^R^R^S^D", "01.03.1 68",
         "Im Datum \"01.03.1 68\" hat das Jahr eine Lücke."},
        {"01.03.1968^H^R^R^R^R^R^R^R^R^S^D", "01.03.19 8",
         "Im Datum \"01.03.19 8\" hat das Jahr eine Lücke."},
        {"31.10.1012", "31.10.1012",
         "Das Jahr im Datum \"31.10.1012\" liegt nicht zwischen 1900 und 2099."},
        {"31.12.1899", "31.12.1899",
         "Das Jahr im Datum \"31.12.1899\" liegt nicht zwischen 1900 und 2099."},
        {"01.01.2100", "01.01.2100",
         "Das Jahr im Datum \"01.01.2100\" liegt nicht zwischen 1900 und 2099."},
    };
    for (const DateeditKind& kind : kDateeditKinds) {
        FieldWindow w;
        const auto [field, next] = withNextEdit(w, kind);
        for (const auto& c : refused) {
            field.setFocus();
            fwtest::settle();
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, c.notice).expectBox(gui::BoxAnswer::Ok, c.notice);
            testsupport::typeKeys(field.widget(), std::string("^A") + c.keys + "^T");
            const std::string label = std::string(kind.name) + " " + c.keys;
            EXPECT_EQ(script.shown().size(), 1u) << label;
            EXPECT_TRUE(field.widget()->hasFocus()) << label;
            EXPECT_EQ(field.text(), c.text) << label;
            EXPECT_FALSE(gui::acceptDates(w)) << label;
        }
        // The first and the last day of the century pass.
        for (const char* keys : {"01.01.1900", "31.12.2099"}) {
            field.setFocus();
            fwtest::settle();
            testsupport::typeKeys(field.widget(), std::string("^A") + keys + "^T");
            EXPECT_TRUE(next.widget()->hasFocus()) << kind.name << " " << keys;
            EXPECT_TRUE(gui::acceptDates(w)) << kind.name << " " << keys;
        }
        // A date the program shows stays as long as the user leaves it alone.
        field.setValue(rt::Value(d(1, 1, 1850)));
        field.setFocus();
        fwtest::settle();
        testsupport::typeKeys(field.widget(), "^T");
        EXPECT_TRUE(next.widget()->hasFocus()) << kind.name;
        EXPECT_TRUE(gui::acceptDates(w)) << kind.name;
    }
}

}  // namespace
