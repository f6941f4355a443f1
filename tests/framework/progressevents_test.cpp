// While a job shows progress, nothing of another window runs inside it: its relayouts, repaints,
// timers and deferred calls wait until the progress window is gone and then come in their
// order, also inside the loop of a box the job shows; a part of it the window system shows
// again meanwhile shows its last image, and at the end the window shows what it holds and its
// timers tick at once; the progress window itself repaints and takes its own events; an update
// from inside another makes no loop; a second job is refused.

#include "framework/progressevents.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "framework/dlgladezeit.h"
#include "framework/dlgprogress.h"
#include "framework/dlgprogress2.h"
#include "framework/progressjob.h"
#include "platform/gui/later.h"
#include "tests/support/settle.h"

namespace {

// Another window of the program: counts what reaches it.
class ProgressOtherWindow final : public QWidget {
public:
    int layouts = 0;
    int paints = 0;
    std::string calls;  // the deferred calls, in the order they ran

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) ++layouts;
        if (event->type() == QEvent::Paint) ++paints;
        return QWidget::event(event);
    }
};

// One kind of progress window: made, shown, moved on and ended as its jobs do.
struct ProgressKind {
    const char* name;
    std::function<std::unique_ptr<gui::DialogWindow>()> make;
    std::function<void(gui::DialogWindow&, int)> update;
    std::function<void(gui::DialogWindow&)> end;
};

const ProgressKind kProgressKinds[] = {
    {"DLGPROGRESS", [] { return std::make_unique<fw::DLGPROGRESS>(nullptr, 0, 9, "Lauf"); },
     [](gui::DialogWindow& d, int step) { static_cast<fw::DLGPROGRESS&>(d).UPDATE(step, ""); },
     [](gui::DialogWindow& d) { static_cast<fw::DLGPROGRESS&>(d).ENDDIALOG(); }},
    {"DLGPROGRESS2",
     [] { return std::make_unique<fw::DLGPROGRESS2>(nullptr, 0, 9, "Datensicherung"); },
     [](gui::DialogWindow& d, int step) { static_cast<fw::DLGPROGRESS2&>(d).UPDATE(step, ""); },
     [](gui::DialogWindow& d) { static_cast<fw::DLGPROGRESS2&>(d).ENDDIALOG(); }},
    {"DLGLADEZEIT", [] { return std::make_unique<fw::DLGLADEZEIT>(nullptr, 1, 9, "MEMO"); },
     [](gui::DialogWindow& d, int step) { static_cast<fw::DLGLADEZEIT&>(d).UPDATE(step); },
     [](gui::DialogWindow& d) { static_cast<fw::DLGLADEZEIT&>(d).ENDDIALOG(); }},
};

class ProgressEventsTest : public ::testing::TestWithParam<ProgressKind> {
protected:
    void SetUp() override {
        other.resize(300, 200);
        other.show();
        ASSERT_TRUE(testsupport::eventsRunDry());
        dialog = GetParam().make();
        dialog->show();
    }
    void TearDown() override {
        if (dialog && !dialog->isEnded()) GetParam().end(*dialog);
        dialog.reset();
        testsupport::settleEvents();
    }
    void update(int step) { GetParam().update(*dialog, step); }
    void end() { GetParam().end(*dialog); }

    // Everything another window may have waiting: a relayout, a repaint, a timer's tick and
    // two deferred calls.
    void postToTheProgressOtherWindow() {
        other.layouts = 0;
        other.paints = 0;
        other.calls.clear();
        QCoreApplication::postEvent(&other, new QEvent(QEvent::LayoutRequest));
        other.update();
        auto* timer = new QTimer(&other);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &other, [this] { other.calls += "T"; });
        timer->start(0);
        gui::later(&other, [this] { other.calls += "A"; });
        gui::later(&other, [this] { other.calls += "B"; });
    }

    ProgressOtherWindow other;
    std::unique_ptr<gui::DialogWindow> dialog;
};

TEST_P(ProgressEventsTest, AnotherWindowsEventsWaitUntilTheProgressWindowIsGone) {
    int ownCalls = 0;
    int ownPaints = 0;
    testsupport::settleEvents();
    postToTheProgressOtherWindow();
    gui::later(dialog->frameWidget(), [&ownCalls] { ++ownCalls; });
    struct PaintCounter final : QObject {
        explicit PaintCounter(int& n) : count(n) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
        int& count;
    } counter(ownPaints);
    dialog->frameWidget()->installEventFilter(&counter);
    dialog->frameWidget()->update();
    for (int step = 1; step <= 4; ++step) update(step);
    dialog->frameWidget()->removeEventFilter(&counter);
    EXPECT_EQ(other.layouts, 0);
    EXPECT_EQ(other.paints, 0);
    EXPECT_EQ(other.calls, "");
    // The progress window's own events run.
    EXPECT_EQ(ownCalls, 1);
    EXPECT_GT(ownPaints, 0);

    end();
    ASSERT_TRUE(testsupport::eventsRunDry());
    EXPECT_GE(other.layouts, 1);
    EXPECT_GE(other.paints, 1);
    // The deferred calls in their order; the timer's tick with them.
    EXPECT_NE(other.calls.find("AB"), std::string::npos) << other.calls;
    EXPECT_NE(other.calls.find('T'), std::string::npos) << other.calls;
}

// A box the job shows has a loop of its own; the other window waits there too, while the box
// takes its events.
TEST_P(ProgressEventsTest, AnotherWindowWaitsInsideTheLoopOfABoxTheJobShows) {
    update(1);
    postToTheProgressOtherWindow();
    QDialog box;
    QTimer closer(&box);
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, &box, &QDialog::accept);
    closer.start(0);
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_EQ(other.layouts, 0);
    EXPECT_EQ(other.calls, "");
    update(2);
    end();
    ASSERT_TRUE(testsupport::eventsRunDry());
    EXPECT_GE(other.layouts, 1);
    EXPECT_NE(other.calls.find("AB"), std::string::npos) << other.calls;
}

// A progress window the user closed goes on taking updates; the other window still waits
// while the job runs, and gets its events between and after.
TEST_P(ProgressEventsTest, UpdatesAfterTheWindowWasHiddenStillHoldTheOthers) {
    update(1);
    dialog->frameWidget()->hide();
    ASSERT_TRUE(testsupport::eventsRunDry());
    postToTheProgressOtherWindow();
    update(2);
    EXPECT_EQ(other.calls, "");
    EXPECT_EQ(other.layouts, 0);
    end();
    ASSERT_TRUE(testsupport::eventsRunDry());
    EXPECT_NE(other.calls.find("AB"), std::string::npos) << other.calls;
}

// Another window painted from inside the job's turn (a window the job's own events touch, or one
// the window system shows again or gives another size meanwhile, which paints it at once without
// asking for an update first) is not painted half way through the job: its paint comes once the
// progress window has gone.
TEST_P(ProgressEventsTest, AnotherWindowPaintedInsideTheJobIsPaintedOnlyAfterIt) {
    struct Way {
        const char* what;
        std::function<void(QWidget&)> paint;
    };
    const Way ways[] = {
        {"repainted", [](QWidget& w) { w.repaint(); }},
        {"shown again",
         [](QWidget& w) {
             w.hide();
             w.show();
         }},
        {"resized", [](QWidget& w) { w.resize(w.width() + 20, w.height() + 10); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        update(1);
        ASSERT_TRUE(testsupport::eventsRunDry());
        other.paints = 0;
        gui::later(dialog->frameWidget(), [this, &way] { way.paint(other); });
        update(2);
        EXPECT_EQ(other.paints, 0) << "painted in the middle of the job";
        update(3);
        EXPECT_EQ(other.paints, 0);
        dialog->frameWidget()->hide();  // the job is done with its window
        ASSERT_TRUE(testsupport::eventsRunDry());
        EXPECT_GE(other.paints, 1) << "the held paint came after the job";
        dialog->frameWidget()->show();
    }
}

// The window behind the job, as the screen shows it.
QImage progressScreenImage(const QWidget& window) {
    return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
}

// A menu closed or the progress window moved over another window during the job: the window
// system asks for that part again. It shows the window's last image (nothing is painted, and no
// change made meanwhile half shown); once the job is done the window shows what it holds, and a
// timer held meanwhile (the status bar's clock) ticks at once instead of at its next turn.
TEST_P(ProgressEventsTest, AWindowShownAgainDuringTheJobShowsItsLastImageAndIsRightAtTheEnd) {
    auto* label = new QLabel(QStringLiteral("Belege vorher"), &other);
    label->setGeometry(10, 10, 200, 30);
    label->show();
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, &other, [&ticks] { ++ticks; });
    clock.start(150);
    ASSERT_TRUE(testsupport::eventsRunDry());
    const QImage before = progressScreenImage(other);
    ASSERT_FALSE(before.isNull());

    update(1);
    ticks = 0;
    other.paints = 0;
    label->setText(QStringLiteral("Belege nachher"));
    QPaintEvent exposed(QRegion(other.rect()));
    QCoreApplication::sendEvent(other.windowHandle(), &exposed);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    update(2);
    EXPECT_EQ(other.paints, 0) << "painted in the middle of the job";
    EXPECT_EQ(ticks, 0) << "the timer ran in the middle of the job";
    EXPECT_EQ(progressScreenImage(other), before) << "not the window's last image";

    end();
    ASSERT_TRUE(testsupport::eventsRunDry());
    EXPECT_GE(ticks, 1) << "the timer held during the job did not tick at its end";
    const QImage after = progressScreenImage(other);
    EXPECT_NE(after, before) << "the change made during the job is not shown";
    EXPECT_EQ(after, other.grab().toImage().convertToFormat(after.format()));
}

// An update asked for by an event its own update handles makes no loop of its own: a call
// waiting for the progress window stays waiting until the outer update's next turn.
TEST_P(ProgressEventsTest, AnUpdateInsideAnUpdateMakesNoLoop) {
    bool innerDone = false;
    bool laterRan = false;
    bool ranInside = false;
    gui::later(dialog->frameWidget(), [&] {
        gui::later(dialog->frameWidget(), [&laterRan] { laterRan = true; });
        update(2);
        ranInside = laterRan;
        innerDone = true;
    });
    update(1);
    EXPECT_TRUE(innerDone);
    EXPECT_FALSE(ranInside);
    update(3);
    EXPECT_TRUE(laterRan);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ProgressEventsTest, ::testing::ValuesIn(kProgressKinds),
                         [](const ::testing::TestParamInfo<ProgressKind>& p) {
                             return std::string(p.param.name);
                         });

TEST(ProgressJob, ASecondJobIsRefusedInWordsWhileTheFirstRuns) {
    {
        const fw::ProgressJob first("Provisionszuordnung wird gespeichert...");
        ASSERT_TRUE(first.started());
        const fw::ProgressJob second("Abrechnung wird gebucht...");
        EXPECT_FALSE(second.started());
        EXPECT_EQ(second.refusal(),
                  "Ein Vorgang läuft noch: „Provisionszuordnung wird gespeichert“.\r\nBitte "
                  "warten Sie, bis er abgeschlossen ist. Es wurde nichts gespeichert.");
    }
    // The first one done, the next starts.
    const fw::ProgressJob next("Abrechnung wird gebucht...");
    EXPECT_TRUE(next.started());
}

}  // namespace
