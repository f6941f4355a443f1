// long_records N FOLDER: locked updates of records as long as the customer table's (3,811 bytes,
// nearly all of them across a page boundary of the file), on a table of N records in FOLDER, one
// line "step milliseconds" per step:
//   fill                   create lr.dbf with N records and its three indexes (exclusive)
// then with the table opened shared with the three indexes, order 1:
//   update5k_3811          5,000 times: go to a record, lock it, change NNAME and BETRAG, unlock
// and reopened with durable on:
//   update200_3811_durable 200 such updates, each synced to disk before it counts as done

#include "bench/benchline.h"

#include "bench/tablebench.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/error.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

using bench::digits;
using bench::fail;

// The fields of the customer table that matter here, the rest of its 3,811 bytes as one.
constexpr int kRecordLength = 3811;
constexpr int kRestLength = kRecordLength - 1 - 6 - 30 - 20 - 5 - 12;

}  // namespace

int main(int argc, char** argv) {
    const bench::TableRun run = bench::startTableRun(argc, argv);
    const long n = run.n;
    const std::string& folder = run.folder;
    const std::string table = folder + "/lr.dbf";
    const char* const indexes[] = {"/lr_name.ntx", "/lr_nr.ntx", "/lr_betrag.ntx"};

    {
        const auto start = bench::Clock::now();
        if (!dbf::DbServer::create(table, {{"ADRESSNR", 'C', 6, 0},
                                           {"NNAME", 'C', 30, 0},
                                           {"VNAME", 'C', 20, 0},
                                           {"PLZ", 'C', 5, 0},
                                           {"REST", 'C', kRestLength, 0},
                                           {"BETRAG", 'N', 12, 2}})) {
            fail("cannot create " + table);
        }
        dbf::DbServer s;
        if (!s.open(table, false)) fail("cannot open " + table);
        const std::string rest(kRestLength, 'x');
        for (long i = 1; i <= n; ++i) {
            s.append();
            s.fieldPut(1, rt::Value(digits(i, 6)));
            s.fieldPut(2, rt::Value("Name" + digits((i * 7919) % n, 7)));
            s.fieldPut(3, rt::Value("Vorname" + digits(i % 100, 3)));
            s.fieldPut(4, rt::Value(digits((i * 31) % 99999, 5)));
            s.fieldPut(5, rt::Value(rest));
            s.fieldPut(6, rt::Value(static_cast<double>(i % 1000)));
        }
        if (!s.createIndex(folder + indexes[0], "Upper(NNAME)+Upper(VNAME)") ||
            !s.createIndex(folder + indexes[1], "ADRESSNR") ||
            !s.createIndex(folder + indexes[2], "BETRAG")) {
            fail("cannot build the indexes");
        }
        s.close();
        bench::line("fill", bench::since(start));
    }
    ::sync();

    dbf::DbServer s;
    auto openShared = [&] {
        if (!s.open(table, true)) fail("cannot open " + table + " shared");
        for (const char* index : indexes) {
            if (!s.setIndex(folder + index)) fail("cannot open index " + folder + index);
        }
        s.setOrder(1);
    };
    // Locked updates of two of the three keys.
    auto updates = [&](long count, long step, const char* prefix) {
        for (long i = 1; i <= count; ++i) {
            s.goTo(static_cast<std::uint32_t>((i * step) % n + 1));
            if (!s.rlock()) fail("cannot lock record " + std::to_string(s.recNo()));
            s.fieldPut(2, rt::Value(prefix + digits(i, 7)));
            s.fieldPut(6, rt::Value(static_cast<double>(i)));
            s.unlock();
        }
    };
    openShared();
    {
        const auto start = bench::Clock::now();
        updates(5000, 7, "Neu");
        bench::line("update5k_3811", bench::since(start));
    }
    s.close();

    dbf::dbSettings().durable = true;
    openShared();
    {
        const auto start = bench::Clock::now();
        updates(200, 11, "Dauer");
        bench::line("update200_3811_durable", bench::since(start));
    }
    s.close();
    return 0;
}
