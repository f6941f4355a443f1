// The bookkeeper's day ends as every day does: after the first login of a new installation (a
// new password for Admin) and the day's windows, each opened from the menu and closed with its
// close box, System › Programmende by keyboard. The program as built, in a process of its own,
// ends with exit code 0 and without a word of a damaged heap.

#include "tests/support/clerkrun.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The menu items of the day's windows and the captions they open with.
const std::pair<const char*, const char*> kCommissionDayWindows[] = {
    {"Stammdaten|Konten", "Stammdaten [Konten]"},
    {"Stammdaten|Gesellschaften|Provisionsvereinbarungen",
     "Gesellschaftsstammdaten Provisionsvereinbarungen"},
    {"Abrechnungen|Gesellschaften|Provisionsabrechnung", "Gesellschaft [Provisionsabrechnung]"},
    {"Abrechnungen|Gesellschaften|Provisionseingang buchen",
     "Gesellschaft [Provisionseingang buchen]"},
    {"Auswertungen|Gesellschaften|Erhaltene Provisionen", "Gesellschaft [Auswertung]"},
};

TEST(CommissionProgramEnd, AfterTheFirstLoginAndADaysWindowsTheProgramEndsWithCodeZero) {
    // The main program's office: its customers, contracts and brokers; the commission program's
    // own tables come with its first start.
    testsupport::ScratchFolder office("programend");
    testdata::buildCustomerData(office.withSlash(), {.customers = 2});
    testdata::ContractDataSpec contracts;
    contracts.contracts = 0;
    contracts.customers = 2;
    contracts.dependents = false;
    testdata::buildContractData(office.withSlash(), contracts);

    std::vector<std::string> steps = {
        "box|Beim ersten Start|OK",
        "window|Login",
        "type|Admin",
        "key|Return",
        "window|Neues Passwort",
        "type|geheim1",
        "key|Tab",
        "type|geheim1",
        "key|Return",
        "window|Start...",
    };
    for (std::string& step : clerk::windowSteps("menu", kCommissionDayWindows))
        steps.push_back(std::move(step));
    steps.push_back("menu|System|Programmende");

    const clerk::DayResult day =
        clerk::runDay(clerk::commissionProgram(), {office.path().string()}, office.path(), steps);
    EXPECT_TRUE(clerk::endedCleanly(day, steps.size()));
}

}  // namespace
