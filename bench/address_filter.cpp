// address_filter N FOLDER: the address filter rules on N customers built in FOLDER by the shared
// test data builder, one line "step milliseconds" per step:
//   build          the data folder (not a figure of the filters)
//   live_count     the live records of the table beside an open, filtered server, average of 20
//   try_narrow     an own filter tried (compiled, counted without and with it), average of 20
//   birthday_span  the birthday filter across the year end set and counted, average of 20
// Targets on 50,000 customers: live_count and birthday_span under 300 ms, try_narrow (two
// counts) under 600 ms; the dialogs count while the user waits.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/benchline.h"
#include "main/search/addressfilter.h"
#include "platform/dbf/dbserver.h"
#include "tests/support/customerdata.h"

int main(int argc, char** argv) {
    using bench::Clock;
    if (argc < 3) {
        std::fprintf(stderr, "usage: address_filter N FOLDER\n");
        return 2;
    }
    const int n = std::atoi(argv[1]);
    std::string folder = argv[2];
    if (folder.back() != '/') folder += '/';

    auto start = Clock::now();
    const auto customers = testdata::buildCustomerData(folder, {n, false, 0});
    bench::line("build", bench::since(start));

    dbf::DbServer addresses;
    if (!addresses.open(folder + "Adressen.dbf")) return 1;
    constexpr int kRounds = 20;
    const std::string town = customers.at(0).ort;

    addresses.setFilter("Kennz = \"K\"", dbf::ExprScope::Stored);
    start = Clock::now();
    for (int i = 0; i < kRounds; ++i) search::liveRecordCount(addresses);
    bench::line("live_count", bench::since(start) / kRounds);

    start = Clock::now();
    for (int i = 0; i < kRounds; ++i) search::tryOwnFilter(addresses, "Ort = \"" + town + "\"");
    bench::line("try_narrow", bench::since(start) / kRounds);

    const search::BirthdayFilter span = search::birthdayFilter("20", "10", "12");
    start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        addresses.setFilter(span.expression, dbf::ExprScope::Stored);
        addresses.goTop();
        addresses.countVisible();
    }
    bench::line("birthday_span", bench::since(start) / kRounds);
    addresses.close();
    return 0;
}
