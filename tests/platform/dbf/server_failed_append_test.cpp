// An append is whole or not at all. A new record with a memo goes through many writes (the
// record, the count, each index's pages and header, the memo's blocks and header, the record
// again with its values, each index again): whichever of them fails, the table, its memos as
// far as the records name them, and its indexes are as before, the handler is told, and the
// table takes the next append. And a header that counts fewer records than the file holds hides
// nothing in silence: the records are named at open, no append writes over them, and taking them
// in makes them the table's.

#include "crash_workload.h"
#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/dbf/ntxindex.h"
#include "platform/dbf/tablecheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using crashtest::Files;
using crashtest::Row;
using servertest::TempDir;
using IndexEntries = std::vector<std::pair<std::string, std::uint32_t>>;

std::vector<IndexEntries> entriesOfIndexes(const Files& files) {
    std::vector<IndexEntries> all;
    for (const std::string& path : files.indexes) {
        auto index = dbf::NtxIndex::open(dbf::realFileSystem().open(path, dbf::OpenMode::ReadOnly));
        IndexEntries out;
        for (bool on = index->goTop(); on; on = index->next())
            out.emplace_back(index->key(), index->recno());
        all.push_back(out);
    }
    return all;
}

void fillThree(const Files& files) {
    crashtest::createTable(files);
    dbf::DbServer s;
    ASSERT_TRUE(s.open(files.table));
    for (const std::string& index : files.indexes) ASSERT_TRUE(s.setIndex(index));
    for (int r = 1; r <= 3; ++r) {
        const std::string memo = crashtest::memoText(static_cast<std::uint64_t>(r), 600);
        ASSERT_TRUE(s.append());
        crashtest::putRow(s, files, "N" + std::to_string(r), r, &memo);
    }
    ASSERT_TRUE(s.close());
}

// The two ways a program appends a record with its values: append() and then the values, or
// appendOnWrite() and the values in one step.
enum class Way { BlankFirst, OnWrite };

TEST(FailedAppend, AnAppendFailingAtAnyOfItsWritesIsTakenBackWhole) {
    for (const Way way : {Way::BlankFirst, Way::OnWrite}) {
        for (int failing = 1;; ++failing) {
            SCOPED_TRACE(
                std::string(way == Way::BlankFirst ? "append() then values" : "appendOnWrite()") +
                ", write " + std::to_string(failing) + " fails");
            servertest::Settings settings;
            servertest::Handler handler;
            TempDir dir;
            const Files files(dir.path().string());
            fillThree(files);
            std::vector<std::string> problems;
            const std::vector<Row> before = crashtest::readTable(files, problems);
            const std::vector<IndexEntries> entriesBefore = entriesOfIndexes(files);

            dbf::FaultyFileSystem fs;
            bool ok = false;
            {
                dbf::DbServer s(&fs);
                ASSERT_TRUE(s.open(files.table));
                for (const std::string& index : files.indexes) ASSERT_TRUE(s.setIndex(index));
                fs.resetCounters();
                fs.failWriteNumber(failing);
                const std::string memo = crashtest::memoText(99, 1500);
                ok = way == Way::BlankFirst ? s.append() : s.appendOnWrite();
                if (ok) {
                    crashtest::putRow(s, files, "NEU", 4711, &memo);
                    ok = s.commit();
                }
                const bool reached = fs.counters().writes >= static_cast<std::uint64_t>(failing);
                fs.clearFaults();
                if (!reached) {
                    // Every write of the append went through: it is there, whole.
                    EXPECT_TRUE(ok);
                    EXPECT_TRUE(handler.seen.empty());
                    ASSERT_TRUE(s.close());
                    EXPECT_EQ(crashtest::readTable(files, problems).size(), 4u);
                    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
                    break;
                }
                EXPECT_FALSE(handler.seen.empty());  // the clerk is told
                // Nothing of a failed append is left, not even a record number another append
                // would miss. (A write that fails after the change is complete, the change
                // marker's clean mark, leaves the record whole: the repair's only work is to
                // find the indexes sound.)
                ASSERT_TRUE(s.append()) << handler.seen.back().description;
                ASSERT_TRUE(s.close());
            }
            std::vector<Row> expected = before;
            if (ok) expected.push_back(Row{false, "NEU", 4711, crashtest::memoText(99, 1500)});
            expected.push_back(Row{});
            const std::vector<Row> found = crashtest::readTable(files, problems);
            EXPECT_TRUE(found == expected) << crashtest::difference(expected, found);
            for (const std::string& p : dbf::validateTable(files.table, files.indexes))
                problems.push_back(p);
            EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
            // The indexes as before, and the blank record appended afterwards.
            std::vector<IndexEntries> entries = entriesOfIndexes(files);
            for (std::size_t i = 0; i < entries.size() && !ok; ++i) {
                std::erase_if(entries[i], [](const auto& e) { return e.second == 4; });
                EXPECT_EQ(entries[i], entriesBefore[i]) << files.indexes[i];
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// Whole records beyond the count that no appender explains: named at every open (the program
// tells once), never written over, and taken in on demand with their keys.
TEST(HiddenRecords, AreNamedAtOpenKeptFromAppendsAndTakenIn) {
    servertest::Settings settings;
    servertest::Handler handler;
    TempDir dir;
    const Files files(dir.path().string());
    fillThree(files);
    // Another program's append that wrote the record and died before the count: here the
    // count of the header put back to 2.
    {
        auto file = dbf::realFileSystem().open(files.table, dbf::OpenMode::ReadWrite);
        const std::uint8_t two[4] = {2, 0, 0, 0};
        file->writeAt(4, two, sizeof two);
    }
    std::vector<dbf::HiddenRecordsNotice> told;
    dbf::dbSettings().hiddenRecordsNotice = [&](const dbf::HiddenRecordsNotice& notice) {
        told.push_back(notice);
    };
    EXPECT_EQ(dbf::hiddenRecordsOf(files.table), 1u);
    dbf::DbServer s;
    ASSERT_TRUE(s.open(files.table));
    for (const std::string& index : files.indexes) ASSERT_TRUE(s.setIndex(index));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].count, 1u);
    EXPECT_EQ(told[0].table, files.table);
    EXPECT_NE(dbf::hiddenRecordsText(files.table, 1).find("1 vollständigen Datensatz"),
              std::string::npos);
    EXPECT_NE(dbf::hiddenRecordsText(files.table, 3).find("Reorganisation"), std::string::npos);

    // An append would write over it: refused, in German, with the table as it was.
    EXPECT_FALSE(s.append());
    ASSERT_EQ(handler.seen.size(), 1u);
    EXPECT_TRUE(dbf::isClerkNotice(handler.seen[0]));
    EXPECT_EQ(handler.seen[0].description, dbf::hiddenRecordsText(s.path(), 1));
    EXPECT_FALSE(s.appendOnWrite() && s.fieldPut("NAME", rt::Value("NEU")) && s.commit());
    EXPECT_EQ(s.lastRec(), 2u);
    ASSERT_TRUE(s.close());

    // Another writer that opens the table, writes, and closes cuts nothing.
    dbf::DbServer writer;
    ASSERT_TRUE(writer.open(files.table));
    for (const std::string& index : files.indexes) ASSERT_TRUE(writer.setIndex(index));
    ASSERT_TRUE(writer.goTo(1) && writer.rlock());
    writer.fieldPut("NUMMER", rt::Value(11.0));
    ASSERT_TRUE(writer.unlock() && writer.close());
    EXPECT_EQ(dbf::hiddenRecordsOf(files.table), 1u);

    ASSERT_TRUE(s.open(files.table, false));
    for (const std::string& index : files.indexes) ASSERT_TRUE(s.setIndex(index));
    EXPECT_EQ(s.takeInHiddenRecords(), 1u);
    ASSERT_TRUE(s.close());
    std::vector<std::string> problems = dbf::validateTable(files.table, files.indexes);
    const std::vector<Row> rows = crashtest::readTable(files, problems);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].name, "N3");
    EXPECT_EQ(rows[2].memo, crashtest::memoText(3, 600));
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    EXPECT_EQ(dbf::hiddenRecordsOf(files.table), 0u);
}

}  // namespace
