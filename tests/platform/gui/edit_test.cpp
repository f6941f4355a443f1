// Typing rules of picture edits, and the edit controls driven by key events as a keyboard does.
#include "platform/gui/editrules.h"
#include "platform/gui/form.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/singlelineedit.h"
#include "tests/platform/gui/guitest.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "platform/runtime/strings.h"

namespace {

using gui::EditRules;
using gui::EditState;

std::u32string u32(const std::string& s) {
    return QString::fromStdString(s).toStdU32String();
}
std::string u8(const std::u32string& s) {
    return QString::fromStdU32String(s).toStdString();
}

// Runs keys on a state: "\b" is Backspace, "\x7f" Delete, anything else is typed.
EditState run(const EditRules& rules, EditState s, const std::string& keys) {
    for (char32_t c : u32(keys)) {
        if (c == U'\b')
            rules.erase(s, true);
        else if (c == U'\x7f')
            rules.erase(s, false);
        else
            rules.type(s, c);
    }
    return s;
}

TEST(EditRules, TypingFollowsPictureModeAndLength) {
    struct Case {
        const char* picture;
        bool overwrite;
        int maxLength;
        const char* text;
        std::size_t cursor;
        const char* keys;
        const char* expected;
        std::size_t expectedCursor;
    } cases[] = {
        // Without a template.
        {"", false, 0, "abc", 1, "X", "aXbc", 2},
        {"", true, 0, "abc", 1, "XYZ", "aXYZ", 4},  // overwrites, then appends at the end
        {"", false, 3, "abc", 3, "d", "abc", 3},    // maximum length refuses
        {"", true, 3, "abc", 0, "xyz", "xyz", 3},   // overwriting never grows the text
        {"@!", false, 0, "", 0, "müller", "MÜLLER", 6},
        {"", false, 0, "abc", 1, "\b", "bc", 0},
        {"", false, 0, "abc", 1, "\x7f", "ac", 1},
        // A date template: digits only, literals skipped, a typed "." jumps past its literal.
        {"99.99.9999", true, 0, "", 0, "01022003", "01.02.2003", 10},
        {"99.99.9999", true, 0, "", 0, "a", "  .  .    ", 0},
        {"99.99.9999", true, 0, "1", 1, "..5", "1 .  .5   ", 7},
        {"99.99.9999", true, 0, "01.02.2003", 3, "\b", "0 .02.2003", 1},
        // Insert mode shifts within the template and refuses to push a character out.
        {"!XXX", false, 0, "ab", 0, "c", "Cab ", 1},
        {"!XXX", false, 0, "abcd", 0, "z", "abcd", 0},
        {"XXXX", false, 0, "abcd", 1, "\x7f", "acd ", 1},
        {"XXXX", false, 0, "abcd", 2, "\b", "acd ", 1},
        // A shift that would put a letter on a digit place is refused.
        {"X9", false, 0, "a ", 0, "b", "a ", 0},
        // "@R": literals of the template are shown, but not part of the value.
        {"@R 999-99", true, 0, "", 0, "12345", "123-45", 6},
    };
    for (const Case& c : cases) {
        EditRules rules;
        rules.setPicture(c.picture);
        rules.setOverwrite(c.overwrite);
        rules.setMaxLength(std::size_t(c.maxLength));
        EditState s;
        s.text = rules.format(u32(c.text));
        s.cursor = c.cursor;
        const EditState after = run(rules, s, c.keys);
        EXPECT_EQ(u8(after.text), c.expected) << c.picture << " / " << c.text << " / " << c.keys;
        EXPECT_EQ(after.cursor, c.expectedCursor) << c.picture << " / " << c.keys;
    }
}

TEST(EditRules, SelectionIsReplacedByWhatIsTyped) {
    EditRules plain;
    EditState s{u32("abcdef"), 1, 1, 2};
    ASSERT_TRUE(plain.type(s, U'X'));
    EXPECT_EQ(u8(s.text), "aXdef");

    EditRules date;
    date.setPicture("99.99.9999");
    date.setOverwrite(true);
    EditState d{u32("01.02.2003"), 0, 0, 5};
    ASSERT_TRUE(date.erase(d, true));
    EXPECT_EQ(u8(d.text), "  .  .2003") << "literals stay, digits are blanked";
}

TEST(EditRules, ProgramTextIsFittedToTheTemplate) {
    EditRules r;
    r.setPicture("@R 999-99");
    EXPECT_EQ(u8(r.format(u32("12345"))), "123-45") << "spread over the typed places";
    EXPECT_EQ(u8(r.format(u32("123-45"))), "123-45") << "already formatted";
    EXPECT_EQ(u8(r.format(u32("12"))), "12 -  ");
    EXPECT_EQ(u8(r.unformat(u32("123-45"))), "12345");

    EditRules plain;
    EXPECT_EQ(u8(plain.format(u32("frei"))), "frei");
}

// The edit control, driven by key events as the keyboard drives it.
class SingleLineEditTest : public ::testing::Test {
protected:
    gui::testing::RecordingWindow window;
    gui::SingleLineEdit& edit = static_cast<gui::SingleLineEdit&>(
        window.addControl(std::make_unique<gui::SingleLineEdit>(window, 101, "NNAME")));
    QLineEdit* line() { return static_cast<QLineEdit*>(edit.widget()); }
};

TEST_F(SingleLineEditTest, OverwriteModeReplacesCharactersAsTheUserTypes) {
    edit.setText("Meier");
    edit.setOverwrite(true);
    edit.setCaretPosition(1);
    window.clearEvents();
    gui::testing::typeText(line(), "ue");
    EXPECT_EQ(edit.text(), "Mueer");
    EXPECT_EQ(window.count("EDITCHANGE NNAME"), 2u) << "one change per key";
    EXPECT_TRUE(edit.valueChanged());

    edit.setOverwrite(false);
    gui::testing::typeText(line(), "x");
    EXPECT_EQ(edit.text(), "Muexer") << "insert mode again";

    // Typed over a selection, the first character takes the selection's place and the next ones
    // go on overwriting: the character behind the selection is not lost.
    edit.setText("abcdefgh");
    edit.setOverwrite(true);
    line()->setSelection(0, 2);
    gui::testing::typeText(line(), "XYZ");
    EXPECT_EQ(edit.text(), "XYZefgh");
}

// A picture refuses what its places do not take and what finds no place left, in words as
// every edit does (told once while the clerk stays in the field), never dropped without a word.
TEST_F(SingleLineEditTest, PictureRefusesWhatItsPlacesDoNotTakeInWords) {
    const struct {
        const char* picture;
        const char* typed;
        const char* shown;
        const char* notice;  // nullptr: nothing refused
    } cases[] = {
        {"99999", "12a34", "1234 ",
         "Das Zeichen „a“ ist in diesem Feld an dieser Stelle nicht möglich."},
        {"99999", "123456", "12345", "Dieses Feld nimmt höchstens 5 Zeichen auf."},
        {"99999", "1234 AB", "1234 ",
         "Das Leerzeichen ist in diesem Feld an dieser Stelle nicht möglich."},
        {"!XXXXXXXXX", "berlin", "Berlin    ", nullptr},
    };
    int id = 200;
    for (const bool overwrite : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (overwrite ? " overwrite" : " insert"));
            // A field of its own for each: the clerk's first stay in it.
            ++id;
            auto& field = static_cast<gui::SingleLineEdit&>(window.addControl(
                std::make_unique<gui::SingleLineEdit>(window, id, "FELD" + std::to_string(id))));
            field.setPicture(c.picture);
            field.setOverwrite(overwrite);
            field.setCaretPosition(0);
            gui::test::ModalScript script;
            if (c.notice != nullptr) script.expectBox(gui::BoxAnswer::Ok, c.notice);
            gui::testing::typeText(static_cast<QLineEdit*>(field.widget()), c.typed);
            EXPECT_EQ(field.text(), c.shown);
        }
    }
}

// A blank picture field takes what is typed wherever the user clicks into it.
TEST_F(SingleLineEditTest, ClearedPictureFieldTakesWhatIsTyped) {
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite ? "overwrite" : "insert");
        edit.setOverwrite(overwrite);
        edit.setPicture("999999");
        edit.setText("");
        for (const int x : {2, line()->width() / 2, line()->width() - 2}) {
            edit.setText("");
            for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent click(
                    t, QPointF(x, 5), line()->mapToGlobal(QPointF(x, 5)), Qt::LeftButton,
                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(line(), &click);
            }
            gui::testing::typeText(line(), "2001");
            EXPECT_EQ(rt::trim(edit.text()), "2001") << "[" << edit.text() << "] click at " << x;
        }
        edit.setText("");
        line()->selectAll();
        gui::testing::typeText(line(), "2001");
        EXPECT_EQ(rt::trim(edit.text()), "2001") << "[" << edit.text() << "] selected";
    }
}

TEST_F(SingleLineEditTest, MaximumLengthHoldsForTypingInBothModes) {
    edit.setMaxLength(5);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Dieses Feld nimmt höchstens 5 Zeichen auf.");
    gui::testing::typeText(line(), "abcdefg");
    EXPECT_EQ(edit.text(), "abcde");
    edit.setOverwrite(true);
    edit.setCaretPosition(5);
    gui::testing::typeText(line(), "z");
    EXPECT_EQ(edit.text(), "abcde");
    EXPECT_EQ(script.shown().size(), 1u) << "told once while the user stays in the field";
}

TEST_F(SingleLineEditTest, ProgramSetFiresEditChangeButIsNoUserChange) {
    window.clearEvents();
    edit.setText("Schmidt");
    edit.setText("Schmidt");
    EXPECT_EQ(window.count("EDITCHANGE NNAME"), 2u) << "every set is a change event";
    EXPECT_FALSE(edit.valueChanged());
    gui::testing::pressKey(line(), Qt::Key_Backspace);
    EXPECT_TRUE(edit.valueChanged());
}

TEST_F(SingleLineEditTest, ValuesAreShownThroughThePictureAndReadBackAsTheirType) {
    edit.setPicture("@E 999,999.99");
    edit.setValue(rt::Value(1234.5));
    EXPECT_EQ(edit.text(), "  1.234,50");
    EXPECT_DOUBLE_EQ(edit.value().asNumber(), 1234.5);

    edit.setPicture("");
    edit.setValue(rt::Value(rt::makeDate(2003, 2, 1)));
    EXPECT_EQ(edit.text(), "01.02.2003");
    EXPECT_EQ(edit.value().asDate(), rt::makeDate(2003, 2, 1));

    edit.setPicture("@R 99999-9");
    edit.setValueType('C');
    edit.setValue(rt::Value("123456"));
    EXPECT_EQ(edit.text(), "12345-6");
    EXPECT_EQ(edit.value().asString(), "123456");
}

TEST_F(SingleLineEditTest, PasswordModeHidesTheTextButKeepsIt) {
    edit.setPassword(true);
    edit.setText("geheim");
    EXPECT_EQ(line()->echoMode(), QLineEdit::Password);
    EXPECT_NE(line()->displayText().toStdString(), "geheim");
    EXPECT_EQ(edit.text(), "geheim");
}

TEST(MultiLineEdit, LinesAreJoinedWithCarriageReturnAndLineFeed) {
    gui::testing::RecordingWindow window;
    auto& mle = static_cast<gui::MultiLineEdit&>(
        window.addControl(std::make_unique<gui::MultiLineEdit>(window, 5, "NOTIZ")));
    mle.setText("erste\nzweite\r\ndritte");
    EXPECT_EQ(mle.text(), "erste\r\nzweite\r\ndritte");
    EXPECT_EQ(window.count("EDITCHANGE NOTIZ"), 1u);
    mle.setMaxLength(4);
    mle.setText("abcdefgh");
    EXPECT_EQ(mle.text(), "abcd");
}

// A character beyond the first plane (an emoji) pasted or typed stays whole beside the plain
// characters the typographic ones become, for the check before storing to name it; it was once
// turned into "??" and stored so without a word.
TEST(MultiLineEdit, ACharacterBeyondTheFirstPlaneStaysWhole) {
    gui::testing::RecordingWindow window;
    auto& mle = static_cast<gui::MultiLineEdit&>(
        window.addControl(std::make_unique<gui::MultiLineEdit>(window, 5, "NOTIZ")));
    QApplication::clipboard()->setText(QString::fromUtf8("Termin \U0001F600 – morgen"));
    gui::testing::pressKey(mle.widget(), Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(mle.text(), "Termin \U0001F600 - morgen");
    gui::testing::pressKey(mle.widget(), Qt::Key_unknown, QString::fromUtf8("\U0001F44D"));
    EXPECT_EQ(mle.text(), "Termin \U0001F600 - morgen\U0001F44D");
}

}  // namespace
