// table_ops N FOLDER: the table server's hot paths on a table of N records in FOLDER, one line
// "step milliseconds" per step:
//   append          create bt.dbf and append N records (table opened exclusively, as a
//                   builder fills a new table)
//   index_name      index bt_name.ntx on Upper(NNAME)+Upper(VNAME)
//   index_2more     indexes bt_geb.ntx on DToS(GEBDAT) and bt_betrag.ntx on BETRAG
// then with the table reopened shared with all three indexes, order 1:
//   seek100k        100,000 seeks for a name of the table
//   skipall         go top and skip to the end
//   update20k_3idx  20,000 times: go to a record, lock it, change NNAME and BETRAG, unlock
// Records are written without a sync per record (dbSettings().durable off), as a bulk load does;
// the files are synced once before the shared steps. With TARVIK_BENCH_SYNC_APPEND set, the
// appended table is synced before the index builds too (not timed), which then no longer meet
// the kernel still writing the append back. Then, reopened with durable on:
//   update200_3idx_durable  200 such updates, each synced to disk before it counts as done

#include "bench/tablebench.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

using bench::digits;
using bench::fail;

const char* const kNames[10] = {"Mueller", "Schmidt", "Schneider", "Fischer", "Weber",
                                "Meyer",   "Wagner",  "Becker",    "Schulz",  "Hoffmann"};

std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return s;
}

class Stopwatch {
public:
    explicit Stopwatch(const char* step) : step_(step), start_(Clock::now()) {}
    ~Stopwatch() {
        auto ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
        std::printf("%s %.1f\n", step_, ms);
        std::fflush(stdout);
    }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

private:
    using Clock = std::chrono::steady_clock;
    const char* step_;
    Clock::time_point start_;
};

}  // namespace

int main(int argc, char** argv) {
    const bench::TableRun run = bench::startTableRun(argc, argv);
    const long n = run.n;
    const std::string& folder = run.folder;
    const std::string table = folder + "/bt.dbf";

    {
        Stopwatch watch("append");
        if (!dbf::DbServer::create(table, {{"ADRESSNR", 'C', 6, 0},
                                           {"NNAME", 'C', 30, 0},
                                           {"VNAME", 'C', 20, 0},
                                           {"PLZ", 'C', 5, 0},
                                           {"GEBDAT", 'D', 8, 0},
                                           {"BETRAG", 'N', 12, 2}})) {
            fail("cannot create " + table);
        }
        dbf::DbServer s;
        if (!s.open(table, false)) fail("cannot open " + table);
        const rt::Date base = rt::Date::fromYmd(1940, 1, 1);
        char vname[16];
        for (long i = 1; i <= n; ++i) {
            s.append();
            s.fieldPut(1, rt::Value(digits(i % 1000000, 6)));
            s.fieldPut(2, rt::Value(kNames[i % 10] + digits((i * 7919) % n, 7)));
            std::snprintf(vname, sizeof vname, "Vorname%3ld", i % 100);
            s.fieldPut(3, rt::Value(vname));
            s.fieldPut(4, rt::Value(digits((i * 31) % 99999, 5)));
            s.fieldPut(5, rt::Value(base + (i * 13) % 25000));
            s.fieldPut(6, rt::Value(static_cast<double>((i * 7727) % 200001 - 100000) / 100.0));
        }
        s.close();
    }

    if (std::getenv("TARVIK_BENCH_SYNC_APPEND") != nullptr) ::sync();
    dbf::DbServer s;
    if (!s.open(table, false)) fail("cannot open " + table);
    {
        Stopwatch watch("index_name");
        s.createIndex(folder + "/bt_name.ntx", "Upper(NNAME)+Upper(VNAME)");
    }
    {
        Stopwatch watch("index_2more");
        s.createIndex(folder + "/bt_geb.ntx", "DToS(GEBDAT)");
        s.createIndex(folder + "/bt_betrag.ntx", "BETRAG");
    }
    s.close();
    // The kernel writes the freshly built files back to disk in the background; a write into a
    // page under write-back waits for it. Let that finish before the timed shared steps.
    ::sync();

    // The table shared, with its three indexes, order 1.
    auto openShared = [&] {
        if (!s.open(table, true)) fail("cannot open " + table + " shared");
        for (const char* index : {"/bt_name.ntx", "/bt_geb.ntx", "/bt_betrag.ntx"}) {
            if (!s.setIndex(folder + index)) fail("cannot open index " + folder + index);
        }
        s.setOrder(1);
    };
    openShared();
    {
        Stopwatch watch("seek100k");
        long found = 0;
        for (long i = 1; i <= 100000; ++i) {
            found += s.seek(rt::Value(upper(kNames[i % 10]) + digits((i * 104729) % n, 7)));
        }
        if (found == 0) fail("no seek found its record");
    }
    {
        Stopwatch watch("skipall");
        long count = 0;
        for (s.goTop(); !s.eof(); s.skip(1)) ++count;
        if (count != n) fail("skipping met " + std::to_string(count) + " records");
    }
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
    {
        Stopwatch watch("update20k_3idx");
        updates(20000, 7, "Neu");
    }
    s.close();

    dbf::dbSettings().durable = true;
    openShared();
    {
        Stopwatch watch("update200_3idx_durable");
        updates(200, 11, "Dauer");
    }
    s.close();
    return 0;
}
