// The commission build's multi-line edit (focus backgrounds, caption insertion from the context
// menu, the menu keys) and the read-only radio button with its caption label.

#include "framework/commission/fwwinmle.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <gtest/gtest.h>

#include "framework/slestandard.h"
#include "platform/gui/menu.h"
#include "tests/framework/fwtest.h"

namespace {

// Runs the multi-line edit and the read-only radio button inside a field window. Focus changes,
// commands and keys go straight to the edit's FOCUSCHANGE and DISPATCH, and the tests read back
// its background, its text or the popup that opened. MleTest sets the shared edit look before it
// makes the edit and restores the earlier one afterwards. The radio-button tests need no look and
// use a window of their own.
constexpr gui::Color kFwwinmleFocus{230, 240, 200};
constexpr gui::Color kFwwinmleNotFocus{255, 255, 255};

class MleTest : public ::testing::Test {
protected:
    // The look is set before the edit is added, so that the edit is made under it. mle_ only
    // points to the edit in window_.
    void SetUp() override {
        previous_ = fw::editLook();
        fw::setEditLook({gui::Font{"Arial", 9}, kFwwinmleFocus, kFwwinmleNotFocus});
        mle_ = &window_.add<fwc::MLESTANDARD>(107, "TEXT");
        mle_->setGeometry({10, 10, 300, 80});
    }
    // Runs after a failed assertion too, so the look does not leak into other tests.
    void TearDown() override { fw::setEditLook(previous_); }

    // Puts the caret at a position of the edit's own text.
    void caretAt(int position) {
        auto* e = static_cast<QPlainTextEdit*>(mle_->widget());
        // textCursor returns a copy, so moving it has no effect until setTextCursor hands it back.
        // A line break counts as one position: in "Hallo\r\n" position 6 is the start of the
        // second line.
        QTextCursor c = e->textCursor();
        c.setPosition(position);
        e->setTextCursor(c);
    }
    // Sends what a menu choice looks like: the item id in the low word, nothing in the high word
    // and no control given.
    void choose(int itemId) {
        fw::WinEvent e{fw::wm::COMMAND, std::uintptr_t(itemId)};
        mle_->DISPATCH(e);
    }

    fw::EditLook previous_;
    fwtest::FieldWindow window_;
    fwc::MLESTANDARD* mle_ = nullptr;
};

// The captions hold the two characters treated specially on insertion: the semicolon of entry 11
// becomes a line break, and the ampersand of entry 12 is left out.
constexpr gui::MenuRow kTexts[] = {
    {.level = 0, .id = 10, .text = "Texte", .command = "TEXTE"},
    {.level = 1, .id = 11, .text = "Mit freundlichen;Grüßen", .command = "GRUSS"},
    {.level = 1, .id = 12, .text = "&Anlage", .command = "ANLAGE"},
};

TEST_F(MleTest, TakesTheEditFont) {
    EXPECT_EQ(mle_->font().pointSize, 9);
}

TEST_F(MleTest, BackgroundFollowsFocusAndReadOnly) {
    mle_->FOCUSCHANGE({mle_, true});
    EXPECT_EQ(mle_->background(), kFwwinmleFocus);
    mle_->FOCUSCHANGE({mle_, false});
    EXPECT_EQ(mle_->background(), kFwwinmleNotFocus);
    mle_->READONLY(true);
    EXPECT_TRUE(mle_->READONLY());
    // Read-only outweighs the focus: gaining the focus now gives the not-focused colour.
    mle_->FOCUSCHANGE({mle_, true});
    EXPECT_EQ(mle_->background(), kFwwinmleNotFocus);
    // Writable again while focused: the not-focused brush until the next focus change.
    mle_->READONLY(false);
    EXPECT_FALSE(mle_->READONLY());
    EXPECT_EQ(mle_->background(), kFwwinmleNotFocus);
    mle_->FOCUSCHANGE({mle_, true});
    EXPECT_EQ(mle_->background(), kFwwinmleFocus);
}

TEST_F(MleTest, AChosenEntryInsertsItsCaptionAtTheCaret) {
    mle_->setContextMenu(std::make_unique<gui::Menu>(kTexts));
    struct Case {
        const char* text;
        int caret;
        int item;
        const char* expected;
    };
    // A blank goes in front of the caption only when the character before the caret is not already
    // a blank, tab or line break. With "Hallo" and the caret at 5 that character is the o, so a
    // blank is added; in "Hallo\tX" at 6 it is the tab, so the caption goes straight between tab
    // and X.
    const Case cases[] = {
        {"Hallo", 5, 11, "Hallo Mit freundlichen\r\nGrüßen"},
        {"", 0, 11, "Mit freundlichen\r\nGrüßen"},
        {"Hallo ", 6, 12, "Hallo Anlage"},
        {"Hallo\r\n", 6, 12, "Hallo\r\nAnlage"},
        {"Hallo\tX", 6, 12, "Hallo\tAnlageX"},
        {"Hallo", 0, 12, "AnlageHallo"},  // nothing before the caret: no blank
    };
    for (const Case& c : cases) {
        // The text goes in first, because the caret position is counted in it.
        mle_->setText(c.text);
        caretAt(c.caret);
        choose(c.item);
        EXPECT_EQ(mle_->text(), c.expected) << c.text;
    }
}

TEST_F(MleTest, OtherCommandsInsertNothing) {
    mle_->setContextMenu(std::make_unique<gui::Menu>(kTexts));
    mle_->setText("Hallo");
    // The low word holds the valid id 11, but the 1 in the high word marks a notification. The
    // next event has a clean id but names a control, and 99 is not in the menu; none of the three
    // may insert anything.
    fw::WinEvent notification{fw::wm::COMMAND, (1u << 16) | 11u};
    mle_->DISPATCH(notification);
    fw::WinEvent fromControl{fw::wm::COMMAND, 11u, 4711};
    mle_->DISPATCH(fromControl);
    choose(99);
    EXPECT_EQ(mle_->text(), "Hallo");
}

TEST_F(MleTest, MenuKeysShowTheContextMenuAndReachTheEdit) {
    window_.setClientSize({400, 200});
    fwtest::activate(window_);
    mle_->setContextMenu(std::make_unique<gui::Menu>(kTexts));
    for (bool shiftF1 : {false, true}) {
        fw::WinEvent key{fw::wm::KEYDOWN, std::uintptr_t(shiftF1 ? gui::key::F1 : gui::key::Apps)};
        if (shiftF1) key.modifiers = gui::modifier::Shift;
        // The call returns while the menu is still open, which is what lets the test look at the
        // popup next.
        EXPECT_EQ(mle_->DISPATCH(key), 0);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << shiftF1;
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        // The row of level 0 stands for the menu itself, so only the two rows of level 1 appear as
        // entries.
        EXPECT_EQ(menu->actions().size(), 2);
        // The popup has to be gone before the next round, or that round could find this one and
        // pass without opening its own.
        menu->close();
        QApplication::processEvents();
    }
    // F1 alone opens nothing.
    fw::WinEvent f1{fw::wm::KEYDOWN, std::uintptr_t(gui::key::F1)};
    mle_->DISPATCH(f1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(fwwinRDBSTANDARD, ReadOnlyShowsOneLabelOverTheCaption) {
    for (bool textLeft : {false, true}) {
        fwtest::FieldWindow window;
        auto& radio = window.add<fwc::RDBSTANDARD>(100, "RDBJA");
        radio.setGeometry({40, 30, 100, 16});
        radio.setText("Ja");
        // The caption's side is turned here through the Qt widget's layout direction; right to
        // left puts the text left of the button.
        if (textLeft) radio.widget()->setLayoutDirection(Qt::RightToLeft);
        const std::size_t before = window.controls().size();

        EXPECT_TRUE(radio.READONLY(true));
        EXPECT_FALSE(radio.isEnabled());
        gui::FixedText* label = radio.captionLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->id(), -1);
        EXPECT_EQ(label->text(), "Ja");
        // Same sums as for a box at 40, 30 with width 100: x is 40 + 18 or 40 + 2, y is 30 - 2 and
        // the width 100 - 15.
        EXPECT_EQ(label->geometry(), (gui::Rect{textLeft ? 42 : 58, 28, 85, 16}));
        radio.READONLY(true);
        EXPECT_EQ(window.controls().size(), before + 1);

        EXPECT_FALSE(radio.READONLY(false));
        EXPECT_TRUE(radio.isEnabled());
        EXPECT_FALSE(label->isVisible());
        // The label is hidden at this point but still exists, and it must take the new caption for
        // the next read-only phase.
        radio.CAPTION("Nein");
        EXPECT_EQ(label->text(), "Nein");
        EXPECT_EQ(radio.text(), "Nein");
    }
}

// Without an earlier read-only phase there is no label to hide, and none may be made on the way.
TEST(fwwinRDBSTANDARD, WritableWithoutEverBeingReadOnlyOnlyEnables) {
    fwtest::FieldWindow window;
    auto& radio = window.add<fwc::RDBSTANDARD>(100);
    radio.disable();
    EXPECT_FALSE(radio.READONLY(false));
    EXPECT_TRUE(radio.isEnabled());
    EXPECT_EQ(radio.captionLabel(), nullptr);
}

}  // namespace
