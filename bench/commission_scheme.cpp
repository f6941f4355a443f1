// commission_scheme [N]: the commission scheme over a Vertrag.dbf of N contracts (100,000 when
// not given), one line "step milliseconds" per step:
//   merge_empty_scheme   reading the contracts into an empty scheme (every combination new)
//   rowset_sort          the row set made and ordered by its key
//   tree                 the insurers and lines of the tree
//   save                 TabSchem.dbf rewritten from the row set, indexes rebuilt
//   merge_full_scheme    reading again, every combination now stored
//   window_open          the scheme window opened over the tables (merge, tree, progress bar)
//   window_select_line   choosing a line in the tree (filter and grid rebuilt)
//   broker_merge         the broker agreements merged with the main program's brokers

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/benchline.h"
#include "commission/masterdata/brokerrules.h"
#include "commission/masterdata/dtaprovschema.h"
#include "commission/masterdata/mastertables.h"
#include "commission/masterdata/schemerules.h"
#include "commission/shell/shellvariables.h"
#include "framework/commission/trvstandard.h"
#include "framework/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "tests/support/commissiondata.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    if (n < 1) n = 100000;

    const fs::path folder =
        fs::temp_directory_path() / ("tarvik-scheme-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string program = folder.string() + "/";
    const std::string data = program + "Prov/";
    testdata::buildCommissionData(program);
    testdata::CustomerDataSpec customers;
    customers.customers = 2000;
    testdata::buildCustomerData(program, customers);
    testdata::ContractDataSpec contracts;
    contracts.contracts = int(n);
    contracts.customers = customers.customers;
    contracts.dependents = false;
    contracts.insurerNames = 40;
    testdata::buildContractData(program, contracts);
    prov::setProgramFolder(program);
    ADDGLOBAL("USERNAME", rt::Value("BENCH"));

    auto merge = [&](const char* step) {
        dbf::DbServer scheme;
        dbf::DbServer contractTable;
        prov::openSchemeTable(scheme, data, true);
        prov::openContractTable(contractTable, program);
        contractTable.setOrder("Vertrag3");
        const auto start = bench::Clock::now();
        prov::SchemeRows rows = prov::mergeSchemeRows(scheme, &contractTable);
        bench::line(step, bench::since(start));
        scheme.close();
        contractTable.close();
        return rows;
    };

    prov::SchemeRows rows = merge("merge_empty_scheme");
    auto start = bench::Clock::now();
    grid::ArrayServer rowSet(prov::schemeFields(), std::move(rows));
    rowSet.CreateOrder("Server:Schluessel");
    bench::line("rowset_sort", bench::since(start));

    start = bench::Clock::now();
    const auto tree = prov::schemeTree(rowSet);
    bench::line("tree", bench::since(start));

    start = bench::Clock::now();
    prov::saveSchemeTable(data, rowSet);
    bench::line("save", bench::since(start));

    merge("merge_full_scheme");

    {
        start = bench::Clock::now();
        prov::DTAPROVSCHEMA window(nullptr, program);
        bench::line("window_open", bench::since(start));
        fwc::TRVSTANDARD& treeView = *window.TVGESELLSPARTE();
        const int root = treeView.firstRootItem();
        const auto insurers = treeView.childrenOf(root);
        start = bench::Clock::now();
        if (!insurers.empty() && !treeView.childrenOf(insurers.front()).empty())
            treeView.chooseItem(treeView.childrenOf(insurers.front()).front());
        bench::line("window_select_line", bench::since(start));
        window.PSHABBRECHEN();
    }

    {
        dbf::DbServer agreements;
        dbf::DbServer brokers;
        prov::openBrokerAgreements(agreements, data);
        prov::openBrokerTable(brokers, program);
        start = bench::Clock::now();
        const prov::BrokerMerge merged = prov::mergeBrokerRows(agreements, &brokers);
        bench::line("broker_merge", bench::since(start));
    }

    std::error_code ec;
    fs::remove_all(folder, ec);
    return tree.empty() ? 1 : 0;
}
