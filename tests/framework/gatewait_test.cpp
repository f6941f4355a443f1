// A window that waits at a gate another workstation's save holds says so at once and keeps
// answering: after a moment a progress window names the wait in words shown whole, its bar
// running through it, and goes when the wait ends; "Abbruch" gives the wait up, and the reader
// then says it did not get its turn.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <optional>
#include <string>

#include "framework/dlgprogress.h"
#include "framework/gatewait.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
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
    EXPECT_EQ(words, fw::gateWaitText(office.group.anchor));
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

}  // namespace
