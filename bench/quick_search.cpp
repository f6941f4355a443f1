// quick_search [FOLDER]: the quick search over a large office — 20,000 customers, 60,000
// contracts and 5,000 claims built in FOLDER (a fresh temporary folder without one) by the
// shared test data builders. One line "step milliseconds" per step:
//   build            the data folder (not a figure of the search)
//   surname_window   "Müller" typed into the quick search, "&Suchen" until the result window
//                    (about a hundred hits) is shown, average of 10; target under 100 ms
//   policy_number    a full policy number (one hit), average of 50
//   policy_prefix    the policy numbers beginning "400" (about a hundred hits), average of 10
//   plate            a licence plate typed in lower case, average of 10
//   claim_number     a claim number part, reading every claim, average of 10
//   firm_name        a firm name part, reading every firm, average of 10

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/benchline.h"
#include "framework/editclasses.h"
#include "framework/programpictures.h"
#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "main/customers/customerclasses.h"
#include "main/search/dlgschnellsuche.h"
#include "main/search/dtaschnellsucheauswahl.h"
#include "main/search/quicksearch.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace {

using bench::Clock;
using bench::line;
using bench::since;

constexpr int kCustomers = 20000;
constexpr int kContracts = 60000;
constexpr int kClaims = 5000;

void appendClaims(const std::string& folder) {
    dbf::DbServer claims;
    if (!claims.open(folder + "Schaden.dbf", false)) return;
    claims.beginBulk();
    for (int i = 0; i < kClaims; ++i) {
        claims.append();
        claims.fieldPut("ADRESSNR", std::to_string(200001 + (i * 7) % kCustomers));
        claims.fieldPut("V_NR", 1 + (i * 11) % kContracts);
        claims.fieldPut("SCHADENNR",
                        "SN-" + std::to_string(2020 + i % 6) + "-" + std::to_string(i));
        claims.fieldPut("INTERNENR", "I" + std::to_string(100000 + i));
        claims.fieldPut("SCHADENART", "Sturm");
    }
    claims.endBulk();
}

double searchMs(search::QuickCriterion criterion, const std::string& text, int runs,
                const search::QuickFolders& folders, std::size_t& hits) {
    const auto start = Clock::now();
    for (int i = 0; i < runs; ++i) hits = search::quickSearch(criterion, text, folders).count();
    const double ms = since(start) / runs;
    std::fprintf(stderr, "%s \"%s\": %zu hits\n", search::criterionName(criterion), text.c_str(),
                 hits);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool temporary = argc < 2;
    std::string folder = temporary ? (std::filesystem::temp_directory_path() /
                                      ("quick_search_" + std::to_string(::getpid())))
                                         .string()
                                   : std::string(argv[1]);
    if (folder.back() != '/') folder += '/';

    auto start = Clock::now();
    testdata::buildCustomerData(folder, {kCustomers, false, 0});
    testdata::ContractDataSpec spec;
    spec.customers = kCustomers;
    spec.contracts = kContracts;
    spec.dependents = false;
    testdata::buildContractData(folder, spec);
    testdata::appendContracts(folder, {{{"ADRESSNR", "200011"},
                                        {"V_NR", kContracts + 1},
                                        {"VERSSPARTE", "Kraftfahrt"},
                                        {"ORT_S_FZKZ", "HH-QS 4711"}}});
    appendClaims(folder);
    line("build", since(start));

    PROGRAMMPFAD = folder;
    DATENPFAD = folder;
    GETSETGLOBAL("ADRTEMP", false);
    GETSETGLOBAL("GESELLADRESSNR", "");
    fw::registerFrameworkPictures();
    fw::registerTabStandard();
    fw::registerEditClasses();
    fw::registerTabBrowser();
    customers::registerCustomerClasses();
    search::registerQuickSearch();
    auto shell = std::make_unique<WINSHELL>(nullptr, false);

    constexpr int kWindowRuns = 10;
    double total = 0;
    for (int i = 0; i < kWindowRuns; ++i) {
        auto* dialog = new search::DLGSCHNELLSUCHE(shell.get());
        dialog->deleteWhenDestroyed();
        dialog->show();
        dialog->control<gui::SingleLineEdit>("SLEPKNACHNAME")->setText("Müller");
        QApplication::processEvents();
        start = Clock::now();
        dialog->control<gui::PushButton>("PSHSUCHEN")->click();
        QApplication::processEvents();
        total += since(start);
        if (i == 0)
            if (auto* list = dynamic_cast<search::DTASCHNELLSUCHEAUSWAHL*>(
                    shell->FINDCHILDCLASS("DTASCHNELLSUCHEAUSWAHL")))
                std::fprintf(stderr, "result window: %u hits\n", list->hitServer()->lastRec());
        while (gui::Window* list = shell->FINDCHILDCLASS("DTASCHNELLSUCHEAUSWAHL")) list->destroy();
        QApplication::processEvents();
    }
    line("surname_window", total / kWindowRuns);

    const search::QuickFolders folders{folder, folder};
    const testdata::Contract sample = testdata::contractAt(4711, spec);
    std::size_t hits = 0;
    line("policy_number",
         searchMs(search::QuickCriterion::VTGVNR, sample.policy, 50, folders, hits));
    line("policy_prefix", searchMs(search::QuickCriterion::VTGVNR, "400", 10, folders, hits));
    line("plate", searchMs(search::QuickCriterion::VTGORT, "hh-qs", 10, folders, hits));
    line("claim_number",
         searchMs(search::QuickCriterion::SCHADENNR, "sn-2023-49", 10, folders, hits));
    line("firm_name", searchMs(search::QuickCriterion::FKNAME12, "sägewerk", 10, folders, hits));

    shell.reset();
    if (temporary) std::filesystem::remove_all(folder);
    return 0;
}
