// The steps some builders add to the protocol: one record per contract number in the glass and
// motor tables, the purge of old calendar days, and the customer flags and claim states
// carried over from the contracts.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "buildtest_support.h"
#include "main/schema/builders.h"
#include "main/schema/migrations.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/runtime/clock.h"

namespace {

using buildtest::Row;
using Strings = std::vector<std::string>;

struct SpecialSteps : ::testing::Test {
    buildtest::EngineSettings settings;
    buildtest::Scratch scratch;
    buildtest::Handler handler;

    std::string file(const char* table) { return scratch.tableFile(schema::declaredTable(table)); }
    void write(const char* table, const std::vector<Row>& rows) {
        buildtest::writeTable(file(table), buildtest::specsOf(schema::declaredTable(table)), rows);
    }
};

// --- one record per contract number --------------------------------------------------------

TEST_F(SpecialSteps, GlassAndMotorKeepTheFirstRecordOfEachContract) {
    struct Case {
        const char* builder;
        const char* table;
        const char* marker;
        const char* formerScratchIndex;  // the temporary index a work copy was sorted by
    };
    for (const Case& c : {Case{"VGLASDBF", "VGlas.dbf", "Form", "VNrG.ntx"},
                          Case{"VKFZDBF", "VKFZ.dbf", "VersNr", "VNrKfz.ntx"}}) {
        SCOPED_TRACE(c.builder);
        // Stored in this order: three records of contract 7, one of 9, a deleted record of 5
        // before a live one, and two of contract 0.
        const std::vector<Row> rows = {
            {{{"V_Nr", "7"}, {c.marker, "A"}}},  {{{"V_Nr", "5"}, {c.marker, "D1"}}, true},
            {{{"V_Nr", "7"}, {c.marker, "B"}}},  {{{"V_Nr", "9"}, {c.marker, "N"}}},
            {{{"V_Nr", "5"}, {c.marker, "D2"}}}, {{{"V_Nr", "0"}, {c.marker, "Z1"}}},
            {{{"V_Nr", "7"}, {c.marker, "C"}}},  {{{"V_Nr", "0"}, {c.marker, "Z2"}}},
        };
        const std::string indexFile =
            scratch.context().pathIn(schema::Folder::Program, c.formerScratchIndex);

        write(c.table, rows);
        schema::runBuilder(scratch.context(), c.builder, "Index");
        EXPECT_EQ(buildtest::column(file(c.table), c.marker),
                  (Strings{"A", "B", "N", "D2", "Z1", "C", "Z2"}));

        schema::runBuilder(scratch.context(), c.builder, "Voll");
        EXPECT_EQ(buildtest::column(file(c.table), c.marker), (Strings{"A", "N", "D2", "Z1"}));
        EXPECT_EQ(buildtest::physicalCount(file(c.table)), 4u);
        // The records are chosen as they are taken over: no work copy, no temporary index.
        EXPECT_FALSE(buildtest::fileThere(indexFile));
        EXPECT_FALSE(buildtest::fileThere(scratch.fileBeside(
            schema::declaredTable(c.table), schema::declaredTable(c.table).backupName)));
    }
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

TEST_F(SpecialSteps, PositionsAndAccessoriesAreNeverDeduplicated) {
    write("VGlasP.dbf", {{{{"V_Nr", "7"}, {"GPosit", "1"}}}, {{{"V_Nr", "7"}, {"GPosit", "2"}}}});
    write("VKFZSZB.dbf",
          {{{{"V_Nr", "7"}, {"SZBArt", "Radio"}}}, {{{"V_Nr", "7"}, {"SZBArt", "Dach"}}}});
    schema::VGLASPDBF(scratch.context(), "Voll");
    schema::VKFZSZB(scratch.context(), "Voll");
    EXPECT_EQ(buildtest::physicalCount(file("VGlasP.dbf")), 2u);
    EXPECT_EQ(buildtest::column(file("VKFZSZB.dbf"), "SZBArt"), (Strings{"Radio", "Dach"}));
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

// --- the calendar purge ----------------------------------------------------------------------

TEST_F(SpecialSteps, DayRecordsOlderThanNinetyDaysAreMarked) {
    const rt::Date today = rt::Date::fromYmd(2024, 6, 15);
    rt::FixedClock clock(today, {});
    rt::ScopedClock useClock(clock);
    const std::vector<Row> rows = {
        {{{"Tag", rt::dtos(today - 91)}}}, {{{"Tag", rt::dtos(today - 90)}}},
        {{{"Tag", rt::dtos(today)}}},      {{{"Tag", ""}}},
        {{{"Tag", rt::dtos(today + 10)}}},
    };
    const Strings kept = {rt::dtos(today - 90), rt::dtos(today), rt::dtos(today + 10)};
    for (const char* mode : {"Voll", "Index"}) {
        SCOPED_TRACE(mode);
        write("Datermin.dbf", rows);
        schema::runBuilder(scratch.context(), "DATERMINDBF", mode);
        EXPECT_EQ(buildtest::column(file("Datermin.dbf"), "Tag"), kept);
        // Only marked: the file keeps all five records until a full run leaves the marked
        // ones behind.
        EXPECT_EQ(buildtest::physicalCount(file("Datermin.dbf")), 5u);
    }
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

// Regression: the purge deleted open to-dos and resubmissions too, so overdue open items
// vanished; only done ones older than 90 days go.
TEST_F(SpecialSteps, OnlyDoneToDosAndResubmissionsOlderThanNinetyDaysAreMarked) {
    const rt::Date today = rt::Date::fromYmd(2024, 6, 15);
    rt::FixedClock clock(today, {});
    rt::ScopedClock useClock(clock);
    const std::string old = rt::dtos(today - 91);
    const std::vector<Row> rows = {
        {{{"Tag", old}, {"erledigt", "X"}}},
        {{{"Tag", old}, {"erledigt", ""}}},
        {{{"Tag", rt::dtos(today - 90)}, {"erledigt", "X"}}},
        {{{"Tag", ""}, {"erledigt", "X"}}},
        {{{"Tag", ""}, {"erledigt", ""}}},
        {{{"Tag", rt::dtos(today + 10)}, {"erledigt", "X"}}},
    };
    const Strings kept = {old, rt::dtos(today - 90), "        ", rt::dtos(today + 10)};
    const std::pair<const char*, const char*> calendars[] = {{"DATODODBF", "Datodo.dbf"},
                                                             {"DATWVDBF", "Datwv.dbf"}};
    for (const auto& [builder, table] : calendars) {
        for (const char* mode : {"Voll", "Index"}) {
            SCOPED_TRACE(std::string(builder) + " " + mode);
            write(table, rows);
            schema::runBuilder(scratch.context(), builder, mode);
            EXPECT_EQ(buildtest::column(file(table), "Tag"), kept);
            EXPECT_EQ(buildtest::physicalCount(file(table)), 6u);
        }
    }
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

// --- customer flags from the contracts ---------------------------------------------------------

struct Migrations : SpecialSteps {
    void SetUp() override {
        write("Adressen.dbf", {
                                  {{{"Adressnr", "200001"}, {"Kennz", "K"}}},
                                  {{{"Adressnr", "200002"}}},
                                  {{{"Adressnr", "200003"}}},
                                  {{{"Adressnr", "200004"}, {"Eigen", "T"}, {"Kennz", "K"}}},
                                  {{{"Adressnr", "200005"}, {"Fremd", "T"}}},
                                  {{{"Adressnr", "200006"}}},
                                  // One number twice: the contracts reach the first key of
                                  // Adressnr.ntx ("Adressnr+Nname"), Adler, not Zander.
                                  {{{"Adressnr", "200007"}, {"Nname", "Zander"}, {"Eigen", "T"}}},
                                  {{{"Adressnr", "200007"}, {"Nname", "Adler"}}},
                              });
        write("Vertrag.dbf", {
                                 {{{"Adressnr", "200001"}, {"Vertrag", "Fremd"}}},
                                 {{{"Adressnr", "200002"}, {"Vertrag", "Eigen"}}},
                                 {{{"Adressnr", "200002"}, {"Vertrag", "Fremd"}}},
                                 {{{"Adressnr", "200003"}, {"Vertrag", "Stornogefahr"}}},
                                 {{{"Adressnr", "200005"}, {"Vertrag", "Eigen"}}, true},
                                 {{{"Adressnr", "200006"}, {"Vertrag", "nicht versichert"}}},
                                 {{{"Adressnr", "299999"}, {"Vertrag", "Eigen"}}},
                                 {{{"Adressnr", "200007"}, {"Vertrag", "Eigen"}}},
                             });
        schema::ADRESSENDBF(scratch.context(), "Voll");
        schema::VERTRAGDBF(scratch.context(), "Voll");
    }
    Strings flags() {
        Strings out;
        const Strings eigen = buildtest::column(file("Adressen.dbf"), "Eigen");
        const Strings fremd = buildtest::column(file("Adressen.dbf"), "Fremd");
        const Strings kennz = buildtest::column(file("Adressen.dbf"), "Kennz");
        for (std::size_t i = 0; i < eigen.size(); ++i)
            out.push_back(eigen[i] + fremd[i] + kennz[i]);
        return out;
    }
};

TEST_F(Migrations, FullModeRecomputesTheFlagsFromTheContracts) {
    schema::ADRESSENREPLACE(scratch.context(), "Voll");
    schema::ADRESSENREPLACE2(scratch.context(), "Voll  ");
    // Eigen, Fremd and Kennz per address 200001 to 200006, then Zander and Adler (200007).
    EXPECT_EQ(flags(), (Strings{"FTI", "TTK", "FFK", "FFI", "FFI", "FFI", "FFI", "TFK"}));
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

// The run holds the address table: a full transfer syncs once at its end, not per record, and
// an address whose values stay is not written at all.
TEST_F(Migrations, TransfersWriteOnlyChangedAddressesAndSyncOnce) {
    dbf::dbSettings().durable = true;
    dbf::FaultyFileSystem counting;
    counting.setRealSyncs(false);
    schema::BuildContext ctx = scratch.context();
    ctx.fileSystem = &counting;
    schema::ADRESSENREPLACE(ctx, "Voll");
    schema::ADRESSENREPLACE2(ctx, "Voll");
    EXPECT_EQ(flags(), (Strings{"FTI", "TTK", "FFK", "FFI", "FFI", "FFI", "FFI", "TFK"}));
    // Seven of the eight addresses change, and a durable write of each would sync its files
    // every time; each transfer syncs its files (table, memo, index, change marker) once.
    EXPECT_GT(counting.counters().writes, 0u);
    EXPECT_LE(counting.counters().syncs, 8u);

    const std::string before = buildtest::bytesOf(file("Adressen.dbf"));
    counting.resetCounters();
    schema::ADRESSENREPLACE(ctx, "Voll");
    schema::ADRESSENREPLACE2(ctx, "Voll");
    EXPECT_EQ(counting.counters().writes, 0u);
    EXPECT_EQ(counting.counters().syncs, 0u);
    EXPECT_EQ(buildtest::bytesOf(file("Adressen.dbf")), before);
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

// The run's progress dialog gets a turn while a builder copies and indexes a large table and
// while the transfers work through it, not only between two rows of the run.
TEST_F(SpecialSteps, LongBuildsAndTransfersLetTheCallerKeepItsWindowsAlive) {
    constexpr int kAddresses = 3000;
    std::vector<Row> addresses, contracts;
    for (int i = 0; i < kAddresses; ++i) {
        const std::string number = std::to_string(200001 + i);
        addresses.push_back({{{"Adressnr", number}, {"Nname", "Kunde " + number}}});
        contracts.push_back({{{"Adressnr", number}, {"Vertrag", i % 2 ? "Eigen" : "Fremd"}}});
    }
    write("Adressen.dbf", addresses);
    write("Vertrag.dbf", contracts);
    schema::VERTRAGDBF(scratch.context(), "Voll");
    struct Case {
        const char* step;
        void (*run)(const schema::BuildContext&, std::string_view);
    };
    for (const Case& c : {Case{"ADRESSENDBF", schema::ADRESSENDBF},
                          Case{"ADRESSENREPLACE", schema::ADRESSENREPLACE},
                          Case{"ADRESSENREPLACE2", schema::ADRESSENREPLACE2}}) {
        SCOPED_TRACE(c.step);
        int calls = 0;
        schema::BuildContext ctx = scratch.context();
        ctx.stillWorking = [&calls] { ++calls; };
        c.run(ctx, "Voll");
        EXPECT_GE(calls, kAddresses / 256);
    }
    EXPECT_EQ(buildtest::column(file("Adressen.dbf"), "Kennz").size(), std::size_t{kAddresses});
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

TEST_F(Migrations, IndexModeChangesNothing) {
    const std::string before = buildtest::bytesOf(file("Adressen.dbf"));
    schema::ADRESSENREPLACE(scratch.context(), "Index");
    schema::ADRESSENREPLACE2(scratch.context(), "");
    EXPECT_EQ(buildtest::bytesOf(file("Adressen.dbf")), before);
}

TEST_F(Migrations, MissingContractTableIsReportedAndChangesNothing) {
    std::remove(file("Vertrag.dbf").c_str());
    const std::string before = buildtest::bytesOf(file("Adressen.dbf"));
    schema::ADRESSENREPLACE(scratch.context(), "Voll");
    EXPECT_FALSE(handler.seen.empty());
    EXPECT_EQ(buildtest::bytesOf(file("Adressen.dbf")), before);
}

// --- claim states from the contracts -----------------------------------------------------------

TEST_F(SpecialSteps, ClaimsTakeTheStateOfTheirContractWithOpenClaims) {
    auto contract = [](const char* nr, const char* policy, const char* state, const char* open) {
        return Row{{{"Adressnr", nr},
                    {"Verssparte", "Hausrat"},
                    {"Gesell", "Alpha Vers"},
                    {"VersNr", policy},
                    {"Vertrag", state},
                    {"Schaden", open}}};
    };
    auto claim = [](const char* nr, const char* policy) {
        return Row{{{"Adressnr", nr},
                    {"Verssparte", "Hausrat"},
                    {"Gesell", "Alpha Vers"},
                    {"VersNr", policy},
                    {"Vertrag", "alt"}}};
    };
    // Two contracts of 200001 with the same policy: the later one in index order wins.
    write("Vertrag.dbf",
          {contract("200001", "H-1", "Eigen", "1"), contract("200001", "H-1", "Storno", "2"),
           contract("200002", "H-3", "Eigen", "0")});
    write("Schaden.dbf", {claim("200001", "H-1"), claim("200001", "H-2"), claim("200002", "H-3")});
    schema::VERTRAGDBF(scratch.context(), "Voll");
    schema::SCHADENDBF(scratch.context(), "Voll");
    schema::SCHADENREPLACE(scratch.context());
    EXPECT_EQ(buildtest::column(file("Schaden.dbf"), "Vertrag"), (Strings{"Storno", "alt", "alt"}));
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

}  // namespace
