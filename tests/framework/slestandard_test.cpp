// The framework's general single-line edit: exit and entry checks, field navigation, the
// context menu that pastes captions, key and right-mouse blocks, the look of the value store,
// focus behaviour and the binding helpers.

#include "framework/slestandard.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/strings.h"
#include "tests/framework/fwtest.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using fwtest::FieldWindow;

// Sets the value store's look for the edits for the length of a test.
class LookScope {
public:
    // The look is shared by the edits, not held per field. A test therefore creates the scope
    // before it adds its fields.
    explicit LookScope(const fw::EditLook& look) { fw::setEditLook(look); }
    // This puts back the default look, not the one that was set before, so scopes cannot be
    // nested. As a destructor it also runs when an ASSERT leaves the test early, and the next test
    // starts without these colours.
    ~LookScope() { fw::setEditLook({}); }
};

constexpr gui::Color kFocus{255, 255, 200};
constexpr gui::Color kNotFocus{230, 230, 230};

// Tests add their fields through add() and then call fwtest::activate where they need real focus.
// The order of the add() calls matters: Tab and the arrow keys are expected to move through the
// fields in that order.
class SLESTANDARDTest : public ::testing::Test {
protected:
    // The running number serves as control id and as position. Id 100 lies at y 10 and id 101 at y
    // 35; with a height of 20 the fields do not overlap.
    fw::SLESTANDARD& add(const char* name) {
        auto& e = window.add<fw::SLESTANDARD>(next, name);
        e.setGeometry({10, 10 + 25 * (next - 100), 120, 20});
        ++next;
        return e;
    }
    // Asks Qt for the widget that really has the focus, so a test can compare it with what the
    // field's own hasFocus() says.
    static QWidget* focused() { return QApplication::focusWidget(); }

    FieldWindow window;
    int next = 100;
};

TEST_F(SLESTANDARDTest, AFailingExitCheckHoldsTheFocus) {
    auto& name = add("NAME");
    auto& city = add("ORT");
    // The exit check below captures this by reference, so the test can turn a refusal into a pass
    // without setting a new block.
    bool ok = false;
    int checks = 0;
    int entries = 0;
    name.VALIDBLOCK([&](fw::SLESTANDARD& e) {
        ++checks;
        EXPECT_EQ(&e, &name);
        return rt::Value(ok);
    });
    // The entry block answers an empty value, and the field still gets the focus: an empty answer
    // is no refusal.
    name.WHENBLOCK([&](fw::SLESTANDARD&) {
        ++entries;
        return rt::Value();
    });
    fwtest::activate(window);
    name.setFocus();
    ASSERT_EQ(focused(), name.widget());
    EXPECT_EQ(entries, 1);

    fwtest::type(name.widget(), "~T");
    // Focus changes may be posted rather than done at once, so the queue has to run before the
    // focus is checked.
    fwtest::settle();
    EXPECT_EQ(focused(), name.widget()) << "Tab leaves the focus in the field";
    // One Tab makes one check. Bringing the focus back to the field must not run the exit check a
    // second time.
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(window.valid);
    EXPECT_EQ(window.currentControl(), &name);
    EXPECT_TRUE(name.hasFocus());

    ok = true;
    fwtest::type(name.widget(), "~T");
    fwtest::settle();
    EXPECT_EQ(focused(), city.widget());
    EXPECT_TRUE(window.valid);
    // The window records one result per attempt to leave: the refused Tab, then the accepted one.
    EXPECT_EQ(window.validHistory, (std::vector<bool>{false, true}));
    EXPECT_FALSE(name.hasFocus());
}

TEST_F(SLESTANDARDTest, ArrowsAndReturnMoveBetweenFields) {
    auto& a = add("A");
    auto& b = add("B");
    auto& c = add("C");
    fwtest::activate(window);
    a.setFocus();
    fwtest::key(a.widget(), Qt::Key_Down);
    EXPECT_EQ(focused(), a.widget()) << "the request is posted";
    fwtest::settle();
    EXPECT_EQ(focused(), b.widget());
    fwtest::type(b.widget(), "~R");
    fwtest::settle();
    EXPECT_EQ(focused(), c.widget());
    fwtest::key(c.widget(), Qt::Key_Up);
    fwtest::settle();
    EXPECT_EQ(focused(), b.widget());
    fwtest::key(b.widget(), Qt::Key_Up);
    // Both keys go to B before the queue runs. The first request moves from B to A, the second
    // from A round to C. If both were counted from B, the focus would end on A.
    fwtest::key(b.widget(), Qt::Key_Up);  // two posted requests
    fwtest::settle();
    EXPECT_EQ(focused(), c.widget()) << "the previous field of the first is the last";
}

// The captions cover the marks that must not reach the text. "&Frau" pastes as "Frau"; in "Dr. &&
// Prof.\tF9" the doubled ampersand becomes one and the tab with the key name behind it is dropped,
// which leaves "Dr. & Prof.".
constexpr gui::MenuRow kSalutations[] = {
    {.level = 0, .id = 10, .text = "Anrede", .command = "ANREDE"},
    {.level = 1, .id = 11, .text = "Herr", .command = "HERR"},
    {.level = 1, .id = 12, .text = "&Frau", .command = "FRAU"},
    {.level = 1, .id = 13, .text = "Dr. && Prof.\tF9", .command = "TITEL"},
};

TEST_F(SLESTANDARDTest, ContextMenuEntriesPasteTheirCaption) {
    auto& field = add("ANREDE");
    field.setContextMenu(std::make_unique<gui::Menu>(kSalutations));
    struct Case {
        const char* text;
        int caret;
        int item;
        const char* expected;
    } cases[] = {
        {"Meier", 5, 11, "Meier Herr"},   // behind a letter: a blank first
        {"Meier", 0, 11, "HerrMeier"},    // at the start: the caption alone
        {"Meier ", 6, 12, "Meier Frau"},  // behind a blank: the caption alone
        {"", 0, 13, "Dr. & Prof."},
    };
    for (const Case& c : cases) {
        field.setText(c.text);
        field.setCaretPosition(c.caret);
        // The command is handed to the field directly with the id of the menu row, so no popup has
        // to be opened here.
        fw::WinEvent command{fw::wm::COMMAND, std::uintptr_t(c.item)};
        field.DISPATCH(command);
        EXPECT_EQ(field.text(), c.expected) << c.text << " " << c.item;
        // A pasted caption has to count as an edit, because __GATHER writes a bound field only
        // when it has changed.
        EXPECT_TRUE(field.valueChanged());
    }
    // A caption that does not fit the field is refused in words, the text kept whole.
    field.setMaxLength(12);
    // The text has 10 characters and the caption "Dr. & Prof." has 11. Together they make 21, well
    // over the limit of 12, and a part of the caption must not be pasted either.
    field.setText("Meier Frau");
    field.setCaretPosition(0);
    {
        // The script has to exist before the command is dispatched, since the box is modal and is
        // answered while DISPATCH is still running.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "höchstens 12 Zeichen");
        fw::WinEvent command{fw::wm::COMMAND, 13};
        field.DISPATCH(command);
    }
    EXPECT_EQ(field.text(), "Meier Frau");
    field.setMaxLength(0);
    // The id is that of the entry "Herr" on purpose. Only the third member, which is not zero
    // here, tells a control's notification from a menu choice.
    fw::WinEvent fromAControl{fw::wm::COMMAND, 11, 1234};
    field.setText("x");
    field.DISPATCH(fromAControl);
    EXPECT_EQ(field.text(), "x") << "a control's notification is no menu command";
}

TEST_F(SLESTANDARDTest, TheApplicationKeyAndShiftF1ShowTheMenu) {
    auto& field = add("ANREDE");
    field.setContextMenu(std::make_unique<gui::Menu>(kSalutations));
    fwtest::activate(window);
    field.setFocus();
    field.setText("Meier");
    field.setCaretPosition(5);

    // Triggers the entry with this raw caption, ampersand included, in the open popup. The answer
    // is false only if no popup is open; a caption that is not found still gives true, and the
    // text check after the call has to catch that.
    const auto choose = [](const QString& caption) {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return false;
        for (QAction* a : popup->actions())
            if (a->text() == caption) a->trigger();
        // The popup is closed and the events are run so that the next call finds the newly opened
        // menu and not this one.
        popup->close();
        QApplication::processEvents();
        return true;
    };
    fwtest::key(field.widget(), Qt::Key_Menu);
    ASSERT_TRUE(choose("&Frau"));
    EXPECT_EQ(field.text(), "Meier Frau");
    fwtest::key(field.widget(), Qt::Key_F1, {}, Qt::ShiftModifier);
    ASSERT_TRUE(choose("Herr"));
    // The caret is not set again between the choices. Each paste must leave it behind the inserted
    // caption, or the next one would land in the wrong place.
    EXPECT_EQ(field.text(), "Meier Frau Herr");
    // What the desktop sends after a right click.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
                           field.widget()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field.widget(), &menu);
    ASSERT_TRUE(choose("&Frau"));
    EXPECT_EQ(field.text(), "Meier Frau Herr Frau");
}

TEST_F(SLESTANDARDTest, KeyBlocksRunOnKeyUpAndOnlyTheFirstForAKey) {
    auto& field = add("NAME");
    int first = 0, second = 0, other = 0, right = 0;
    // Code 116 is the one the F5 key below answers to. It is given two blocks, of which the
    // earlier one wins; 117 belongs to another key and must stay silent.
    fw::SLESTANDARD& same = field.SETKEY(116, [&](fw::SLESTANDARD&) { return rt::Value(++first); })
                                .SETKEY(116, [&](fw::SLESTANDARD&) { return rt::Value(++second); })
                                .SETKEY(117, [&](fw::SLESTANDARD&) { return rt::Value(++other); })
                                .SETRIGHTMOUSEKEY([&](fw::SLESTANDARD& e) {
                                    EXPECT_EQ(&e, &field);
                                    return rt::Value(++right);
                                });
    EXPECT_EQ(&same, &field) << "the setters answer the control";
    // Press and release are sent as separate events so that the counter can be read between them.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(field.widget(), &press);
    EXPECT_EQ(first, 0) << "not on key-down";
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(field.widget(), &release);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(other, 0);

    fwtest::click(field.widget(), QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(right, 1);
    fwtest::click(field.widget(), QPoint(5, 5));
    EXPECT_EQ(right, 1) << "the left button runs no block";
}

TEST_F(SLESTANDARDTest, LookOfTheValueStoreAndFocusBehaviour) {
    // Created before the fields, as the font is expected to be in place right after add().
    const LookScope look({.EDITFONT = gui::Font{"Arial", 11, true},
                          .BRUSHFOCUS = kFocus,
                          .BRUSHNOTFOCUS = kNotFocus});
    auto& text = add("NAME");
    auto& number = add("BETRAG");
    auto& date = add("DATUM");
    EXPECT_EQ(text.font().pointSize, 11);
    EXPECT_TRUE(text.font().bold);
    // The type letter of the field spec decides how a field behaves on focus: N and D switch to
    // overwriting, C does not.
    text.FIELDSPEC(dbf::FieldSpec{"NAME", 'C', 20, 0});
    number.FIELDSPEC(dbf::FieldSpec{"BETRAG", 'N', 10, 2});
    date.FIELDSPEC(dbf::FieldSpec{"DATUM", 'D', 8, 0});
    text.setText("Meier");
    number.setText("12.50");
    date.setText("01.02.2003");

    text.READONLY(false);
    EXPECT_EQ(text.background(), kNotFocus) << "READONLY sets the unfocused background";

    fwtest::activate(window);
    text.setFocus();
    // Tab is used instead of setFocus because an edit entered by Tab selects its text. That
    // selection is what the number field keeps and the date field drops.
    fwtest::type(text.widget(), "~T");  // Tab into the number: the edit selects its text
    fwtest::settle();
    ASSERT_TRUE(number.hasFocus());
    EXPECT_EQ(number.background(), kFocus);
    EXPECT_EQ(text.background(), kNotFocus);
    EXPECT_TRUE(number.overwrite());
    EXPECT_EQ(number.selectionLength(), 5) << "a number field keeps the edit's selection";

    fwtest::type(number.widget(), "~T");
    fwtest::settle();
    ASSERT_TRUE(date.hasFocus());
    EXPECT_TRUE(date.overwrite());
    // The date starts without a selection and with the caret at 0, so typed digits overwrite it
    // from the first place on.
    EXPECT_EQ(date.selectionLength(), 0);
    EXPECT_EQ(date.caretPosition(), 0) << "the caret goes to the start";

    text.setFocus();
    fwtest::settle();
    EXPECT_FALSE(text.overwrite());
    EXPECT_EQ(text.caretPosition(), 0);

    date.READONLY(true);
    date.setFocus();
    fwtest::settle();
    EXPECT_EQ(date.background(), kNotFocus) << "a read-only field never shows the focus colour";
}

TEST_F(SLESTANDARDTest, PictureLeavesTheFieldUnchanged) {
    auto& field = add("PLZ");
    // Real typing sets the changed mark first; otherwise the check that PICTURE clears it would
    // prove nothing.
    fwtest::type(field.widget(), "12");
    EXPECT_TRUE(field.valueChanged());
    field.PICTURE("99999");
    EXPECT_EQ(field.picture(), "99999");
    EXPECT_FALSE(field.valueChanged());
}

TEST_F(SLESTANDARDTest, UnboundFieldsGetTheEmptyValueOfTheirType) {
    struct Case {
        char type;
        const char* expected;
    } cases[] = {{'N', "0"}, {'C', ""}, {'M', ""}, {'D', "  .  .    "}};
    for (const Case& c : cases) {
        // Each case gets a new field, because __SCATTER fills in the empty value only where the
        // field holds no text yet.
        auto& field = add("FELD");
        field.FIELDSPEC(dbf::FieldSpec{"FELD", c.type, 10, 0});
        field.__SCATTER();
        EXPECT_EQ(field.text(), c.expected) << c.type;
        // Without a server, __GATHER answers true: having nothing to write is a success, not a
        // failure.
        EXPECT_TRUE(field.__GATHER()) << "nothing to write";
    }
    auto& plain = add("OHNE");
    plain.__SCATTER();
    EXPECT_EQ(plain.text(), "") << "no field spec, no value";
    auto& filled = add("MIT");
    filled.FIELDSPEC(dbf::FieldSpec{"MIT", 'N', 10, 0});
    filled.setText("7");
    filled.__SCATTER();
    EXPECT_EQ(filled.text(), "7") << "a field with a value keeps it";
}

TEST(SLESTANDARDBinding, ScatterTrimsAndGatherWritesOnlyChanges) {
    testsupport::ScratchFolder folder;
    const std::string path = folder / "Kunde.dbf";
    ASSERT_TRUE(dbf::DbServer::create(path, {{"NAME", 'C', 20, 0}}));
    dbf::DbServer server;
    ASSERT_TRUE(server.open(path));
    ASSERT_TRUE(server.append());
    ASSERT_TRUE(server.fieldPut("NAME", rt::Value("Meier")));
    ASSERT_TRUE(server.commit());

    gui::DataWindow window;
    auto& name = static_cast<fw::SLESTANDARD&>(
        window.addControl(std::make_unique<fw::SLESTANDARD>(window, 100, "NAME")));
    window.use(&server);
    // The table pads the five letters to the field width of 20, which gives 15 trailing blanks.
    // __SCATTER has to take them off.
    ASSERT_EQ(server.fieldGet("NAME").asString(), "Meier               ");
    // Text that differs from the table shows that __SCATTER on a bound field reads the record
    // again and replaces what is there, unlike the unbound field that keeps its value.
    name.setText("anders");
    name.__SCATTER();
    EXPECT_EQ(name.text(), "Meier") << "shown without its trailing blanks";
    EXPECT_FALSE(name.valueChanged());

    // The table is changed behind the field, which still shows "Meier". If __GATHER wrote
    // regardless of the changed mark, "Schulz" would be lost.
    ASSERT_TRUE(server.fieldPut("NAME", rt::Value("Schulz")));
    EXPECT_TRUE(name.__GATHER());
    EXPECT_EQ(rt::rtrim(server.fieldGet("NAME").asString()), "Schulz")
        << "an unchanged field writes nothing";

    // A typed letter marks the field as changed. __GATHER then writes the whole text, "Meierr",
    // over the "Schulz" in the table.
    name.setCaretPosition(5);
    fwtest::type(name.widget(), "r");
    EXPECT_TRUE(name.__GATHER());
    EXPECT_EQ(rt::rtrim(server.fieldGet("NAME").asString()), "Meierr");
    window.use(nullptr);
}

}  // namespace
