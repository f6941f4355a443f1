// The progress dialogs of long jobs: form, positions and texts, the cancel flag set by a real
// click that is handled inside UPDATE, modeless showing, and the end.

#include "framework/dlgprogress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QProgressBar>
#include <QWidget>

#include <gtest/gtest.h>

#include "framework/dlgprogress2.h"
#include "platform/gui/customcontrol.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/progressbar.h"
#include "platform/gui/pushbutton.h"

namespace {

// A click of the user's mouse on the widget, queued as the desktop queues it: handled only when
// the application next handles its events.
void postClick(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

std::string statusOf(const gui::Window& w) {
    return w.control("TXTDATEIEN")->text();
}
gui::ProgressBar& barOf(const gui::Window& w) {
    return *w.control<gui::ProgressBar>("BAR1");
}

TEST(DLGPROGRESS, OpensModelessWithItsFormAndAnimation) {
    fw::DLGPROGRESS dlg(nullptr, 0, 40, "Reorganisation");
    dlg.show();  // returns at once: modeless
    EXPECT_FALSE(dlg.isModal());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.caption(), "Reorganisation");
    EXPECT_EQ(dlg.className(), "DLGPROGRESS");
    EXPECT_TRUE(dlg.isA("DLGPROGRESS_VO"));
    EXPECT_EQ(barOf(dlg).lowest(), 0);
    EXPECT_EQ(barOf(dlg).highest(), 40);
    EXPECT_EQ(statusOf(dlg), "Dateien...");
    EXPECT_EQ(dlg.control("PSHCANCEL")->text(), "Abbruch");
    EXPECT_FALSE(dlg.CANCEL());

    // The animation plays in the place of the placeholder text, which is hidden.
    gui::Control* animation = dlg.control(5000);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->geometry(), dlg.control("TXT1")->geometry());
    EXPECT_TRUE(animation->isVisible());
    EXPECT_FALSE(dlg.control("TXT1")->isVisible());
    EXPECT_TRUE(dlg.animationLoaded());
    EXPECT_TRUE(dlg.animationRunning());
    dlg.ENDDIALOG();
}

TEST(DLGPROGRESS, UpdateSetsBarAndStatusLine) {
    struct Step {
        int position;
        const char* text;
        int shown;
    };
    const Step steps[] = {
        {5, "Adressen.dbf", 5},
        {40, "Vertrag.dbf", 40},
        {55, "zu weit", 40},  // beyond the range: the bar shows its end
        {-3, "", 0},          // an empty text clears the status line
    };
    fw::DLGPROGRESS dlg(nullptr, 0, 40, "x");
    dlg.show();
    fw::DLGPROGRESS2 dlg2(nullptr, 0, 40, "y");
    dlg2.show();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(&dlg.UPDATE(s.position, s.text), &dlg);
        EXPECT_EQ(barOf(dlg).position(), s.shown);
        EXPECT_EQ(statusOf(dlg), s.text);
        EXPECT_EQ(&dlg2.UPDATE(s.position, s.text), &dlg2);
        EXPECT_EQ(barOf(dlg2).position(), s.shown);
        EXPECT_EQ(statusOf(dlg2), s.text);
    }
    dlg.ENDDIALOG();
    dlg2.ENDDIALOG();
}

TEST(DLGPROGRESS, ClickOnAbbruchCountsFromTheNextUpdate) {
    fw::DLGPROGRESS dlg(nullptr, 1, 10, "Reorganisation");
    dlg.show();
    dlg.UPDATE(1, "eins");
    postClick(dlg.control("PSHCANCEL")->widget());
    EXPECT_FALSE(dlg.CANCEL());  // the click waits in the queue
    dlg.UPDATE(2, "zwei");
    EXPECT_TRUE(dlg.CANCEL());
    EXPECT_TRUE(dlg.isVisible());  // cancelling only sets the flag
    EXPECT_FALSE(dlg.isEnded());
    postClick(dlg.control("PSHCANCEL")->widget());
    dlg.UPDATE(3, "drei");
    EXPECT_TRUE(dlg.CANCEL());  // never reset
    dlg.ENDDIALOG();
}

// While a job runs, a click or key meant for another window is dropped: a command there could
// close the window whose tables the job writes. The job's own dialog still takes its clicks.
TEST(DLGPROGRESS, InputForOtherWindowsIsDroppedWhileTheJobRuns) {
    QWidget other;
    auto* button = new QPushButton("Schließen", &other);
    button->resize(80, 24);
    other.show();
    int clicked = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicked] { ++clicked; });

    fw::DLGPROGRESS dlg(nullptr, 0, 3, "a");
    fw::DLGPROGRESS2 dlg2(nullptr, 0, 3, "b");
    dlg.show();
    dlg2.show();
    postClick(button);
    dlg.UPDATE(1, "");
    postClick(button);
    QCoreApplication::postEvent(
        button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    dlg2.UPDATE(1, "");
    postClick(dlg.control("PSHCANCEL")->widget());
    dlg.UPDATE(2, "");
    EXPECT_TRUE(dlg.CANCEL());
    dlg.ENDDIALOG();
    dlg2.ENDDIALOG();
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked, 0);

    // After the job the window takes input again.
    postClick(button);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked, 1);
}

TEST(DLGPROGRESS, EndDialogReleasesTheAnimationAndCloses) {
    fw::DLGPROGRESS dlg(nullptr, 0, 3, "x");
    dlg.show();
    dlg.ENDDIALOG();
    EXPECT_FALSE(dlg.animationLoaded());
    EXPECT_FALSE(dlg.animationRunning());
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_FALSE(dlg.frameWidget()->isVisible());
    dlg.ENDDIALOG();  // a second end does nothing

    fw::DLGPROGRESS2 dlg2(nullptr, 0, 3, "y");
    dlg2.show();
    dlg2.ENDDIALOG();
    EXPECT_TRUE(dlg2.isEnded());
    EXPECT_FALSE(dlg2.frameWidget()->isVisible());
}

TEST(DLGPROGRESS, ClosedByTheUserTheJobGoesOnSafely) {
    fw::DLGPROGRESS dlg(nullptr, 0, 3, "x");
    dlg.show();
    EXPECT_TRUE(dlg.close());  // the close box's road
    EXPECT_TRUE(dlg.CANCEL());
    EXPECT_FALSE(dlg.frameWidget()->isVisible());
    dlg.UPDATE(2, "weiter");  // the job has not looked yet
    EXPECT_EQ(statusOf(dlg), "weiter");
    dlg.ENDDIALOG();

    fw::DLGPROGRESS2 dlg2(nullptr, 0, 3, "y");
    dlg2.show();
    EXPECT_TRUE(dlg2.close());
    dlg2.UPDATE(3, "weiter");
    dlg2.ENDDIALOG();
    EXPECT_TRUE(dlg2.isEnded());
}

TEST(DLGPROGRESS2, HasBarAndStatusLineOnly) {
    fw::DLGPROGRESS2 dlg(nullptr, 1, 7, "Datensicherung");
    dlg.show();
    EXPECT_FALSE(dlg.isModal());
    EXPECT_EQ(dlg.caption(), "Datensicherung");
    EXPECT_EQ(dlg.className(), "DLGPROGRESS2");
    EXPECT_EQ(dlg.controls().size(), 2u);
    EXPECT_EQ(dlg.control("PSHCANCEL"), nullptr);
    EXPECT_EQ(barOf(dlg).lowest(), 1);
    EXPECT_EQ(barOf(dlg).highest(), 7);
    EXPECT_EQ(statusOf(dlg), "Dateien...");
    dlg.ENDDIALOG();
}

}  // namespace
