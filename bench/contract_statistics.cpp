// contract_statistics [FOLDER]: the evaluations over 60,000 contracts (20,000 customers with
// three contracts each) built by the shared test data builders in FOLDER (default: a folder
// in the temporary directory); one line "step milliseconds" per step:
//   build             the data folder (not a figure of the evaluations)
//   statistics        the contract statistics of state "Eigen", every line group, insurer and
//                     broker, in the display currency EURO
//   statistics_ats    the same in schillings (every amount converted)
//   statistics_narrow state "Eigen", "Krankenversicherer", one broker
//   crossselling      the cross-selling figures
//   report_statistics every page of the statistics report into the recorder
//   report_crossselling every page of the cross-selling report into the recorder
// Target: statistics under 2000 ms.

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/benchline.h"
#include "main/customers/portfoliototals.h"
#include "main/search/evaluationcrossselling.h"
#include "main/search/evaluationstatistics.h"
#include "main/search/rptauswertung1.h"
#include "main/search/rptauswertung2.h"
#include "platform/report/pagetarget.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string folder =
        argc > 1 ? argv[1]
                 : (std::filesystem::temp_directory_path() / "tarvik_contract_statistics").string();
    if (folder.back() != '/') folder += '/';
    std::filesystem::create_directories(folder);

    auto start = bench::Clock::now();
    testdata::buildCustomerData(folder, {.customers = 20000});
    testdata::buildContractData(folder,
                                {.contracts = 60000, .customers = 20000, .dependents = false});
    bench::line("build", bench::since(start));

    customers::DisplayCurrency euro;
    std::size_t rows = 0;
    const auto statistics = [&](const char* step, const search::StatisticsSelection& s,
                                const customers::DisplayCurrency& currency) {
        const auto begin = bench::Clock::now();
        const auto result = search::AUSWERTUNG1(folder, s, currency);
        bench::line(step, bench::since(begin));
        if (!result) {
            std::fprintf(stderr, "Vertrag.dbf cannot be opened\n");
            std::exit(1);
        }
        rows = result->rows.size();
        return result->rows;
    };
    const search::StatisticsSelection all{.month = 3, .state = "Eigen"};
    const auto result = statistics("statistics", all, euro);
    customers::DisplayCurrency ats;
    ats.code = "ATS";
    statistics("statistics_ats", all, ats);
    statistics("statistics_narrow",
               {.month = 3, .state = "Eigen", .lineGroup = "Krankenversicherer", .broker = "V101"},
               euro);

    start = bench::Clock::now();
    const auto figures = search::crossSellingFigures(folder);
    bench::line("crossselling", bench::since(start));
    if (!figures) return 1;

    start = bench::Clock::now();
    {
        search::RPTAUSWERTUNG1 report(nullptr, 0, all, result, "EURO");
        report::Recorder recorder;
        report.record(recorder);
    }
    bench::line("report_statistics", bench::since(start));

    start = bench::Clock::now();
    {
        search::RPTAUSWERTUNG2 report(nullptr, 0, *figures);
        report::Recorder recorder;
        report.record(recorder);
    }
    bench::line("report_crossselling", bench::since(start));
    std::fprintf(stderr, "%zu result rows, %lld customers\n", rows,
                 static_cast<long long>(figures->customers));
    return 0;
}
