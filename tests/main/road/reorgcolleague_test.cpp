// Another workstation's reorganisation over all the main program's tables, and a colleague here
// who opens each window of the program while it runs and leaves the box it gets open for a
// while: the run ends as it began, completed, without the error box, because the colleague's
// windows hold none of its tables (the table engine refuses them while the run holds the
// office). TARVIK_REORG_ROUNDS sets how many runs in a row (one in the suite).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/tableinuse.h"
#include "main/shell/errorruntime.h"
#include "main/shell/tarvikerrorhandler.h"
#include "main/shell/winshell.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modaldriver.h"
#include "tests/main/road/roadtest.h"
#include "tests/support/customerdata.h"
#include "tests/support/atthescreen.h"
#include "tests/support/reorgkill.h"
#include "tests/support/settle.h"

namespace {

struct Opening {
    const char* name;
    void (WINSHELL::*open)();
};

const Opening kReorgColleagueOpenings[] = {
    {"Kunden", &WINSHELL::DATEIADRESSEN},
    {"Gesellschaften", &WINSHELL::DATEIGESELLSCHAFTEN},
    {"Vermittler", &WINSHELL::DATEIVERMITTLER},
    {"Termine", &WINSHELL::DATEITERMIN},
    {"Memo", &WINSHELL::DATEIMEMO2},
    {"Schnellsuche", &WINSHELL::DATEISCHNELLSUCHE},
    {"Auswertungen", &WINSHELL::DATEIAUSWERTUNGEN},
};

int rounds() {
    const char* text = std::getenv("TARVIK_REORG_ROUNDS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 1;
}

// The program's own error handler answers what the colleague's windows meet, as at a desk.
class ReorganisationBesideAColleague : public roadtest::RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        previousHandler_ = rt::setErrorHandler({});
        shell::installTarvikErrorHandler();
        shell::resetErrorState();
    }
    void TearDown() override {
        RoadTest::TearDown();
        rt::setErrorHandler(previousHandler_);
        shell::resetErrorState();
    }

private:
    rt::ErrorHandler previousHandler_;
};

TEST_F(ReorganisationBesideAColleague, EveryWindowOpenedDuringTheRunLeavesItWhole) {
    testdata::buildCustomerData(folder().string(), {.customers = 200, .contractsEach = 3});
    WINSHELL& main = startPastSettings();
    const std::string office = folder().string();
    int runs = 0, completed = 0, refusals = 0;
    std::vector<std::string> others;
    for (; runs < rounds(); ++runs) {
        reorgkill::BackgroundRun run("main", office, "Voll");
        // The colleague comes once the run holds the office.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (run.running() && schema::officeReorganisedText({office}).empty() &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        testsupport::AtTheScreen colleague;
        {
            const gui::ScopedModalDriver atTheScreen(colleague);
            for (std::size_t n = 0; run.running();
                 n = (n + 1) % std::size(kReorgColleagueOpenings)) {
                const std::vector<gui::Window*> before = main.children();
                (main.*kReorgColleagueOpenings[n].open)();
                testsupport::settleEvents();
                for (gui::Window* w : std::vector<gui::Window*>(main.children()))
                    if (std::find(before.begin(), before.end(), w) == before.end() &&
                        !w->isDestroyed())
                        w->close();
                testsupport::settleEvents();
            }
        }
        const reorgkill::Ended ended = run.wait();
        EXPECT_EQ(ended.exit, 0) << "run " << runs + 1 << " ended with " << ended.exit;
        completed += ended.exit == 0 ? 1 : 0;
        refusals += int(colleague.refusals.size());
        others.insert(others.end(), colleague.others.begin(), colleague.others.end());
    }
    RecordProperty("runs", runs);
    RecordProperty("completed", completed);
    EXPECT_EQ(completed, runs);
    EXPECT_GT(refusals, 0) << "the colleague met the run";
    for (const std::string& text : others) ADD_FAILURE() << "another box: " << text;
}

}  // namespace
