// Putting restored tables in place: a restore killed at any moment of the swap leaves every
// table there, old or new (never missing, never half), and what it left beside the tables goes
// at their next open.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/main/schema/buildtest_support.h"
#include "framework/restore/names.h"
#include "framework/restore/undo.h"
#include "main/backup/stagedrestore.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/modalscript.h"
#include "tests/support/killingfilesystem.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fsys = std::filesystem;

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
        const std::vector<dbf::FieldSpec> withMemo{{"NAME", 'C', 20, 0}, {"NOTIZ", 'M', 10, 0}};
        const std::vector<dbf::FieldSpec> plain{{"NAME", 'C', 20, 0}};
        buildtest::writeTable(liveFile("Adressen.dbf"), withMemo,
                              {{{{"NAME", "live"}, {"NOTIZ", "live Notiz"}}}});
        buildtest::writeTable(liveFile("Vertrag.dbf"), plain, {{{{"NAME", "live"}}}});
        buildtest::writeTable(
            backupFile("Adressen.dbf"), withMemo,
            {{{{"NAME", "gesichert"}, {"NOTIZ", "gesicherte Notiz"}}}, {{{"NAME", "zweiter"}}}});
        buildtest::writeTable(backupFile("Vertrag.dbf"), plain, {{{{"NAME", "gesichert"}}}});
        buildtest::writeBytes(backupFile("Notiz.txt"), "gesichert");
        buildtest::writeBytes(liveFile("Notiz.txt"), "live");
    }
};

// The restore runs in a child that dies at the n-th rename or folder sync; 0 when it ran to its
// end.
int restoreAndDie(const RestoreFolders& f, int renameToDieAt, int folderSyncToDieAt = 0) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        testsupport::KillingFileSystem killing;
        killing.renameToDieAt = renameToDieAt;
        killing.folderSyncToDieAt = folderSyncToDieAt;
        bool ok = false;
        {
            const fw::OfficeFolders office = fw::officeFoldersWith(f.live.string(), "");
            const fw::OfficeRoots roots(office, true);
            schema::detail::StagedRestore staged(killing, office, roots);
            const std::string area = staged.stagingFolder(f.live.string());
            std::error_code error;
            for (const char* name : {"Adressen.dbf", "Adressen.dbt", "Vertrag.dbf", "Notiz.txt"})
                fsys::copy_file(f.backupFile(name), area + "/" + name, error);
            ok = !error && staged.commit();
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(StagedRestore, AKilledRestoreLeavesEveryTableOldOrNewAndItsLeftoversGoAtTheNextOpen) {
    int renameToDieAt = 1;
    for (;; ++renameToDieAt) {
        SCOPED_TRACE("killed at rename " + std::to_string(renameToDieAt));
        RestoreFolders f;
        const std::set<std::string> names = visibleNamesIn(f.live.string());
        const int exit = restoreAndDie(f, renameToDieAt);
        ASSERT_TRUE(exit == 9 || exit == 0) << exit;

        for (const char* table : {"Adressen.dbf", "Vertrag.dbf"}) {
            SCOPED_TRACE(table);
            const std::string bytes = buildtest::bytesOf(f.liveFile(table));
            ASSERT_FALSE(bytes.empty()) << "the table is missing";
            const std::vector<std::string> rows = buildtest::column(f.liveFile(table), "NAME");
            ASSERT_FALSE(rows.empty());
            EXPECT_TRUE(rows[0] == "live" || rows[0] == "gesichert") << rows[0];
            if (exit == 0) {
                EXPECT_EQ(bytes, buildtest::bytesOf(f.backupFile(table)));
            }
            // The next open for writing removes what the killed restore left beside it.
            dbf::DbServer next;
            ASSERT_TRUE(next.open(f.liveFile(table), true));
            ASSERT_TRUE(next.close());
        }
        EXPECT_EQ(visibleNamesIn(f.live.string()), names);
        if (exit == 0) break;
        ASSERT_LT(renameToDieAt, 40);
    }
    EXPECT_GT(renameToDieAt, 3);
}

// The files a restore touches as they are before it, or as the backup holds them.
std::vector<std::string> restoredFilesOf(const RestoreFolders& f, bool backup) {
    std::vector<std::string> bytes;
    for (const char* name : {"Adressen.dbf", "Adressen.dbt", "Vertrag.dbf", "Notiz.txt"})
        bytes.push_back(buildtest::bytesOf(backup ? f.backupFile(name) : f.liveFile(name)));
    return bytes;
}

// Killed at any rename or folder sync, the restore is undone whole at the next start when it had
// not finished: every file is the old one, or every file the restored one, never a mix of both;
// and nothing of it stays behind.
TEST(StagedRestore, AKilledRestoreLeavesTheOldDataOrTheRestoredOnesWhole) {
    const std::vector<std::pair<const char*, int>> kills = {
        {"rename", 1}, {"rename", 2}, {"rename", 3}, {"rename", 4}, {"rename", 5},
        {"rename", 6}, {"rename", 7}, {"sync", 1},   {"sync", 2},   {"sync", 3},
        {"sync", 4},   {"sync", 5},   {"sync", 6},   {"sync", 7},   {"sync", 8}};
    int old = 0;
    int restored = 0;
    for (const auto& [what, at] : kills) {
        SCOPED_TRACE(std::string("killed at ") + what + " " + std::to_string(at));
        RestoreFolders f;
        const std::set<std::string> names = visibleNamesIn(f.live.string());
        const std::vector<std::string> before = restoredFilesOf(f, false);
        const int exit = restoreAndDie(f, std::string(what) == "rename" ? at : 0,
                                       std::string(what) == "sync" ? at : 0);
        ASSERT_TRUE(exit == 9 || exit == 0) << exit;
        // The next start.
        ASSERT_NE(fw::undoRestoreThrough(dbf::realFileSystem(),
                                         *fw::RestoreFolder::open(f.live.string())),
                  fw::RestoreUndo::Failed);
        const std::vector<std::string> after = restoredFilesOf(f, false);
        if (after == before) {
            ++old;
        } else {
            EXPECT_EQ(after, restoredFilesOf(f, true)) << "a mix of old and restored files";
            ++restored;
        }
        if (exit == 0) {
            EXPECT_EQ(after, restoredFilesOf(f, true));
        }
        for (const char* table : {"Adressen.dbf", "Vertrag.dbf"}) {
            dbf::DbServer next;
            ASSERT_TRUE(next.open(f.liveFile(table), true));
            ASSERT_TRUE(next.close());
        }
        EXPECT_EQ(visibleNamesIn(f.live.string()), names);
        EXPECT_FALSE(fsys::exists(f.live.path() / ".tarvik-restore-old" / "restore.undo"));
    }
    EXPECT_GT(old, 2);
    EXPECT_GT(restored, 0);
}

// A list found in a folder when a restore begins there may be anybody's: what its steps take out
// of the folder lies afterwards where no restore empties it, byte for byte, and is named; the
// restore's own end leaves it there.
TEST(StagedRestore, WhatAListFoundInTheFolderTookOutOutlivesTheRestore) {
    RestoreFolders f;
    fsys::create_directories(f.live.path() / fw::kRestoreSetAsideFolder);
    fw::RestoreUndoList planted;
    planted.added(f.liveFile("Notiz.txt"), f.liveFile("Notiz.txt"));
    const fw::OfficeFolders office = fw::officeFoldersWith(f.live.string(), "");
    const fw::OfficeRoots roots(office, true);
    planted.write(dbf::realFileSystem(), roots, {f.live.string()});
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Notiz.txt wurde beiseitegelegt als");
        schema::detail::StagedRestore staged(dbf::realFileSystem(), office, roots);
        const std::string area = staged.stagingFolder(f.live.string());
        ASSERT_FALSE(area.empty());
        fsys::copy_file(f.backupFile("Vertrag.dbf"), area + "/Vertrag.dbf");
        ASSERT_TRUE(staged.commit());
    }
    EXPECT_EQ(buildtest::bytesOf(f.liveFile("Vertrag.dbf")),
              buildtest::bytesOf(f.backupFile("Vertrag.dbf")));
    EXPECT_EQ(buildtest::bytesOf((f.live.path() / fw::kRestoreKeptFolder / "Notiz.txt").string()),
              "live");
}

}  // namespace
