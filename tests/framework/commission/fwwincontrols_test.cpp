// The commission build's control refinements: the combo box's font and focus background by the
// window's read-only state, the read-only check box with its caption label, the style test,
// and the status-bar clicks reported to the owner window.

#include "framework/commission/fwwincontrols.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QStatusBar>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dtaabstract.h"
#include "framework/slestandard.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/statusbar.h"
#include "platform/gui/toolbar.h"

namespace {

// Puts the commission build's combo box, check box and status-bar helper on real windows, drives
// them by direct calls and reads back the state they leave. The combo takes its font and focus
// colours from the shared edit look, so the combo tests hold an EditLookScope for their whole
// length. The status-bar tests use small shell windows that write down what they hear, and so show
// which owner interface a press reached. Two short tests cover HASSTYLE and FLAT, which act on
// ordinary controls.
constexpr gui::Color kFwwincontrolsFocus{230, 240, 200};
constexpr gui::Color kFwwincontrolsNotFocus{255, 255, 255};

// The start-up's edit look for the length of a test.
class EditLookScope {
public:
    // The member is initialised before the body runs, so previous_ holds the look that was set
    // before this one.
    EditLookScope() : previous_(fw::editLook()) {
        fw::setEditLook({gui::Font{"Arial", 9}, kFwwincontrolsFocus, kFwwincontrolsNotFocus});
    }
    // Runs on every way out of the test, also when an ASSERT returns early, so the next test finds
    // the earlier look again.
    ~EditLookScope() { fw::setEditLook(previous_); }

private:
    fw::EditLook previous_;
};

TEST(fwwinCMBSTANDARD, TakesTheEditFontAndKeepsItsPlace) {
    EditLookScope look;
    gui::DialogWindow dialog(nullptr, false);
    // The dialog takes over the unique_ptr, and the test keeps only a reference, valid while the
    // dialog holds the control. The unchecked cast is right because the object was made as this
    // type in the same statement.
    auto& combo = static_cast<fwc::CMBSTANDARD&>(
        dialog.addControl(std::make_unique<fwc::CMBSTANDARD>(dialog, 100, "CMBVERMITTLER")));
    combo.setGeometry({10, 20, 120, 21});
    EXPECT_EQ(combo.font().pointSize, 9);
    // The height of 21 given above comes back neither as the edit height, 15, nor as the drop-down
    // height, 200: the three are separate values.
    EXPECT_EQ(combo.EDITHEIGHT(), 15);
    EXPECT_EQ(combo.dropDownHeight(), 200);
    EXPECT_GT(static_cast<QComboBox*>(combo.widget())->maxVisibleItems(), 1);
    EXPECT_EQ(combo.origin(), (gui::Point{10, 20}));
}

TEST(fwwinCMBSTANDARD, FocusBackgroundFollowsTheWindowsReadOnlyState) {
    EditLookScope look;
    // readOnly is applied only where dataWindow is true, so the plain dialog's rows leave it
    // false.
    struct Case {
        bool dataWindow;
        bool readOnly;
        bool gotFocus;
        gui::Color expected;
    };
    // The focus colour needs both the focus and a window that is not read-only. In the third row
    // the combo gains the focus in a read-only data window and still gets the not-focused colour;
    // a plain dialog counts as writable.
    const Case cases[] = {
        {true, false, true, kFwwincontrolsFocus},      {true, false, false, kFwwincontrolsNotFocus},
        {true, true, true, kFwwincontrolsNotFocus},    {false, false, true, kFwwincontrolsFocus},
        {false, false, false, kFwwincontrolsNotFocus},
    };
    for (const Case& c : cases) {
        std::unique_ptr<gui::Window> window;
        if (c.dataWindow) {
            auto data = std::make_unique<fw::DTAABSTRACT>(nullptr);
            // READONLY has to be called while the pointer still has the data window's type, before
            // it moves into the general window pointer.
            data->READONLY(c.readOnly);
            window = std::move(data);
        } else {
            window = std::make_unique<gui::DialogWindow>(nullptr, false);
        }
        auto& combo = static_cast<fwc::CMBSTANDARD&>(
            window->addControl(std::make_unique<fwc::CMBSTANDARD>(*window, 100)));
        // The event is built by hand and passed straight to the handler, so the result does not
        // hang on the real keyboard focus, which needs an active window.
        combo.FOCUSCHANGE({&combo, c.gotFocus});
        ASSERT_TRUE(combo.background().has_value());
        EXPECT_EQ(*combo.background(), c.expected) << c.dataWindow << c.readOnly << c.gotFocus;
    }
}

TEST(fwwinCHKSTANDARD, ReadOnlyShowsOneLabelOverTheCaption) {
    for (bool textLeft : {false, true}) {
        gui::DialogWindow dialog(nullptr, false);
        auto& box = static_cast<fwc::CHKSTANDARD&>(
            dialog.addControl(std::make_unique<fwc::CHKSTANDARD>(dialog, 100, "CHKAKTIV")));
        box.setGeometry({40, 30, 100, 16});
        box.setText("Aktiv");
        box.setTextLeft(textLeft);
        box.setChecked(true);
        // Taken before the first READONLY call, so that the label shows up as exactly one more
        // control.
        const std::size_t before = dialog.controls().size();

        // READONLY returns the state just set. It greys the box but must leave the check mark as
        // it was.
        EXPECT_TRUE(box.READONLY(true));
        EXPECT_FALSE(box.isEnabled());
        EXPECT_TRUE(box.isChecked());
        gui::FixedText* label = box.captionLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->id(), -1);
        EXPECT_EQ(label->text(), "Aktiv");
        // Traced from the box at 40, 30 with size 100 by 16: with the caption on the right the
        // label starts at 40 + 18 = 58, with it on the left at 40 + 2 = 42. In both cases it lies
        // at 30 - 2 = 28, is 100 - 15 = 85 wide and keeps the height.
        EXPECT_EQ(label->geometry(), (gui::Rect{textLeft ? 42 : 58, 28, 85, 16}));
        EXPECT_TRUE(label->isVisible());

        // Setting the same state again must not add a second label over the first.
        box.READONLY(true);
        EXPECT_EQ(dialog.controls().size(), before + 1);
        EXPECT_FALSE(box.READONLY(false));
        EXPECT_TRUE(box.isEnabled());
        EXPECT_FALSE(label->isVisible());
        // Going back to writable only hid the label. The next read-only phase has to show that
        // same object, which the pointer comparison proves.
        box.READONLY(true);
        EXPECT_EQ(box.captionLabel(), label);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(dialog.controls().size(), before + 1);

        // CAPTION has to reach both texts; otherwise a label made earlier would go on covering the
        // box with the old caption.
        box.CAPTION("Gesperrt");
        EXPECT_EQ(box.text(), "Gesperrt");
        EXPECT_EQ(label->text(), "Gesperrt");
    }
}

// The label comes into being only with the first READONLY(true), so READONLY(false) must cope with
// there being none and must not make one. The box is disabled first so that the enabling can be
// seen.
TEST(fwwinCHKSTANDARD, WritableWithoutEverBeingReadOnlyOnlyEnables) {
    gui::DialogWindow dialog(nullptr, false);
    auto& box = static_cast<fwc::CHKSTANDARD&>(
        dialog.addControl(std::make_unique<fwc::CHKSTANDARD>(dialog, 100)));
    box.disable();
    EXPECT_FALSE(box.READONLY(false));
    EXPECT_TRUE(box.isEnabled());
    EXPECT_EQ(box.captionLabel(), nullptr);
}

TEST(fwwinHASSTYLE, AnswersAnyOfTheBitsAndChangesNothing) {
    gui::DialogWindow dialog(nullptr, false);
    auto& box = static_cast<gui::CheckBox&>(
        dialog.addControl(std::make_unique<gui::CheckBox>(dialog, 100)));
    auto& edit = static_cast<gui::SingleLineEdit&>(
        dialog.addControl(std::make_unique<gui::SingleLineEdit>(dialog, 101)));
    EXPECT_FALSE(fwc::HASSTYLE(box, fwc::ws::BS_LEFTTEXT));
    box.setTextLeft(true);
    EXPECT_TRUE(fwc::HASSTYLE(box, fwc::ws::BS_LEFTTEXT));
    // One matching bit is enough: the box has its text on the left but is not disabled, so this
    // mask is only half met and still answers true.
    EXPECT_TRUE(fwc::HASSTYLE(box, fwc::ws::BS_LEFTTEXT | fwc::ws::WS_DISABLED));
    EXPECT_FALSE(fwc::HASSTYLE(box, fwc::ws::WS_DISABLED));
    box.disable();
    EXPECT_TRUE(fwc::HASSTYLE(box, fwc::ws::WS_DISABLED));
    // Still disabled after the question about WS_DISABLED: asking reads the state and does not
    // switch it.
    EXPECT_FALSE(box.isEnabled());
    EXPECT_FALSE(fwc::HASSTYLE(edit, fwc::ws::ES_READONLY));
    edit.setReadOnly(true);
    EXPECT_TRUE(fwc::HASSTYLE(edit, fwc::ws::ES_READONLY));
    // An empty mask has no bit that could match, so the answer is false even for an edit that is
    // read-only.
    EXPECT_FALSE(fwc::HASSTYLE(edit, 0));
}

// A main window that hears the clicks on its status bar.
class ClickShell : public gui::ShellWindow,
                   public fwc::StatusBarLeftClickOwner,
                   public fwc::StatusBarRightClickOwner {
public:
    // The letter in front keeps the two buttons apart in one list, so a single comparison checks
    // button, item and order.
    void ONLEFTMOUSEBUTTONDOWNINSTATUSBAR(const rt::Symbol& item) override {
        heard.push_back("L " + item.name());
    }
    void ONRIGHTMOUSEBUTTONDOWNINSTATUSBAR(const rt::Symbol& item) override {
        heard.push_back("R " + item.name());
    }
    std::vector<std::string> heard;
};

// Fills in only the place and the button; the other fields of the event keep their defaults.
gui::MouseEvent press(gui::Point at, gui::MouseButton button) {
    gui::MouseEvent e;
    e.position = at;
    e.button = button;
    return e;
}

TEST(fwwinStatusBar, ReportsTheFirstItemUnderTheMouseToAnOwnerThatListens) {
    ClickShell shell;
    shell.enableStatusBar();
    gui::StatusBar& bar = *shell.statusBar();
    bar.addItem("Benutzer", 80, "Admin");
    bar.addItem("Datum", 80, "01.01.2027");
    shell.setClientSize({800, 400});
    shell.show();
    // The items get their places when the bar is laid out, so the window is shown and the events
    // run before the boxes are read.
    QApplication::processEvents();
    const gui::Rect first = *bar.itemBoundingBox("Benutzer");
    // The item was added as Datum and is found as DATUM. The owner is likewise told the upper-case
    // name.
    const gui::Rect second = *bar.itemBoundingBox("DATUM");
    ASSERT_GT(first.width, 0);

    fwc::STATUSBARMOUSEBUTTONDOWN(bar, shell,
                                  press({first.x + 2, first.y + 2}, gui::MouseButton::Left));
    fwc::STATUSBARMOUSEBUTTONDOWN(bar, shell,
                                  press({second.x + 2, second.y + 2}, gui::MouseButton::Right));
    // Neither the middle button nor a press beside the items may be reported, so four presses
    // leave only two entries.
    fwc::STATUSBARMOUSEBUTTONDOWN(bar, shell,
                                  press({first.x + 2, first.y + 2}, gui::MouseButton::Middle));
    fwc::STATUSBARMOUSEBUTTONDOWN(bar, shell, press({1, 1}, gui::MouseButton::Left));  // no item
    EXPECT_EQ(shell.heard, (std::vector<std::string>{"L BENUTZER", "R DATUM"}));

    // A real press on an item reaches the owner once the clicks are enabled.
    fwc::enableStatusBarClicks(shell);
    QWidget* bw = bar.widget();
    const QPointF at(second.x + 3, second.y + 3);
    // A Qt mouse event carries the position in the widget and on the screen; the second is worked
    // out from the first so that the two agree.
    QMouseEvent down(QEvent::MouseButtonPress, at, bw->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the owner's list can be read on the next line. The
    // list still holds the two earlier entries, hence the look at its end.
    QApplication::sendEvent(bw, &down);
    EXPECT_EQ(shell.heard.back(), "L DATUM");
}

// An owner hears only the presses it has a method for: one that listens to the left button
// hears nothing of the right one.
class LeftClickShell : public gui::ShellWindow, public fwc::StatusBarLeftClickOwner {
public:
    void ONLEFTMOUSEBUTTONDOWNINSTATUSBAR(const rt::Symbol& item) override {
        heard.push_back("L " + item.name());
    }
    std::vector<std::string> heard;
};

// The right press is dropped because this shell does not implement the interface for it. The left
// press at the same spot is heard, which shows that the silence came from the missing interface
// and not from a missed item.
TEST(fwwinStatusBar, AnOwnerWithoutTheMethodsHearsNothing) {
    LeftClickShell shell;
    shell.enableStatusBar();
    shell.statusBar()->addItem("Benutzer", 80, "Admin");
    shell.show();
    QApplication::processEvents();
    const gui::Rect box = *shell.statusBar()->itemBoundingBox("Benutzer");
    fwc::STATUSBARMOUSEBUTTONDOWN(*shell.statusBar(), shell,
                                  press({box.x + 1, box.y + 1}, gui::MouseButton::Right));
    EXPECT_TRUE(shell.heard.empty());
    fwc::STATUSBARMOUSEBUTTONDOWN(*shell.statusBar(), shell,
                                  press({box.x + 1, box.y + 1}, gui::MouseButton::Left));
    EXPECT_EQ(shell.heard, (std::vector<std::string>{"L BENUTZER"}));
}

TEST(fwwinToolBar, FlatIsAcceptedWithoutEffect) {
    gui::ToolBar toolbar;
    toolbar.appendItem(1, 100, "Neu");
    // Comparing addresses shows that FLAT hands back the same toolbar and not a copy; the button
    // count shows that its content stays.
    EXPECT_EQ(&fwc::FLAT(toolbar, rt::Value(true)), &toolbar);
    EXPECT_EQ(toolbar.buttonCount(), 1u);
}

}  // namespace
