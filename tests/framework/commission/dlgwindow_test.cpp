// The commission build's dialog base: the validity flag that keeps a dialog open, the cancel
// command from Escape and the close box, the key list, centring, and the text helper.

#include "framework/commission/dlgwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <string>

#include <gtest/gtest.h>

#include "platform/gui/pushbutton.h"
#include "platform/gui/screen.h"
#include "tests/framework/fwtest.h"

namespace {

// A dialog whose class answers PSHCANCEL.
class CancelDialog : public fwc::DLGWINDOW {
    TARVIK_COMMANDS
public:
    explicit CancelDialog(gui::Window* owner) : fwc::DLGWINDOW(owner, false) {}
    // It only counts and does not end the dialog, so a test can tell the call of the command from
    // the dialog's own ending.
    void PSHCANCEL() { ++cancels; }
    int cancels = 0;
};
// The table makes the method reachable by its name, which is how the base class finds it on Escape
// and on the close box.
TARVIK_COMMAND_TABLE(CancelDialog, fwc::DLGWINDOW, {"PSHCANCEL", &CancelDialog::PSHCANCEL})

void escape(gui::Window& dialog) {
    fwtest::key(dialog.frameWidget(), Qt::Key_Escape);
}

TEST(fwwinDLGWINDOW, StartsValidWithoutCurrentControlAndKeys) {
    fwc::DLGWINDOW dialog(nullptr, false);
    EXPECT_TRUE(dialog.VALID());
    EXPECT_EQ(dialog.CURRENTCONTROL(), nullptr);
    EXPECT_TRUE(dialog.SETKEY().empty());
    EXPECT_TRUE(dialog.isA("DIALOGWINDOW"));
    EXPECT_EQ(dialog.className(), "DLGWINDOW");
    // The commission build's edits find the flag through the framework's owner interface.
    fw::FieldOwner* owner = &dialog;
    owner->VALID(false);
    // The flag was set through the owner interface and is read from the dialog: both use the same
    // one.
    EXPECT_FALSE(dialog.VALID());
}

TEST(fwwinDLGWINDOW, EnddialogOnlyWhileValid) {
    fwc::DLGWINDOW dialog(nullptr, false);
    dialog.show();
    dialog.VALID(false);
    // The call is dropped, not postponed. Setting the dialog valid again does not end it;
    // ENDDIALOG has to be called once more, and then its result counts.
    dialog.ENDDIALOG(7);
    EXPECT_FALSE(dialog.isEnded());
    EXPECT_TRUE(dialog.isVisible());
    dialog.VALID(true);
    dialog.ENDDIALOG(7);
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(dialog.result(), 7);
}

TEST(fwwinDLGWINDOW, EscapeEndsWithTwoOnlyWhileValid) {
    fwc::DLGWINDOW dialog(nullptr, false);
    dialog.show();
    dialog.VALID(false);
    escape(dialog);
    EXPECT_FALSE(dialog.isEnded());
    dialog.VALID(true);
    escape(dialog);
    EXPECT_TRUE(dialog.isEnded());
    // This dialog has no PSHCANCEL, so the base ends it itself with IDCANCEL, which is 2. The
    // validity flag is respected on this road too.
    EXPECT_EQ(dialog.result(), fwc::IDCANCEL);
}

TEST(fwwinDLGWINDOW, EscapeAndCloseBoxCallPshcancelAndDoNotEnd) {
    CancelDialog dialog(nullptr);
    dialog.show();
    escape(dialog);
    EXPECT_EQ(dialog.cancels, 1);
    // Once a class answers PSHCANCEL, the base leaves the ending to it. A derived dialog whose
    // method does not end it stays open.
    EXPECT_FALSE(dialog.isEnded());
    dialog.close();  // the close box's road
    EXPECT_EQ(dialog.cancels, 2);
    EXPECT_FALSE(dialog.isEnded());
}

TEST(fwwinDLGWINDOW, EscapeInAControlReachesTheDialog) {
    CancelDialog dialog(nullptr);
    // The dialog takes over the button through the unique_ptr, so only a reference is kept here.
    auto& button = static_cast<gui::PushButton&>(
        dialog.addControl(std::make_unique<gui::PushButton>(dialog, 1, "PSHOK")));
    fwtest::activate(dialog);
    button.setFocus();
    // The key goes to the button's own widget, not to the dialog's frame. The button has no use
    // for Escape, so it must travel up and arrive exactly once.
    fwtest::key(button.widget(), Qt::Key_Escape);
    EXPECT_EQ(dialog.cancels, 1);
}

TEST(fwwinDLGWINDOW, OnlyTheBareCancelIdentifierIsCancel) {
    struct Case {
        unsigned message;
        std::uintptr_t wParam;
        bool cancel;
    };
    // The whole wParam is compared, not just its low word: (1 << 16) | 2 is 65538 and does not
    // count as 2. The last case has the right number under the wrong message.
    const Case cases[] = {
        {fw::wm::COMMAND, 2, true},
        {fw::wm::COMMAND, (1u << 16) | 2u, false},  // a notification code beside the id
        {fw::wm::COMMAND, 1, false},
        {fw::wm::KEYDOWN, 2, false},
    };
    for (const Case& c : cases) {
        // A new dialog for each case starts the counter at 0, so the cases do not influence each
        // other.
        CancelDialog dialog(nullptr);
        fw::WinEvent event{.message = c.message, .wParam = c.wParam};
        dialog.DISPATCH(event);
        EXPECT_EQ(dialog.cancels, c.cancel ? 1 : 0) << c.message << " " << c.wParam;
    }
}

TEST(fwwinDLGWINDOW, MenuinitGreysTheCloseEntryAfterValid) {
    fwc::DLGWINDOW dialog(nullptr, false);
    dialog.VALID(false);
    EXPECT_TRUE(dialog.isCloseEnabled());  // the assign stores the flag only
    // The close entry is brought up to date only when the menu is about to open, from the flag as
    // it stands then. The same holds for the way back.
    dialog.MENUINIT({});
    EXPECT_FALSE(dialog.isCloseEnabled());
    dialog.VALID(true);
    dialog.MENUINIT({});
    EXPECT_TRUE(dialog.isCloseEnabled());
}

TEST(fwwinDLGWINDOW, SetkeyKeepsEveryPairInOrder) {
    fwc::DLGWINDOW dialog(nullptr, false);
    // With arguments SETKEY returns the dialog, which allows the chain; without them it returns
    // the list. A second pair for key 27 is appended and does not replace the first.
    dialog.SETKEY(rt::Value(27.0), rt::Value("PSHCANCEL")).SETKEY(rt::Value(27.0), rt::Value("X"));
    ASSERT_EQ(dialog.SETKEY().size(), 2u);
    EXPECT_EQ(dialog.SETKEY()[0].second.asString(), "PSHCANCEL");
    EXPECT_EQ(dialog.SETKEY()[1].second.asString(), "X");
}

TEST(fwwinDLGWINDOW, CentresOnTheScreenWithoutOwner) {
    // The scoped size replaces the real screen for this test, so the numbers do not depend on the
    // machine.
    gui::ScopedScreenSize screen({1024, 768});
    fwc::DLGWINDOW dialog(nullptr, false);
    dialog.setSize({301, 200});
    // The size is read back instead of assumed. The odd width tests the rounding: with 301 kept,
    // (1024 - 301) / 2 gives 361.
    const gui::Size own = dialog.size();
    dialog.CENTER();
    EXPECT_EQ(dialog.origin().x, (1024 - own.width) / 2);
    EXPECT_EQ(dialog.origin().y, (768 - own.height) / 2);
    EXPECT_EQ(fwc::GETSCREENX(), 1024);
    EXPECT_EQ(fwc::GETSCREENY(), 768);
}

TEST(fwwinDLGWINDOW, CentresOverItsOwner) {
    gui::Window owner;
    owner.setClientSize({800, 600});
    owner.show();
    fwc::DLGWINDOW dialog(&owner, false);
    dialog.setSize({200, 100});
    const gui::Size own = dialog.size();
    dialog.CENTER();
    // The dialog's origin is in screen coordinates, so the corner of the owner's client area is
    // subtracted. With the size kept as set, the offsets are (800 - 200) / 2 = 300 and (600 - 100)
    // / 2 = 250.
    const QPoint client = owner.clientWidget()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(dialog.origin().x - client.x(), (800 - own.width) / 2);
    EXPECT_EQ(dialog.origin().y - client.y(), (600 - own.height) / 2);
}

TEST(fwwinCAST2PSZ, KeepsTheTextUpToItsEnd) {
    EXPECT_EQ(fwc::CAST2PSZ("SHELL32.DLL"), "SHELL32.DLL");
    EXPECT_EQ(std::string(fwc::CAST2PSZ("").c_str()), "");
    // The length 5 is given explicitly so that the view holds the zero byte and what follows it.
    // The text must end before that byte, as a C string does.
    EXPECT_EQ(fwc::CAST2PSZ(std::string_view("ab\0cd", 5)), "ab");
}

}  // namespace
