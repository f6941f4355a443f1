// A table replaced by one written afresh, its replacer killed between renaming the new table into
// place and renaming the new memo file after it. The next program that opens the table, to read
// or to write, reads the new table's memos: never the old table's memo blocks under the new
// table's records. And a reader whose open a whole replacement overtakes, between the open of the
// table file and its in-use lock, when nobody holds the old file: the file it then locks is no
// longer the one the name leads to, and it opens the new table instead, never the old table's
// records beside the new memo file and the new index.

#include "platform/dbf/dbserver.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/tablereplace.h"
#include "server_testutil.h"
#include "tests/support/killingfilesystem.h"
#include "tests/support/scratchfolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::vector<dbf::FieldSpec> kReplaceKillFields{{"NAME", 'C', 10, 0}, {"NOTIZ", 'M', 10, 0}};

void writeNotes(const std::string& table,
                const std::vector<std::pair<std::string, std::string>>& rows) {
    ASSERT_TRUE(dbf::DbServer::create(table, kReplaceKillFields));
    dbf::DbServer server;
    ASSERT_TRUE(server.open(table, /*shared=*/false));
    for (const auto& [name, note] : rows) {
        ASSERT_TRUE(server.append());
        ASSERT_TRUE(server.fieldPut("NAME", rt::Value(name)));
        ASSERT_TRUE(server.fieldPut("NOTIZ", rt::Value(note)));
    }
    ASSERT_TRUE(server.close());
}

std::vector<std::pair<std::string, std::string>> notesOf(const std::string& table, bool readOnly) {
    std::vector<std::pair<std::string, std::string>> rows;
    dbf::DbServer server;
    if (!server.open(table, /*shared=*/true, readOnly)) return rows;
    for (server.goTop(); !server.eof(); server.skip())
        rows.emplace_back(server.fieldTrimmed("NAME"), server.fieldTrimmed("NOTIZ"));
    server.close();
    return rows;
}

// The replacer, in a process of its own, dies at its second rename: the new table is in place,
// its memo file not yet. At its first rename: the old table stays, with the work files beside.
int replaceAndDieAtTheMemo(const std::string& table,
                           const std::vector<std::pair<std::string, std::string>>& rows,
                           int renameToDieAt = 2, dbf::ReplaceOptions options = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        testsupport::KillingFileSystem killing;
        killing.renameToDieAt = renameToDieAt;
        dbf::TableReplacement replacement(table, {}, &killing, options);
        if (replacement.begin() != dbf::ReplaceResult::Replaced) ::_exit(1);
        writeNotes(replacement.tableWork(), rows);
        replacement.commit();
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(ReplaceKilled, BetweenTableAndMemoTheNextOpenerReadsTheNewTablesMemos) {
    const std::vector<std::pair<std::string, std::string>> oldRows{
        {"alt", "Die alte Notiz des alten Satzes"}};
    const std::vector<std::pair<std::string, std::string>> newRows{
        {"neu1", "Neue Notiz eins"}, {"neu2", "Neue Notiz zwei, etwas länger als die erste"}};
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read only" : "for writing");
        testsupport::ScratchFolder dir("replacekill");
        const std::string table = (dir.path() / "Notizen.dbf").string();
        writeNotes(table, oldRows);
        ASSERT_EQ(replaceAndDieAtTheMemo(table, newRows), 9);

        EXPECT_EQ(notesOf(table, readOnly), newRows);
        // The one opener that can write puts the memo file in its place; the files beside the
        // table are the table's own again.
        EXPECT_EQ(notesOf(table, false), newRows);
        EXPECT_EQ(notesOf(table, true), newRows);
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"Notizen.dbf", "Notizen.dbt"}));
    }
}

// What a restore's replacements that died leave in the table's change marker is settled without
// opening the table (the restore's undo at the next start): a replacer killed before its table's
// rename leaves nothing, not even the marker. One killed after it, whose new memo file has yet to
// follow the new table, stays for the next open that can write, which puts it in place.
TEST(ReplaceKilled, ADeadReplacementIsSettledWithoutAnOpenUnlessItsMemoFileMustFollow) {
    const std::vector<std::pair<std::string, std::string>> oldRows{{"alt", "Die alte Notiz"}};
    const std::vector<std::pair<std::string, std::string>> newRows{{"neu", "Die neue Notiz"}};
    struct Case {
        const char* what;
        int renameToDieAt;
        bool settled;
        const std::vector<std::pair<std::string, std::string>>& rows;
    };
    for (const Case& c : {Case{"killed before the table's rename", 1, true, oldRows},
                          Case{"killed before the memo file's rename", 2, false, newRows}}) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchFolder dir("replacesettle");
        const std::string table = (dir.path() / "Notizen.dbf").string();
        writeNotes(table, oldRows);
        ASSERT_EQ(replaceAndDieAtTheMemo(table, newRows, c.renameToDieAt,
                                         {.anyTarget = true, .quiet = true}),
                  9);
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "Notizen.dbj"));

        EXPECT_EQ(dbf::settleDeadReplacements(dbf::realFileSystem(), table), c.settled);
        EXPECT_EQ(std::filesystem::exists(dir.path() / "Notizen.dbj"), !c.settled);
        EXPECT_EQ(notesOf(table, false), c.rows);
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"Notizen.dbf", "Notizen.dbt"}));
    }
}

TEST(ReplaceBesideAnOpener, AReaderWhoseTableWasRenamedOverBeforeItsLockOpensTheNewOne) {
    const std::vector<std::pair<std::string, std::string>> oldRows{
        {"Adler", "Die alte Notiz von Adler"}, {"Berger", "Die alte Notiz von Berger"}};
    const std::vector<std::pair<std::string, std::string>> newRows{
        {"Adler", "Neu: Adler, umgezogen"},
        {"Berger", "Neu: Berger"},
        {"Claasen", "Neu: Claasen, erst seit heute Kunde"}};
    auto writeIndexed = [](const std::string& table, const std::string& index,
                           const std::vector<std::pair<std::string, std::string>>& rows) {
        writeNotes(table, rows);
        dbf::DbServer server;
        ASSERT_TRUE(server.open(table, /*shared=*/false));
        ASSERT_TRUE(server.createIndex(index, "NAME"));
    };
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read only" : "shared, for writing");
        servertest::Settings settings;
        servertest::Handler handler;
        testsupport::ScratchFolder dir("replaceopen");
        const std::string table = (dir.path() / "Kunden.dbf").string();
        const std::string index = (dir.path() / "Kunden.ntx").string();
        writeIndexed(table, index, oldRows);

        // Another program's whole replacement, on the real file system, runs right after the
        // reader's first open of the table file and before that file's locks.
        int replaced = 0;
        const std::unique_ptr<dbf::FileSystem> overtaken =
            dbf::realFileSystemWithOpenStep([&](const std::string& path) {
                if (replaced > 0 || std::filesystem::path(path).filename() != "Kunden.dbf") return;
                ++replaced;
                dbf::TableReplacement replacement(table, {index});
                ASSERT_EQ(replacement.begin(), dbf::ReplaceResult::Replaced);
                writeIndexed(replacement.tableWork(), replacement.workOf(index), newRows);
                ASSERT_EQ(replacement.commit(), dbf::ReplaceResult::Replaced);
            });

        dbf::DbServer reader(overtaken.get());
        ASSERT_TRUE(reader.open(table, /*shared=*/true, readOnly));
        ASSERT_EQ(replaced, 1) << "the replacement ran between the reader's steps";
        EXPECT_EQ(reader.recCount(), newRows.size());
        std::vector<std::pair<std::string, std::string>> seen;
        ASSERT_TRUE(reader.setIndex(index));
        for (reader.goTop(); !reader.eof(); reader.skip())
            seen.emplace_back(reader.fieldTrimmed("NAME"), reader.fieldTrimmed("NOTIZ"));
        EXPECT_EQ(seen, newRows);
        EXPECT_TRUE(handler.seen.empty());
    }
}

}  // namespace
