// The commission build's progress dialogs: where the texts go by mode, the feedback dialog's
// bar and percentage arithmetic, the cancel request by button, Escape and close box, and the
// single end.

#include "framework/commission/fwwinprogress.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/gui/customcontrol.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/progressbar.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/later.h"
#include "tests/framework/fwtest.h"
#include "tests/support/settle.h"

namespace {

// Takes the progress dialogs through the life a job gives them: open, count up, perhaps be
// cancelled, end. The tests read bar positions and texts by control name; the bar helper
// dereferences what it finds, so the name must belong to a progress bar of that dialog. A cancel
// request does not end a dialog but turns the answer of the next update to false, and the job then
// calls ENDDIALOG. The last test watches a second window to see that its pending work waits until
// the progress dialog has ended.
gui::ProgressBar& bar(const gui::Window& w, const char* name) {
    return *w.control<gui::ProgressBar>(name);
}

TEST(fwwinDLGPROGRESS2, NochangePutsTheTextIntoTheLineAndKeepsIt) {
    // The two numbers become the ends of the bar. In this mode the text goes into the line and the
    // caption stays empty.
    fwc::DLGPROGRESS2 dlg(nullptr, 1, 40, rt::Symbol("NOCHANGE"),
                          "Provisionsschema wird aufbereitet...");
    dlg.show();
    EXPECT_FALSE(dlg.isModal());
    EXPECT_EQ(dlg.caption(), "");
    EXPECT_EQ(dlg.control("TXTDATEIEN")->text(), "Provisionsschema wird aufbereitet...");
    EXPECT_EQ(bar(dlg, "BAR1").lowest(), 1);
    EXPECT_EQ(bar(dlg, "BAR1").highest(), 40);
    EXPECT_TRUE(dlg.frameWidget()->windowIcon().isNull());
    dlg.UPDATEBAR(7, "");
    EXPECT_EQ(bar(dlg, "BAR1").position(), 7);
    EXPECT_EQ(dlg.control("TXTDATEIEN")->text(), "Provisionsschema wird aufbereitet...");
    dlg.ENDDIALOG();
    EXPECT_TRUE(dlg.isEnded());
}

TEST(fwwinDLGPROGRESS2, OtherModesMakeTheTextTheCaption) {
    struct Case {
        const char* mode;
        const char* lineAfterUpdate;
    };
    // The spelling of the mode does not matter, so change acts like CHANGE. An unknown mode such
    // as ANDERS also makes the text the caption, but its updates leave the line alone.
    const Case cases[] = {
        {"CHANGE", "Datensatz 3"}, {"change", "Datensatz 3"}, {"ANDERS", "Dateien..."}};
    for (const Case& c : cases) {
        fwc::DLGPROGRESS2 dlg(nullptr, 1, 10, rt::Symbol(c.mode), "Zuordnung speichern");
        EXPECT_EQ(dlg.caption(), "Zuordnung speichern") << c.mode;
        EXPECT_EQ(dlg.control("TXTDATEIEN")->text(), "Dateien...") << c.mode;
        dlg.UPDATEBAR(3, "Datensatz 3");
        EXPECT_EQ(dlg.control("TXTDATEIEN")->text(), c.lineAfterUpdate) << c.mode;
    }
}

TEST(fwwinDLGPROGRESS, OpensWithItsFormAnimationAndDefaults) {
    fwc::DLGPROGRESS dlg(nullptr);
    dlg.show();
    EXPECT_FALSE(dlg.isModal());
    EXPECT_TRUE(dlg.isA("DLGWINDOW"));
    EXPECT_EQ(dlg.caption(), "Feedback");
    EXPECT_EQ(dlg.control("TXTFEEDBACK")->text(), "...");
    // This is the text the form opens with and not a computed share, as no update has run yet.
    EXPECT_EQ(dlg.control("TXTPERCENT")->text(), "99 %");
    EXPECT_EQ(dlg.control("PSHCANCEL")->text(), "&Abbruch");
    EXPECT_EQ(dlg.control("PSHCANCEL")->toolTip(), "Abbruch des Prozesses [Esc]");
    EXPECT_EQ(dlg.control("BARFEEDBACK")->toolTip(), "Laufbalken 1-100%");
    EXPECT_EQ(bar(dlg, "BARFEEDBACK").lowest(), 1);
    EXPECT_EQ(bar(dlg, "BARFEEDBACK").highest(), 100);
    EXPECT_TRUE(dlg.PERCENT());
    EXPECT_TRUE(dlg.CANCEL());
    // A count of 0 means that no total has been given, and UPDATEBAR then has nothing to work out
    // a share from.
    EXPECT_EQ(dlg.COUNT(), 0u);
    // TXTAVI stays hidden and only marks the place: the animation takes over its rectangle.
    EXPECT_FALSE(dlg.control("TXTAVI")->isVisible());
    gui::Control* animation = dlg.control("ANIMATION");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->geometry(), dlg.control("TXTAVI")->geometry());
    EXPECT_TRUE(dlg.animationRunning());
    dlg.ENDDIALOG();
}

TEST(fwwinDLGPROGRESS, UpdatebarShowsTheShareOfCountOnceItChanges) {
    fwc::DLGPROGRESS dlg(nullptr);
    dlg.COUNT(40);
    dlg.show();
    // 10 of 40 gives 25 %. The answer true tells the job to go on.
    EXPECT_TRUE(dlg.UPDATEBAR(10));
    EXPECT_EQ(bar(dlg, "BARFEEDBACK").position(), 25);
    EXPECT_EQ(dlg.control("TXTPERCENT")->text(), "25 %");
    // The same position again leaves the percentage text alone.
    dlg.control("TXTPERCENT")->setText("x");
    // 10.2 of 40 is 25.5 %, which drops to 25, the position already shown. The x written by hand
    // would be gone if the text had been set again.
    EXPECT_TRUE(dlg.UPDATEBAR(10.2));
    EXPECT_EQ(dlg.control("TXTPERCENT")->text(), "x");
    // A fraction is dropped: 13 of 40 are 32.5 %.
    dlg.UPDATEBAR(13);
    EXPECT_EQ(dlg.control("TXTPERCENT")->text(), "32 %");
    // Beyond the total the bar stands at its end.
    dlg.UPDATEBAR(80);
    // 80 of 40 would be 200 %, but the share is held at 100.
    EXPECT_EQ(dlg.control("TXTPERCENT")->text(), "100 %");
    dlg.ENDDIALOG();
}

TEST(fwwinDLGPROGRESS, UpdateCountsInTenthsAndShowsItsTextOnlyOnAMove) {
    fwc::DLGPROGRESS dlg(nullptr);
    dlg.show();
    // Here the number itself sets the position, 5 giving 50, and no COUNT is needed.
    EXPECT_TRUE(dlg.UPDATE(5, std::string("Tabelle 5")));
    EXPECT_EQ(bar(dlg, "BARFEEDBACK").position(), 50);
    EXPECT_EQ(dlg.control("TXTFEEDBACK")->text(), "Tabelle 5");
    EXPECT_EQ(dlg.control("TXTPERCENT")->text(), "50 %");
    // The bar already stands at 50, so the new text is dropped together with the move.
    dlg.UPDATE(5, std::string("nicht gezeigt"));
    EXPECT_EQ(dlg.control("TXTFEEDBACK")->text(), "Tabelle 5");
    dlg.UPDATE(6);  // no text: the line stays
    EXPECT_EQ(dlg.control("TXTFEEDBACK")->text(), "Tabelle 5");
    // UPDATETEXT is the way to change the line without moving the bar.
    EXPECT_TRUE(dlg.UPDATETEXT("Index"));
    EXPECT_EQ(dlg.control("TXTFEEDBACK")->text(), "Index");
    // Without the percentage the text keeps its last value.
    dlg.PERCENT(false);
    dlg.UPDATE(9);
    EXPECT_EQ(bar(dlg, "BARFEEDBACK").position(), 90);
    // The 60 % comes from UPDATE(6), the last one with the percentage switched on, although the
    // bar has since gone on to 90.
    EXPECT_EQ(dlg.control("TXTPERCENT")->text(), "60 %");
    dlg.ENDDIALOG();
}

TEST(fwwinDLGPROGRESS, UpdatebarWithoutCountLeavesTheBar) {
    fwc::DLGPROGRESS dlg(nullptr);
    dlg.show();
    dlg.UPDATE(3);
    // The answer is still true, since nobody cancelled, while the bar keeps the 30 it got from
    // UPDATE(3).
    EXPECT_TRUE(dlg.UPDATEBAR(7));
    EXPECT_EQ(bar(dlg, "BARFEEDBACK").position(), 30);
    dlg.ENDDIALOG();
}

TEST(fwwinDLGPROGRESS, CancelRequestsAreAnsweredByTheNextUpdate) {
    enum class Way { Button, Escape, CloseBox };
    for (Way way : {Way::Button, Way::Escape, Way::CloseBox}) {
        // Each way gets a new dialog, so that a request made in one round cannot answer for the
        // next.
        fwc::DLGPROGRESS dlg(nullptr);
        dlg.COUNT(10);
        dlg.show();
        // True before the request, so the false further down can only come from it.
        EXPECT_TRUE(dlg.UPDATEBAR(1));
        switch (way) {
            case Way::Button:
                dlg.control<gui::PushButton>("PSHCANCEL")->click();
                break;
            case Way::Escape:
                fwtest::key(dlg.frameWidget(), Qt::Key_Escape);
                break;
            case Way::CloseBox:
                // Closing the window counts as a request too; the dialog must stay alive for the
                // job that is still using it.
                dlg.close();
                break;
        }
        EXPECT_FALSE(dlg.UPDATEBAR(2)) << int(way);
        EXPECT_FALSE(dlg.UPDATETEXT("weiter")) << int(way);
        EXPECT_FALSE(dlg.isEnded()) << int(way);  // the job decides
        dlg.ENDDIALOG();
    }
}

TEST(fwwinDLGPROGRESS, CancelFalseGreysTheButtonButEscapeStillRequests) {
    fwc::DLGPROGRESS dlg(nullptr);
    dlg.show();
    dlg.CANCEL(false);
    EXPECT_FALSE(dlg.control("PSHCANCEL")->isEnabled());
    // Allowing the cancel again does not bring the button back once it has been greyed.
    dlg.CANCEL(true);
    EXPECT_FALSE(dlg.control("PSHCANCEL")->isEnabled());
    // Escape does not go through the button, so greying the button does not stop the request.
    fwtest::key(dlg.frameWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.UPDATE(1));
    dlg.ENDDIALOG();
}

TEST(fwwinDLGPROGRESS, EnddialogEndsOnceWithNinetyNine) {
    fwc::DLGPROGRESS dlg(nullptr);
    dlg.show();
    EXPECT_TRUE(dlg.animationLoaded());
    dlg.ENDDIALOG();
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.result(), fwc::DLGPROGRESS::kEndResult);
    EXPECT_FALSE(dlg.animationLoaded());
    // A second call must change nothing: the dialog has ended, its animation is released and the
    // result stays.
    dlg.ENDDIALOG();
    EXPECT_EQ(dlg.result(), fwc::DLGPROGRESS::kEndResult);
}

TEST(fwwinDLGPROGRESS, AnInvalidDialogStaysOpenUntilValidAgain) {
    fwc::DLGPROGRESS dlg(nullptr);
    dlg.show();
    dlg.VALID(false);
    // ENDDIALOG releases the animation even when the dialog may not end yet, so the later call has
    // to work without one.
    dlg.ENDDIALOG();
    EXPECT_FALSE(dlg.isEnded());
    EXPECT_FALSE(dlg.animationLoaded());
    dlg.VALID(true);
    dlg.ENDDIALOG();
    EXPECT_TRUE(dlg.isEnded());
}

// While the commission program's jobs show progress, another window's relayout and deferred
// calls wait until the progress window has gone, with either dialog.
TEST(fwwinProgress, AnotherWindowWaitsWhileEitherDialogShowsProgress) {
    QWidget other;
    other.show();
    // Showing the window sets off layout requests of its own; they have to be through before the
    // counting starts.
    testsupport::settleEvents();
    int layouts = 0;
    struct LayoutCounter final : QObject {
        explicit LayoutCounter(int& n) : count(n) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::LayoutRequest) ++count;
            // False lets the event go on to the window, so the filter counts without changing
            // anything.
            return false;
        }
        int& count;
    } counter(layouts);
    other.installEventFilter(&counter);
    // Each job opens its dialog, counts three steps, calls during while the dialog is still open
    // and after once it has ended. Wrapping them as functions lets one loop check both dialogs
    // despite their different constructors and updates.
    const std::function<void(const std::function<void()>&, const std::function<void()>&)> jobs[] = {
        [](const std::function<void()>& during, const std::function<void()>& after) {
            fwc::DLGPROGRESS2 dlg(nullptr, 1, 3, rt::Symbol("NOCHANGE"), "Zuordnung speichern");
            dlg.show();
            // If an update let the other window's events through, during would find them already
            // counted.
            for (int step = 1; step <= 3; ++step) dlg.UPDATEBAR(step, "");
            during();
            dlg.ENDDIALOG();
            after();
        },
        [](const std::function<void()>& during, const std::function<void()>& after) {
            fwc::DLGPROGRESS dlg(nullptr);
            dlg.COUNT(3);
            dlg.show();
            for (int step = 1; step <= 3; ++step) dlg.UPDATEBAR(step);
            during();
            dlg.ENDDIALOG();
            after();
        },
    };
    for (const auto& job : jobs) {
        layouts = 0;
        std::string calls;
        // The layout request and the deferred call are both waiting before the dialog opens, so
        // the job meets them in the queue. Qt takes over the posted event and deletes it.
        QCoreApplication::postEvent(&other, new QEvent(QEvent::LayoutRequest));
        gui::later(&other, [&calls] { calls += "A"; });
        job(
            [&] {
                EXPECT_EQ(layouts, 0);
                EXPECT_EQ(calls, "");
            },
            [&] {
                EXPECT_TRUE(testsupport::eventsRunDry());
                // Exactly one: the request was held back, neither lost nor delivered twice.
                EXPECT_EQ(layouts, 1);
                EXPECT_EQ(calls, "A");
            });
    }
    other.removeEventFilter(&counter);
}

}  // namespace
