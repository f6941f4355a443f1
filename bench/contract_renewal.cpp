// contract_renewal N FOLDER: the daily contract renewal over N contracts (default 60000) built
// in FOLDER by the shared test data builder (20 contracts a customer), every contract renewing
// automatically with end dates spread over two years, so that about half of them are due.
// One line "step milliseconds" per step:
//   build      the data folder (not a figure of the renewal)
//   prepare    end dates and the renewal flag written, indexes rebuilt (not a figure either)
//   renewal    the once-a-day guard and the pass over every contract, all nine indexes open
//   same_day   the guard again on the same day, which finds the day done
//   next_day   the pass of the next day, which moves only the contracts due that day
// Target: renewal under 2000 ms for 60000 contracts.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/benchline.h"
#include "main/contracts/contractrenewal.h"
#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "tests/support/customerdata.h"

namespace {

using bench::Clock;
using bench::line;
using bench::since;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: contract_renewal N FOLDER\n");
        return 2;
    }
    const int n = std::max(20, std::atoi(argv[1]));
    std::string folder = argv[2];
    if (folder.back() != '/') folder += '/';
    const rt::Date today = rt::makeDate(2026, 3, 17);
    rt::FixedClock fixed(today, rt::TimeOfDay{7, 30, 0});
    rt::ScopedClock clock(fixed);

    auto start = Clock::now();
    // A fresh contract table: a full rebuild would keep the rows of an earlier run.
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Vertrag", 0) == 0 || name == "Tarvik.ini") std::filesystem::remove(entry);
    }
    testdata::buildCustomerData(folder, {.customers = n / 20, .contractsEach = 20});
    line("build", since(start));

    start = Clock::now();
    {
        const bool durable = dbf::dbSettings().durable;
        dbf::dbSettings().durable = false;
        dbf::DbServer t;
        if (!t.open(folder + "Vertrag.dbf", false)) return 1;
        int i = 0;
        for (t.goTop(); !t.eof(); t.skip(1), ++i) {
            t.fieldPut("ENDE", rt::Value(rt::addMonths(today, (i * 7) % 25 - 12)));
            t.fieldPut("VTGVERL", rt::Value(true));
        }
        t.commit();
        t.close();
        dbf::dbSettings().durable = durable;
        schema::BuildContext ctx;
        ctx.programFolder = folder;
        ctx.addressFolder = folder;
        schema::VERTRAGDBF(ctx, "Index");
    }
    line("prepare", since(start));

    contracts::RenewalReport report;
    start = Clock::now();
    contracts::runDailyRenewal(folder, today, report);
    line("renewal", since(start));
    std::fprintf(stderr, "visited %u renewed %u\n", report.visited, report.renewed);

    start = Clock::now();
    contracts::runDailyRenewal(folder, today, report);
    line("same_day", since(start));

    start = Clock::now();
    fixed.set(rt::makeDate(2026, 3, 18), rt::TimeOfDay{7, 30, 0});
    contracts::runDailyRenewal(folder, rt::makeDate(2026, 3, 18), report);
    line("next_day", since(start));
    return 0;
}
