// Faults during a full rebuild: a backup copy that cannot be made, a write that fails anywhere
// in the rebuild, a table that another window holds open. Whatever fails, the records of the
// old table are never lost: either the rebuilt table holds them all, or the old table is as it
// was, and no work file is left beside it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "buildtest_support.h"
#include "main/schema/builders.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/runtime/error.h"

namespace {

using buildtest::Row;
using schema::TableDecl;

const std::vector<std::string> kBuilderFaultsLive = {"R1", "R3", "R5"};

// An old table of R1 to R5 (R2 and R4 marked as deleted), with memo texts where the table has
// a memo field and contract numbers 1 to 5 where it has V_Nr.
void writeOldTable(const buildtest::Scratch& scratch, const TableDecl& t, const char* marker) {
    std::string memo;
    for (const auto& f : t.fields) {
        if (f.type == 'M' && memo.empty()) memo = std::string(f.name);
    }
    std::vector<Row> rows;
    int number = 0;
    for (const char* m : {"R1", "R2", "R3", "R4", "R5"}) {
        Row r;
        r.values[marker] = m;
        if (t.findField("V_Nr") != nullptr) r.values["V_Nr"] = std::to_string(++number);
        if (!memo.empty()) r.values[memo] = std::string("Notiz ") + m;
        r.deleted = m == std::string("R2") || m == std::string("R4");
        rows.push_back(r);
    }
    buildtest::writeTable(scratch.tableFile(t), buildtest::specsOf(t), rows);
}

struct FaultFixture : ::testing::Test {
    buildtest::EngineSettings settings;
    buildtest::Scratch scratch;
    dbf::FaultyFileSystem faulty;

    schema::BuildContext faultyContext() {
        schema::BuildContext ctx = scratch.context();
        ctx.fileSystem = &faulty;
        return ctx;
    }
};

// The copy that stays fails: the builder stops before the table is written anew and says which
// file.
TEST_F(FaultFixture, FailedBackupCopyStopsTheBuilderAndLeavesTheTable) {
    struct Case {
        const char* builder;
        const char* table;
        const char* marker;
        int failingWrite;  // 1: the table file's copy; 2: the memo file's copy
    };
    for (const Case& c : {Case{"ADRESSENDBF", "Adressen.dbf", "Nname", 1},
                          Case{"ADRESSENDBF", "Adressen.dbf", "Nname", 2}}) {
        SCOPED_TRACE(std::string(c.builder) + " write " + std::to_string(c.failingWrite));
        buildtest::Scratch folder;
        const TableDecl& t = schema::declaredTable(c.table);
        writeOldTable(folder, t, c.marker);
        const std::string table = folder.tableFile(t);
        const std::string memo = buildtest::memoOf(table);
        const std::string before = buildtest::bytesOf(table);
        const std::string memoBefore = buildtest::bytesOf(memo);

        buildtest::Handler handler;
        schema::BuildContext ctx = folder.context();
        ctx.fileSystem = &faulty;
        faulty.failWriteNumber(c.failingWrite);
        schema::runBuilder(ctx, c.builder, "Voll");
        faulty.clearFaults();

        ASSERT_EQ(handler.seen.size(), 1u) << handler.descriptions();
        EXPECT_EQ(handler.seen[0].operation, "copy");
        EXPECT_TRUE(handler.seen[0].canRetry);
        EXPECT_NE(handler.seen[0].description.find(t.fileName.substr(0, 6)), std::string::npos)
            << handler.seen[0].description;
        EXPECT_EQ(buildtest::bytesOf(table), before);
        EXPECT_EQ(buildtest::bytesOf(memo), memoBefore);
        // Nothing half-written is left under the copy's name (the table's copy does not stay
        // without its memo file), and no index was built.
        EXPECT_FALSE(buildtest::fileThere(folder.fileBeside(t, t.backupName)));
        EXPECT_FALSE(buildtest::fileThere(folder.fileBeside(t, t.indexes[0].fileName)));
    }
}

// An error during a builder reaches the handler while the activation stack names the builder,
// so that the error log tells which table the reorganisation was at.
TEST_F(FaultFixture, AnErrorInABuilderNamesTheBuilderInTheActivationStack) {
    const TableDecl& t = schema::declaredTable("Vertrag.dbf");
    writeOldTable(scratch, t, "VersNr");
    buildtest::Handler handler;
    std::vector<std::string> names;
    handler.onError = [&names](rt::ErrorObject&) {
        if (!names.empty()) return;
        for (const rt::ActivationInfo& a : rt::activationStack()) names.push_back(a.procName);
    };
    faulty.failWriteNumber(1);
    EXPECT_TRUE(schema::runBuilder(faultyContext(), "VERTRAGDBF", "Voll"));
    faulty.clearFaults();
    ASSERT_FALSE(handler.seen.empty());
    EXPECT_EQ(names, std::vector<std::string>{"VERTRAGDBF"});
    EXPECT_TRUE(rt::activationStack().empty());
}

// The disk runs full while the new table is written (for the customer table: while its copy is
// made): the table stays as it was, and nothing half-written stays beside it.
TEST_F(FaultFixture, FullDiskDuringTheRebuildLeavesTheTable) {
    for (const auto& [name, marker] :
         {std::pair{"Vertrag.dbf", "VersNr"}, std::pair{"Adressen.dbf", "Nname"}}) {
        SCOPED_TRACE(name);
        buildtest::Scratch folder;
        const TableDecl& t = schema::declaredTable(name);
        writeOldTable(folder, t, marker);
        const std::string table = folder.tableFile(t);
        const std::string before = buildtest::bytesOf(table);
        const std::string files = buildtest::listing(folder.path());
        buildtest::Handler handler;
        schema::BuildContext ctx = folder.context();
        ctx.fileSystem = &faulty;
        faulty.limitGrowth(100);
        schema::runBuilder(ctx, t.builder, "Voll");
        faulty.clearFaults();
        ASSERT_FALSE(handler.seen.empty());
        EXPECT_EQ(handler.seen[0].osCode, 112) << handler.descriptions();
        EXPECT_EQ(buildtest::bytesOf(table), before);
        EXPECT_EQ(buildtest::physicalCount(table), 5u);
        EXPECT_EQ(buildtest::listing(folder.path()), files);
    }
}

TEST_F(FaultFixture, RetriedCopyCompletesTheRebuild) {
    const TableDecl& t = schema::declaredTable("VHausr.dbf");
    writeOldTable(scratch, t, "VersNr");
    buildtest::Handler handler;
    handler.script({rt::ErrorAnswer::Retry});
    faulty.failWriteNumber(1);
    schema::VHAUSRDBF(faultyContext(), "Voll");
    ASSERT_EQ(handler.seen.size(), 1u) << handler.descriptions();
    EXPECT_EQ(buildtest::column(scratch.tableFile(t), "VersNr"), kBuilderFaultsLive);
    EXPECT_EQ(buildtest::physicalCount(scratch.tableFile(t)), 3u);
    EXPECT_FALSE(buildtest::fileThere(scratch.fileBeside(t, t.backupName)));
}

// Every write of the rebuild fails once in turn. Afterwards the live records are either all in
// the rebuilt table or the old table is back byte for byte with its copy beside it.
TEST_F(FaultFixture, NoFailingWriteLosesARecord) {
    struct Case {
        const char* builder;
        const char* table;
        const char* marker;
    };
    for (const Case& c :
         {Case{"VERTRAGDBF", "Vertrag.dbf", "VersNr"},
          Case{"RISIKO2DBF", "Risiko2.dbf", "Risikobez"}, Case{"VGLASDBF", "VGlas.dbf", "Form"}}) {
        const TableDecl& t = schema::declaredTable(c.table);
        // None of them keeps a copy: the de-duplicated table chooses its records as it takes
        // them over.
        bool sawCopyFailure = false, failedBefore = false, completed = false;
        for (int n = 1; n < 400 && !completed; ++n) {
            SCOPED_TRACE(std::string(c.builder) + " failing write " + std::to_string(n));
            buildtest::Scratch folder;
            writeOldTable(folder, t, c.marker);
            const std::string table = folder.tableFile(t);
            const std::string memo = buildtest::memoOf(table);
            const std::string before = buildtest::bytesOf(table);
            const std::string memoBefore = buildtest::bytesOf(memo);

            buildtest::Handler handler;
            dbf::FaultyFileSystem fs;
            schema::BuildContext ctx = folder.context();
            ctx.fileSystem = &fs;
            fs.failWriteNumber(n);
            schema::runBuilder(ctx, c.builder, "Voll");
            fs.clearFaults();

            // Done once a run meets no fault (a lost clean mark of the change marker is
            // silent: it only costs a repair at the next open).
            completed = handler.seen.empty() && fs.counters().writes < static_cast<unsigned>(n);
            for (const rt::ErrorObject& e : handler.seen)
                sawCopyFailure = sawCopyFailure || e.operation == "copy";
            // No work file of the rebuild stays, whatever failed.
            EXPECT_EQ(buildtest::listing(folder.path()).find(".tmp"), std::string::npos)
                << buildtest::listing(folder.path());
            const bool untouched =
                buildtest::bytesOf(table) == before && buildtest::bytesOf(memo) == memoBefore;
            failedBefore = failedBefore || (untouched && !handler.seen.empty());
            if (untouched) continue;
            ASSERT_EQ(buildtest::column(table, c.marker), kBuilderFaultsLive)
                << handler.descriptions();
            if (t.hasMemoFields()) {
                EXPECT_EQ(buildtest::column(table, "Notizen"),
                          (std::vector<std::string>{"Notiz R1", "Notiz R3", "Notiz R5"}));
            }
        }
        EXPECT_TRUE(completed) << c.builder;
        EXPECT_FALSE(sawCopyFailure) << c.builder;
        EXPECT_TRUE(failedBefore) << c.builder;
    }
}

// Another window has the table open: the table cannot be replaced, the builder reports it once
// as a table that needs to be had alone, held elsewhere, naming it, and the table keeps its
// records; nothing is left beside it. Retry tries again and, the window closed, rebuilds it.
TEST_F(FaultFixture, TableOpenElsewhereIsLeftAsItWas) {
    const TableDecl& t = schema::declaredTable("VHausr.dbf");
    writeOldTable(scratch, t, "VersNr");
    const std::string table = scratch.tableFile(t);
    const std::string before = buildtest::bytesOf(table);
    const std::string files = buildtest::listing(scratch.path());
    dbf::DbServer window;
    ASSERT_TRUE(window.open(table));
    {
        buildtest::Handler handler;
        schema::VHAUSRDBF(scratch.context(), "Voll");
        ASSERT_EQ(handler.seen.size(), 1u) << handler.descriptions();
        EXPECT_EQ(handler.seen[0].genCode, rt::kGenShared);
        EXPECT_EQ(handler.seen[0].osCode, rt::kOsSharingViolation);
        EXPECT_EQ(handler.seen[0].fileName, table);
        EXPECT_TRUE(handler.seen[0].canRetry);
        EXPECT_EQ(buildtest::bytesOf(table), before);
        EXPECT_EQ(buildtest::listing(scratch.path()), files);
    }
    buildtest::Handler handler;
    handler.script({rt::ErrorAnswer::Retry});
    handler.onError = [&window](rt::ErrorObject&) { window.close(); };
    schema::VHAUSRDBF(scratch.context(), "Voll");
    EXPECT_EQ(handler.seen.size(), 1u) << handler.descriptions();
    EXPECT_EQ(buildtest::column(table, "VersNr"), kBuilderFaultsLive);
}

}  // namespace
