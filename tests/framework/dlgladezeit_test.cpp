// The wait box: message by kind, bar steps, no way for the user to close it.

#include "framework/dlgladezeit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/gui/fixedtext.h"
#include "platform/gui/form.h"
#include "platform/gui/progressbar.h"

namespace {

// Checks the wait box a program shows during loading. The kind given to the constructor picks the
// message, the two numbers before it set the bar's range, UPDATE moves the bar, and ENDDIALOG
// closes the box. Nothing the user does may end it, so the program has to call ENDDIALOG itself.
TEST(DLGLADEZEIT, MessageFollowsTheKind) {
    // "memo" in small letters still finds its text, so case does not matter. An unknown or empty
    // kind gets the general message.
    const std::pair<const char*, const char*> cases[] = {
        {"GESELL",
         "Einen Augenblick bitte - die Gesellschaftsdaten werden vorbereitet und geladen..."},
        {"memo", "Einen Augenblick bitte - die Memoübersicht wird aufbereitet..."},
        {"KUNDE", "Einen Augenblick bitte - ..."},
        {"", "Einen Augenblick bitte - ..."},
    };
    for (const auto& [kind, text] : cases) {
        SCOPED_TRACE(kind);
        fw::DLGLADEZEIT box(nullptr, 1, 3, kind);
        EXPECT_EQ(box.control("TXTMELDUNG")->text(), text);
        EXPECT_TRUE(box.control("TXTMELDUNG")->font().bold);
        EXPECT_EQ(box.caption(), "Information");
        EXPECT_FALSE(box.isModal());
    }
}

TEST(DLGLADEZEIT, StepsMoveTheBar) {
    fw::DLGLADEZEIT box(nullptr, 1, 16, "MEMO");
    box.show();
    EXPECT_TRUE(box.isVisible());
    auto& bar = *box.control<gui::ProgressBar>("BALKEN");
    EXPECT_EQ(bar.lowest(), 1);
    EXPECT_EQ(bar.highest(), 16);
    for (int step = 1; step <= 15; ++step) {
        box.UPDATE(step);
        EXPECT_EQ(bar.position(), step);
    }
    // With a range of 1 to 16, step 17 is held at 16.
    box.UPDATE(17);  // beyond the maximum: the bar shows full
    EXPECT_EQ(bar.position(), 16);
    box.ENDDIALOG();
    EXPECT_TRUE(box.isEnded());
    EXPECT_FALSE(box.frameWidget()->isVisible());
}

TEST(DLGLADEZEIT, UserCannotCloseIt) {
    fw::DLGLADEZEIT box(nullptr, 1, 3, "GESELL");
    box.show();
    const Qt::WindowFlags flags = box.frameWidget()->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    // Escape and the desktop's close request change nothing.
    static_cast<QDialog*>(box.frameWidget())->reject();
    // sendEvent delivers the request at once, so the checks below already see its effect.
    QCloseEvent close;
    QCoreApplication::sendEvent(box.frameWidget(), &close);
    EXPECT_FALSE(box.isEnded());
    EXPECT_TRUE(box.isVisible());
    // The program's own call still ends the box after both attempts were refused.
    box.ENDDIALOG();
    EXPECT_TRUE(box.isEnded());
}

TEST(DLGLADEZEIT, StandsAtItsPlaceInTheOwner) {
    gui::Window owner;
    owner.setClientSize({800, 600});
    owner.setOrigin({100, 80});
    owner.show();
    fw::DLGLADEZEIT box(&owner, 1, 3, "GESELL");
    // Measured from the owner's client area, so its title bar and frame do not enter into the
    // offsets.
    const QPoint client = owner.clientWidget()->mapToGlobal(QPoint(0, 0));
    // The place is fixed in dialog units, 78 across and 52 down; the default font turns them into
    // pixels.
    const gui::DialogUnits units = gui::DialogUnits::of(gui::Font{});
    EXPECT_EQ(box.origin().x - client.x(), units.x(78));
    EXPECT_EQ(box.origin().y - client.y(), units.y(52));
}

}  // namespace
