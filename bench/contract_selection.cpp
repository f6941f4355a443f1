// contract_selection [FOLDER]: one contract selection run into the selection table over 20,000
// customers with 60,000 contracts built by the shared test data builders (in FOLDER, or a
// scratch folder removed afterwards), one line "step milliseconds" per step:
//   build       the data folder (not a figure of the run)
//   run_line    a selection of one line of insurance (some customers), AdrTemp.dbf replaced
//   run_broad   a selection of two contract states (most customers), AdrTemp.dbf replaced
// Target: each run under 2 s.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/benchline.h"
#include "main/search/selectionbuilder.h"
#include "main/search/selectionrun.h"
#include "platform/dbf/dbserver.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace {

using bench::Clock;
using bench::line;
using bench::since;

constexpr int kCustomers = 20000;
constexpr int kContracts = 60000;

bool timedRun(dbf::DbServer& addresses, const std::string& folder, const char* step,
              const std::string& condition) {
    const auto start = Clock::now();
    const search::SelectionResult result =
        search::runContractSelection(addresses, folder, condition, step);
    line(step, since(start));
    if (result.outcome != search::SelectionOutcome::Done) {
        std::fprintf(stderr, "%s: %s\n", step, result.message.c_str());
        return false;
    }
    std::fprintf(stderr, "%s: %llu addresses\n", step,
                 static_cast<unsigned long long>(result.count));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool scratch = argc < 2;
    std::string folder = scratch ? (std::filesystem::temp_directory_path() /
                                    ("contract_selection_" + std::to_string(::getpid())))
                                       .string()
                                 : std::string(argv[1]);
    if (folder.back() != '/') folder += '/';
    std::filesystem::create_directories(folder);

    auto start = Clock::now();
    testdata::buildCustomerData(folder, {.customers = kCustomers});
    testdata::buildContractData(
        folder, {.contracts = kContracts, .customers = kCustomers, .dependents = false});
    line("build", since(start));

    dbf::DbServer addresses;
    if (!addresses.open(folder + "Adressen.dbf") || !addresses.setIndex(folder + "Adressnr.ntx")) {
        std::fprintf(stderr, "cannot open Adressen.dbf\n");
        return 1;
    }
    const std::string line1 = search::standardClause(search::StandardField::Line, "Hausrat").text;
    const std::string broad =
        search::standardClause(search::StandardField::State, "Eigen").text + " .or. " +
        search::standardClause(search::StandardField::State, "Fremd").text + " .or. " +
        search::standardClause(search::StandardField::State, "Antrag").text;
    bool ok = timedRun(addresses, folder, "run_line", line1);
    ok = timedRun(addresses, folder, "run_broad", broad) && ok;
    addresses.close();
    if (scratch) std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
