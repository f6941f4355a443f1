// A window that waits at a gate another workstation's save holds says so at once and keeps
// answering: after a moment a progress window names the wait in words shown whole, its bar
// running through it, and goes when the wait ends; "Abbruch" gives the wait up, and the reader
// then says it did not get its turn. A program that reads under its gates holds them for a batch
// of reads that ends when its message loop goes idle, never across a box, and tells a refused
// read after the command.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "framework/dlgprogress.h"
#include "framework/gatewait.h"
#include "framework/progressevents.h"
#include "framework/tablewords.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/window.h"
#include "tests/support/gateheld.h"
#include "tests/support/scratchfolder.h"

namespace {

// The wait's progress window while it is up, else nullptr.
fw::DLGPROGRESS* waitWindow() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        auto* progress = dynamic_cast<fw::DLGPROGRESS*>(gui::Window::of(top));
        if (progress != nullptr && progress->caption() == fw::kGateWaitCaption) return progress;
    }
    return nullptr;
}

struct GateOffice {
    testsupport::ScratchFolder dir{"gatewait"};
    dbf::ChangeGroup group;
    GateOffice() {
        group.anchor = dir / "Vertrag.dbf";
        group.words = fw::tableWords(group.anchor);
        EXPECT_TRUE(dbf::DbServer::create(group.anchor, {{"NAME", 'C', 10, 0}}));
    }
};

TEST(GateWait, ALongerWaitShowsAProgressWindowThatGoesWithTheWait) {
    const dbf::DbSettings saved = dbf::dbSettings();
    dbf::dbSettings().changeGateWaitMilliseconds = 60000;
    GateOffice office;
    fw::showGateWaits();
    const auto shown = dbf::dbSettings().gateWaiting;
    std::string words;
    bool shownWhole = false;
    int turnsShown = 0;
    std::optional<testsupport::GateHeldElsewhere> other;
    other.emplace(office.group);
    ASSERT_TRUE(other->held());
    dbf::dbSettings().gateWaiting = [&](const dbf::GateWait& wait) {
        const bool goOn = shown(wait);
        if (fw::DLGPROGRESS* progress = waitWindow(); progress != nullptr && !wait.ended) {
            const gui::Control* line = progress->control("TXTDATEIEN");
            words = line->text();
            // Every word can be read: the line holds its text at its width, above the bar and
            // inside the window.
            const gui::Rect at = line->geometry();
            shownWhole = line->widget()->heightForWidth(at.width) <= at.height &&
                         at.y + at.height <= progress->control("BAR1")->geometry().y &&
                         at.x + at.width <= progress->clientSize().width;
            // The other workstation's save ends once the window has turned a few times.
            if (++turnsShown == 3) other.reset();
        }
        return goOn;
    };
    {
        const dbf::ChangeGateRead reader(office.group);
        EXPECT_TRUE(reader.held()) << "the reader reads once the save is over";
    }
    EXPECT_GE(turnsShown, 3) << "the window was up and turned while the wait lasted";
    // The data the other workstation saves, in the clerk's words, not the file.
    EXPECT_NE(words.find("werden gerade Verträge gespeichert"), std::string::npos) << words;
    EXPECT_EQ(words.find("Vertrag.dbf"), std::string::npos) << words;
    EXPECT_TRUE(shownWhole) << "the words are cut";
    EXPECT_EQ(waitWindow(), nullptr) << "the window went with the wait";
    dbf::dbSettings() = saved;
}

TEST(GateWait, AbbruchGivesTheWaitUp) {
    const dbf::DbSettings saved = dbf::dbSettings();
    dbf::dbSettings().changeGateWaitMilliseconds = 60000;
    GateOffice office;
    fw::showGateWaits();
    const auto shown = dbf::dbSettings().gateWaiting;
    dbf::dbSettings().gateWaiting = [&](const dbf::GateWait& wait) {
        if (fw::DLGPROGRESS* progress = waitWindow(); progress != nullptr && !wait.ended)
            progress->control<gui::PushButton>("PSHCANCEL")->click();
        return shown(wait);
    };
    {
        const testsupport::GateHeldElsewhere other(office.group);
        ASSERT_TRUE(other.held());
        dbf::ChangeSet change(office.group);
        EXPECT_EQ(change.begin(), dbf::ChangeBegin::Busy);
        EXPECT_EQ(waitWindow(), nullptr);
    }
    dbf::dbSettings() = saved;
}

// A reader of the group's table, in a program that reads under its gates.
struct BatchReader {
    dbf::DbServer table;
    explicit BatchReader(const GateOffice& office) {
        dbf::dbSettings().changeGroups = {office.group};
        fw::readUnderGates();
        EXPECT_TRUE(table.open(office.group.anchor, /*shared=*/true, /*readOnly=*/true));
    }
    bool read() { return table.goTop() && !table.eof(); }
};

// The group's table with one row to read.
void fillOneRow(const GateOffice& office) {
    dbf::DbServer fill;
    ASSERT_TRUE(fill.open(office.group.anchor, /*shared=*/false));
    ASSERT_TRUE(fill.append());
    ASSERT_TRUE(fill.fieldPut("NAME", rt::Value("Beleg")));
    ASSERT_TRUE(fill.commit());
}

TEST(ReadBatch, ABoxOrTheIdleLoopGivesTheGateBackAndARefusalIsToldAfterTheCommand) {
    const dbf::DbSettings saved = dbf::dbSettings();
    dbf::dbSettings().changeGateWaitMilliseconds = 40;
    GateOffice office;
    fillOneRow(office);
    BatchReader reader(office);
    dbf::endReadBatch();

    // A box shows: the gate the batch held is free while it is up.
    ASSERT_TRUE(reader.read());
    bool freeWhileShown = false;
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Hinweis", [&] {
            freeWhileShown = testsupport::GateHeldElsewhere(office.group).held();
        });
        gui::infoBox(nullptr, "Titel", "Hinweis");
    }
    EXPECT_TRUE(freeWhileShown);

    // The loop goes idle: the batch ends.
    ASSERT_TRUE(reader.read());
    {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_TRUE(testsupport::GateHeldElsewhere(office.group).held());

    // A read the gate refuses reads nothing and is told once the command is over.
    {
        const testsupport::GateHeldElsewhere other(office.group);
        ASSERT_TRUE(other.held());
        gui::test::ModalScript script;
        EXPECT_FALSE(reader.read());
        EXPECT_FALSE(reader.read());
        EXPECT_TRUE(script.shown().empty()) << "nothing is shown in the middle of the reads";
        script.expectBox(gui::BoxAnswer::Ok, "wird daher nicht gezeigt");
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text,
                  fw::readRefusedText(dbf::changeGateBusyText(office.group)));
    }
    dbf::endReadBatch();
    dbf::dbSettings() = saved;
}

// A long run keeps the gates only a moment: a step of its progress gives them back once they were
// held a quarter of a second, not before, and its next read takes them again.
TEST(ReadBatch, ALongRunsStepGivesTheGatesBackAfterAMoment) {
    const dbf::DbSettings saved = dbf::dbSettings();
    dbf::dbSettings().changeGateWaitMilliseconds = 40;
    GateOffice office;
    fillOneRow(office);
    BatchReader reader(office);
    dbf::endReadBatch();
    QWidget progress;
    ASSERT_TRUE(reader.read());
    const auto taken = std::chrono::steady_clock::now();
    fw::processProgressEvents(&progress);
    EXPECT_FALSE(testsupport::GateHeldElsewhere(office.group).held());
    while (std::chrono::steady_clock::now() - taken < std::chrono::milliseconds(260))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    fw::processProgressEvents(&progress);
    EXPECT_TRUE(testsupport::GateHeldElsewhere(office.group).held());
    ASSERT_TRUE(reader.read());
    EXPECT_FALSE(testsupport::GateHeldElsewhere(office.group).held());
    dbf::endReadBatch();
    dbf::dbSettings() = saved;
}

}  // namespace
