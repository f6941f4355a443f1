// commission_allocation [N]: the allocation of one voucher over a contract table of N contracts
// (100,000 when not given), one line "step milliseconds" per step:
//   build_tables       the program folder: N contracts, the commission tables, agreements for
//                      the three brokers and a scheme row per line of the voucher's insurer
//   load_candidates    reading the voucher's candidates from Vertrag.dbf with their proposals
//   allocate_all       ticking every candidate across, the top row of the open grid each time,
//                      as the grid's edits do
//   save_new           saving: one new line per allocated contract, contracts and scheme
//   load_allocated     reading again, now every candidate comes from its line
//   save_again         saving again: every line updated in place
//   save_taken_back    every contract taken back out of the allocation and saved: every line
//                      deleted, the voucher's amounts back to nothing
// The steps after the build run in a process of their own, started as the launcher starts the
// program; GLIBC_TUNABLES=glibc.malloc.hugetlb=0 measures them with a heap in ordinary pages.

#include <QCoreApplication>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/allocationoffice.h"
#include "bench/benchline.h"
#include "commission/allocation/allocation.h"
#include "commission/masterdata/mastertables.h"
#include "commission/shell/shellvariables.h"
#include "framework/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/hugeheap.h"
#include "tests/support/commissiondata.h"
#include "tests/support/contractdata.h"

namespace {

// The steps after the build, in a process of its own started as the launcher starts the program.
int measure(const std::string& folder) {
    const std::string data = testdata::commissionDataFolder(folder);
    const std::string insurer = testdata::contractInsurers().front();
    prov::setProgramFolder(folder);
    ADDGLOBAL("USERNAME", rt::Value("BENCH"));
    dbf::DbServer vouchers;
    vouchers.open(data + "ProvGB.dbf", true);
    for (int i = 1; i <= 6; ++i) vouchers.setIndex(data + "ProvGB_" + std::to_string(i) + ".NTX");

    prov::ALLOCATION allocation(1, insurer, 0.0);
    allocation.VERMITTLERLADEN(data);
    dbf::DbServer lines;
    prov::openMasterTable(lines, data, "TabProZ.dbf");
    auto start = bench::Clock::now();
    allocation.VERTRAEGEAUFNEHMEN(folder, data, lines);
    bench::line("load_candidates", bench::since(start));

    start = bench::Clock::now();
    grid::ArrayServer& open = *allocation.OSRVOFFEN();
    while (open.goTop() && !open.eof()) {
        open.fieldPut("ZuOrdErl", rt::Value(true));
        if (allocation.takeOver(open, "ZuOrdErl", rt::Value(true)) != prov::EditOutcome::Moved)
            break;
    }
    bench::line("allocate_all", bench::since(start));

    start = bench::Clock::now();
    allocation.ZUORDNUNGSPEICHERN(folder, data, vouchers, lines, 0.0);
    bench::line("save_new", bench::since(start));

    start = bench::Clock::now();
    allocation.VERTRAEGEAUFNEHMEN(folder, data, lines);
    bench::line("load_allocated", bench::since(start));

    start = bench::Clock::now();
    allocation.ZUORDNUNGSPEICHERN(folder, data, vouchers, lines, 0.0);
    bench::line("save_again", bench::since(start));

    const std::int64_t allocated = allocation.allocatedTotals().count;
    grid::ArrayServer& taken = *allocation.OSRVERL();
    while (taken.goTop() && !taken.eof()) {
        taken.fieldPut("ZuOrdErl", rt::Value(false));
        if (allocation.takeOver(taken, "ZuOrdErl", rt::Value(false)) != prov::EditOutcome::Moved)
            break;
    }
    start = bench::Clock::now();
    allocation.ZUORDNUNGSPEICHERN(folder, data, vouchers, lines, 0.0);
    bench::line("save_taken_back", bench::since(start));

    std::fprintf(stderr, "%lld contracts allocated\n", static_cast<long long>(allocated));
    lines.close();
    vouchers.close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Started by the bench itself to measure (see below): the program's start.
    if (argc > 3 && std::string(argv[2]) == "--measure") {
        os::forgetHugeHeapRequest();
        QCoreApplication app(argc, argv);
        return measure(argv[3]);
    }
    QCoreApplication app(argc, argv);
    long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    if (n < 1) n = 100000;
    std::string folder =
        (std::filesystem::temp_directory_path() / "tarvik-alloc-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return 1;
    folder += "/";

    auto start = bench::Clock::now();
    bench::buildAllocationOffice(folder, {.contracts = int(n)});
    bench::line("build_tables", bench::since(start));

    // The allocation runs in a process of its own, started as the commission program's launcher
    // starts the program (with its heap in huge pages where the system offers them on request):
    // as a bookkeeper's window does, not in one whose heap still holds the debris of writing
    // 900,000 contracts.
    os::requestHugeHeapForNextProgram();
    const std::string count = std::to_string(n);
    std::fflush(stdout);
    const pid_t measurer = ::fork();
    if (measurer < 0) return 1;
    if (measurer == 0) {
        ::execl("/proc/self/exe", argv[0], count.c_str(), "--measure", folder.c_str(), nullptr);
        std::_Exit(127);
    }
    int status = 0;
    const bool measured = ::waitpid(measurer, &status, 0) == measurer && WIFEXITED(status) &&
                          WEXITSTATUS(status) == 0;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return measured ? 0 : 1;
}
