// memo_generation N FOLDER: the reminder rebuild over N customers (default 20000) built in
// FOLDER by the shared test data builders, with spouses and children, 3 contracts a customer,
// 5,000 claims, a calendar of 2,000 entries and 3,000 archived protocols; every kind switched
// on, horizon the end of the month. One line "step milliseconds" per step:
//   build      the data folder (not a figure of the engine)
//   prepare    birth dates, cover notes, cancellations, arrears, mandates, claims, calendar and
//              archive written and indexed (not a figure either)
//   stepNN     each progress step from 2 on (step 08 covers kinds 7 to 9; step 13 includes the
//              replacement of Memo.dbf and the INI keys)
//   generate   the whole run: settings, every collector, the replacement of Memo.dbf, Memo.ini
// Target: generate under 2000 ms for 20000 customers.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/benchline.h"
#include "framework/inifile.h"
#include "main/memo/memodatenerzeugen.h"
#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace {

bool put(dbf::DbServer& t, const char* field, const rt::Value& value) {
    return t.fieldPut(field, value);
}

// Writes straight into the tables the builders left, opened exclusively and without an index, so
// skip follows the file order and no key is kept up row by row. Remainders of a counter choose the
// rows, so the same N gives the same data. A table that does not open ends the process with code
// 1.
void prepare(const std::string& folder, int customers, rt::Date today) {
    // Kept so that the last statement can put it back: these bulk writes go unsynced, while the
    // measured run has the setting the process started with.
    const bool durable = dbf::dbSettings().durable;
    dbf::dbSettings().durable = false;
    schema::BuildContext ctx;
    ctx.programFolder = folder;
    ctx.addressFolder = folder;
    {
        dbf::DbServer t;
        if (!t.open(folder + "Adressen.dbf", false)) std::exit(1);
        int i = 0;
        for (t.goTop(); !t.eof(); t.skip(1), ++i) {
            // Every third customer gets family dates. The remainders keep the day at 28 or less,
            // so the date exists in February too; row 33 gets 6 October 1983 as EheGebDat and 7
            // January 1983 as Kind1Geb.
            if (i % 3 == 0) {
                put(t, "EheGebDat", rt::makeDate(1950 + i % 40, 1 + i % 12, 1 + i % 28));
                put(t, "Kind1Geb", rt::makeDate(1980 + i % 30, 1 + (i + 3) % 12, 1 + i % 27));
                put(t, "Kind2Geb", rt::makeDate(1985 + i % 30, 1 + (i + 7) % 12, 1 + i % 26));
            }
            if (i % 10 == 1) put(t, "Maklerauf", "fehlt");
        }
        t.commit();
    }
    {
        dbf::DbServer t;
        if (!t.open(folder + "Vertrag.dbf", false)) std::exit(1);
        int i = 0;
        for (t.goTop(); !t.eof(); t.skip(1), ++i) {
            // Dividing by 20 first counts the chosen rows, so the date moves on one day per chosen
            // row, from today - 10 to today + 49; a plain i % 60 would give only 0, 20 and 40. Row
            // 400 gives 20 - 10, ten days ahead.
            if (i % 20 == 0) put(t, "VorlDeckB", today + (i / 20) % 60 - 10);
            if (i % 15 == 0) put(t, "Gekuendigt", true);
            if (i % 15 == 0) put(t, "KueFrist", 3);
            // Only multiples of 25 get here, so the amount is 12.5, 37.5, 62.5 or 87.5, and
            // RueckDat lies 0 to 85 days back.
            if (i % 25 == 0) put(t, "Rueckstand", 12.5 + i % 100);
            if (i % 25 == 0) put(t, "RueckDat", today - i % 90);
        }
        t.commit();
    }
    {
        dbf::DbServer t;
        if (!t.open(folder + "Schaden.dbf", false)) std::exit(1);
        for (int i = 0; i < 5000; ++i) {
            t.append();
            // With 20000 customers the 5,000 claims fall on 5,000 different positions, every
            // fourth one; with far fewer the remainder wraps round and a customer gets several.
            const testdata::Customer c = testdata::customerAt(i * 4 % customers, customers);
            put(t, "Adressnr", c.number);
            put(t, "Nname", c.nname);
            put(t, "Verssparte", "Hausrat");
            put(t, "Schadenart", "Leitungswasser");
            put(t, "erledigt", i % 3 == 0 ? "erledigt" : "unerledigt");
        }
        t.commit();
    }
    {
        dbf::DbServer days, resub, todo, archive;
        if (!days.open(folder + "Datermin.dbf", false) ||
            !resub.open(folder + "Datwv.dbf", false) || !todo.open(folder + "Datodo.dbf", false) ||
            !archive.open(folder + "ProtoA.dbf", false))
            std::exit(1);
        // Datermin gets one row a day, today - 300 to today + 399. Datwv starts over after 400
        // days, so its first 300 days occur twice; as 400 is a multiple of four, both rows of such
        // a day carry the same mark.
        for (int i = 0; i < 700; ++i) {
            days.append();
            put(days, "Tag", today + i - 300);
            put(days, "Termin10", "K 200001 Beratung");
            put(days, "Termin15", "Telefonat");
            resub.append();
            put(resub, "Tag", today + i % 400 - 200);
            put(resub, "erledigt", i % 4 == 0 ? "X" : " ");
            put(resub, "WV", "V V100 Rückruf");
        }
        for (int i = 0; i < 600; ++i) {
            todo.append();
            put(todo, "Tag", today + i % 300 - 150);
            put(todo, "Todo", "Akte prüfen");
        }
        for (int i = 0; i < 3000; ++i) {
            archive.append();
            const testdata::Customer c = testdata::customerAt(i * 7 % customers, customers);
            put(archive, "Adressnr", c.number);
            put(archive, "Nname", c.nname);
            put(archive, "Datum", today - i % 365);
            if (i % 3 == 0) put(archive, "DatumZ", today);
        }
        for (dbf::DbServer* t : {&days, &resub, &todo, &archive}) t->commit();
    }
    // The same seven tables as above. Their rows were written with no index open, so the index
    // files have to be brought up to them here, once the servers of the blocks are gone.
    for (auto builder :
         {schema::ADRESSENDBF, schema::VERTRAGDBF, schema::SCHADENDBF, schema::DATERMINDBF,
          schema::DATWVDBF, schema::DATODODBF, schema::PROTOADBF})
        builder(ctx, "Index");
    dbf::dbSettings().durable = durable;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: memo_generation N FOLDER\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number, which becomes 20 here.
    const int n = std::max(20, std::atoi(argv[1]));
    std::string folder = argv[2];
    if (folder.back() != '/') folder += '/';
    const rt::Date today = rt::makeDate(2026, 3, 17);
    // Declared before the guard that uses it, so it outlives that guard. With the day held at 17
    // March the end of the month is 14 days off whenever the bench is run.
    rt::FixedClock fixed(today, rt::TimeOfDay{7, 30, 0});
    rt::ScopedClock clock(fixed);

    auto start = bench::Clock::now();
    // Whatever FOLDER held before is deleted, subfolders included.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    testdata::buildCustomerData(folder, {.customers = n});
    testdata::buildContractData(folder, {.contracts = n * 3, .customers = n, .dependents = false});
    {
        schema::BuildContext ctx;
        ctx.programFolder = folder;
        ctx.addressFolder = folder;
        schema::DATERMINDBF(ctx, "Voll");
        schema::DATWVDBF(ctx, "Voll");
        schema::DATODODBF(ctx, "Voll");
    }
    bench::line("build", bench::since(start));

    start = bench::Clock::now();
    prepare(folder, n, today);
    fw::INIFILE switches(folder + "MemoAus.ini");
    // The keys have two digits: Top09 for kind 9, Top10 for kind 10.
    for (int kind = 1; kind <= 14; ++kind)
        switches.WRITESTRING("Katalog", (kind < 10 ? "Top0" : "Top") + std::to_string(kind), "JA");
    fw::INIFILE(folder + "Memo.ini").WRITESTRING("Kalender", "Standard", "Ja");
    fw::INIFILE(folder + "Memo.ini").WRITESTRING("Vertrag", "Kuendigung", "4 Wochen");
    bench::line("prepare", bench::since(start));

    memo::GenerationOptions options;
    options.programFolder = folder;
    options.addressFolder = folder;
    options.currency.code = "DM";
    int lastStep = 0;
    auto stepStart = bench::Clock::now();
    // Takes each call as the beginning of a step and prints the time of the one before: the call
    // for step 3 prints step02. The test on lastStep leaves out step 1. No call follows the last
    // step, so its line is printed after the run.
    options.progress = [&](int step, std::string_view) {
        if (lastStep > 1) {
            char name[16];
            std::snprintf(name, sizeof name, "step%02d", lastStep);
            bench::line(name, bench::since(stepStart));
        }
        lastStep = step;
        stepStart = bench::Clock::now();
    };
    start = bench::Clock::now();
    const memo::ReplaceResult result = memo::generateReminders(options);
    // Read before step13 is printed; the lines the callback prints during the run do count in it.
    const double total = bench::since(start);
    // The last collector, with the replacement of the table and the INI keys.
    bench::line("step13", bench::since(stepStart));
    bench::line("generate", total);
    if (result.outcome != memo::Replacement::Replaced) return 1;
    dbf::DbServer rows;
    if (rows.open(folder + "Memo.dbf")) std::fprintf(stderr, "rows %u\n", rows.lastRec());
    return 0;
}
