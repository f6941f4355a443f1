// The clerk's first day at a new installation ends as every day does: the settings window of
// the first start closed, the day's windows each opened from the menu and closed with their
// close box, then Datei › Ende, all with the mouse. The program as built, in a process of its
// own, ends with exit code 0 and without a word of a damaged heap.

#include "tests/support/clerkrun.h"
#include "tests/support/scratchfolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The menu items of the day's windows and the captions they open with.
const std::pair<const char*, const char*> kMainDayWindows[] = {
    {"Datei|Interessenten und Kunden", "Interessenten und Kunden"},
    {"Datei|Gesellschaften", "Gesellschaften"},
    {"Datei|Terminkalender", "Termine"},
    {"Datei|Vermittler", "Vermittler"},
};

TEST(MainProgramEnd, AfterTheFirstStartAndADaysWindowsTheProgramEndsWithCodeZero) {
    testsupport::ScratchFolder office("programend");
    std::vector<std::string> steps = {"window|Einstellungen", "close|Einstellungen"};
    for (std::string& step : clerk::windowSteps("click", kMainDayWindows))
        steps.push_back(std::move(step));
    steps.push_back("click|Datei|Ende");

    const clerk::DayResult day = clerk::runDay(clerk::mainProgram(), {}, office.path(), steps);
    EXPECT_TRUE(clerk::endedCleanly(day, steps.size()));
}

}  // namespace
