// Putting restored tables in place: a restore killed at any moment of the swap leaves every
// table there, old or new (never missing, never half), and what it left beside the tables goes
// at their next open.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "buildtest_support.h"
#include "main/schema/stagedrestore.h"
#include "platform/dbf/dbserver.h"
#include "tests/support/killingfilesystem.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fsys = std::filesystem;

// Names that start with a dot are skipped, so a leftover under such a name goes unseen by the
// comparison at the end of each round.
std::set<std::string> visibleNamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fsys::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name[0] != '.') names.insert(name);
    }
    return names;
}

struct RestoreFolders {
    testsupport::ScratchFolder live{"staged"};
    testsupport::ScratchFolder backup{"staged-backup"};

    std::string liveFile(const char* name) const { return live.string() + "/" + name; }
    std::string backupFile(const char* name) const { return backup.string() + "/" + name; }

    RestoreFolders() {
        // The memo field gives Adressen a second file, Adressen.dbt, so this table is swapped as a
        // pair; Vertrag is a single file.
        const std::vector<dbf::FieldSpec> withMemo{{"NAME", 'C', 20, 0}, {"NOTIZ", 'M', 10, 0}};
        const std::vector<dbf::FieldSpec> plain{{"NAME", 'C', 20, 0}};
        buildtest::writeTable(liveFile("Adressen.dbf"), withMemo,
                              {{{{"NAME", "live"}, {"NOTIZ", "live Notiz"}}}});
        buildtest::writeTable(liveFile("Vertrag.dbf"), plain, {{{{"NAME", "live"}}}});
        // Every NAME differs from the live one, so the first record alone tells which version a
        // table holds.
        buildtest::writeTable(
            backupFile("Adressen.dbf"), withMemo,
            {{{{"NAME", "gesichert"}, {"NOTIZ", "gesicherte Notiz"}}}, {{{"NAME", "zweiter"}}}});
        buildtest::writeTable(backupFile("Vertrag.dbf"), plain, {{{{"NAME", "gesichert"}}}});
        buildtest::writeBytes(backupFile("Notiz.txt"), "gesichert");
        buildtest::writeBytes(liveFile("Notiz.txt"), "live");
    }
};

// The restore runs in a child that dies at the n-th rename; 0 when it ran to its end.
int restoreAndDie(const RestoreFolders& f, int renameToDieAt) {
    // The child works on a copy of the test's memory but on the same folders: its death spares the
    // test, and its renames stay on disk for the parent to examine.
    const pid_t pid = ::fork();
    if (pid == 0) {
        testsupport::KillingFileSystem killing;
        killing.renameToDieAt = renameToDieAt;
        bool ok = false;
        {
            // The inner block destroys this object before _exit, which runs no destructors.
            schema::detail::StagedRestore staged(killing);
            const std::string area = staged.stagingFolder(f.live.string());
            std::error_code error;
            for (const char* name : {"Adressen.dbf", "Adressen.dbt", "Vertrag.dbf", "Notiz.txt"})
                fsys::copy_file(f.backupFile(name), area + "/" + name, error);
            ok = !error && staged.commit();
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    // A child ended by a signal gives -1, which the caller accepts no more than the 1 of a failed
    // commit.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(StagedRestore, AKilledRestoreLeavesEveryTableOldOrNewAndItsLeftoversGoAtTheNextOpen) {
    int renameToDieAt = 1;
    // Each round starts from fresh folders and dies one rename later. If a restore took 5 renames,
    // rounds 1 to 5 would die and round 6 would run to its end and leave the loop.
    for (;; ++renameToDieAt) {
        SCOPED_TRACE("killed at rename " + std::to_string(renameToDieAt));
        RestoreFolders f;
        const std::set<std::string> names = visibleNamesIn(f.live.string());
        const int exit = restoreAndDie(f, renameToDieAt);
        ASSERT_TRUE(exit == 9 || exit == 0) << exit;

        for (const char* table : {"Adressen.dbf", "Vertrag.dbf"}) {
            SCOPED_TRACE(table);
            // Read before the open below, so these are the bytes as the restore left them.
            const std::string bytes = buildtest::bytesOf(f.liveFile(table));
            ASSERT_FALSE(bytes.empty()) << "the table is missing";
            const std::vector<std::string> rows = buildtest::column(f.liveFile(table), "NAME");
            ASSERT_FALSE(rows.empty());
            // Each table is judged alone: one may already be new while the other is still old.
            EXPECT_TRUE(rows[0] == "live" || rows[0] == "gesichert") << rows[0];
            if (exit == 0) {
                EXPECT_EQ(bytes, buildtest::bytesOf(f.backupFile(table)));
            }
            // The next open for writing removes what the killed restore left beside it.
            dbf::DbServer next;
            ASSERT_TRUE(next.open(f.liveFile(table), true));
            ASSERT_TRUE(next.close());
        }
        // Equal sets rule out both a missing file and a visible leftover, for the memo file and
        // Notiz.txt too.
        EXPECT_EQ(visibleNamesIn(f.live.string()), names);
        if (exit == 0) break;
        // Ends the test if no round ever runs to its end.
        ASSERT_LT(renameToDieAt, 40);
    }
    // A finish in round 4 means rounds 1 to 3 were killed; without this check, a kill that never
    // struck would pass in round 1.
    EXPECT_GT(renameToDieAt, 3);
}

}  // namespace
