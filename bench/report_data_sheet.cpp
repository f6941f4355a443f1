// report_data_sheet FOLDER: the contract data sheet on the shared test data (6,000 contracts of
// 200 customers, every line of insurance with its detail rows) built in FOLDER, one line
// "step milliseconds" per step:
//   build       the data folder (not a figure of the report)
//   first_page  the first preview page of a contract's sheet (the job started, the detail
//               tables read, page 1 drawn), slowest line of insurance, average of 20 runs
//   whole_sheet every page of the sheet, slowest line, average of 20 runs
//   pdf         the sheet of a motor contract (three pages) written as a PDF file
// Target: first_page under 300 ms.

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "bench/benchline.h"
#include "framework/rpprinter.h"
#include "main/reports/rptvertrag.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/report/pagetarget.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace {

using bench::Clock;
using bench::line;
using bench::since;

// The sheet's job ended after its first page.
class FirstPage : public fw::PageCallbacks {
public:
    explicit FirstPage(reports::RPTVERTRAG& sheet) : sheet_(sheet) {}
    long PRINTSTART(fw::RPPRINTER& d) override { return sheet_.PRINTSTART(d); }
    long PRINTSETPAGE(fw::RPPRINTER& d, long n) override { return sheet_.PRINTSETPAGE(d, n); }
    long PRINTPAGEHEADER(fw::RPPRINTER& d, bool draw) override {
        return sheet_.PRINTPAGEHEADER(d, draw);
    }
    long PRINTPAGEBODY(fw::RPPRINTER& d, bool draw) override {
        sheet_.PRINTPAGEBODY(d, draw);
        return -2;
    }
    long PRINTPAGEFOOTER(fw::RPPRINTER& d) override { return sheet_.PRINTPAGEFOOTER(d); }
    long PRINTEND() override { return sheet_.PRINTEND(); }

private:
    reports::RPTVERTRAG& sheet_;
};

bool position(dbf::DbServer& address, dbf::DbServer& contracts, const testdata::Contract& c) {
    if (!address.seek(rt::Value(c.adressnr))) return false;
    for (contracts.seek(rt::Value(c.adressnr)); !contracts.eof(); contracts.skip(1))
        if (contracts.fieldGet("V_NR").asNumber() == c.number) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: report_data_sheet FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';

    auto start = Clock::now();
    testdata::buildCustomerData(folder, {200});
    testdata::ContractDataSpec spec;
    spec.customers = 200;
    spec.contracts = 6000;
    const auto contracts = testdata::buildContractData(folder, spec);
    line("build", since(start));
    PROGRAMMPFAD = folder;
    DATENPFAD = folder;

    dbf::DbServer address;
    dbf::DbServer table;
    if (!address.open(folder + "Adressen.dbf", true, true) ||
        !address.setIndex(folder + "Adressnr.ntx") ||
        !table.open(folder + "Vertrag.dbf", true, true) ||
        !table.setIndex(folder + "Vertrag.ntx")) {
        std::fprintf(stderr, "cannot open the tables\n");
        return 1;
    }
    // One contract of each line, from the middle of the table.
    std::map<std::string, testdata::Contract> byLine;
    for (std::size_t i = contracts.size() / 2; i < contracts.size(); ++i)
        byLine.emplace(contracts[i].line, contracts[i]);

    constexpr int kRuns = 20;
    double firstPage = 0;
    double wholeSheet = 0;
    for (const auto& [lineName, c] : byLine) {
        if (!position(address, table, c)) continue;
        double first = 0;
        double whole = 0;
        for (int run = 0; run < kRuns; ++run) {
            reports::RPTVERTRAG sheet(address, table, c.adressnr, false);
            {
                FirstPage one(sheet);
                fw::RPPRINTER device(nullptr, one);
                reports::RPTVERTRAG::setUp(device);
                report::Recorder pages;
                start = Clock::now();
                device.run(pages, report::OutputKind::Preview);
                first += since(start);
            }
            fw::RPPRINTER device(nullptr, sheet);
            reports::RPTVERTRAG::setUp(device);
            report::Recorder pages;
            start = Clock::now();
            device.run(pages, report::OutputKind::Preview);
            whole += since(start);
        }
        firstPage = std::max(firstPage, first / kRuns);
        wholeSheet = std::max(wholeSheet, whole / kRuns);
    }
    line("first_page", firstPage);
    line("whole_sheet", wholeSheet);

    const testdata::Contract& motor = byLine.at("Kraftfahrt");
    position(address, table, motor);
    reports::RPTVERTRAG sheet(address, table, motor.adressnr, false);
    start = Clock::now();
    sheet.exportPdf(folder + "datenblatt.pdf");
    line("pdf", since(start));
    return 0;
}
