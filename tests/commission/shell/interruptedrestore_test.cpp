// The program's start after a restore of the main program was killed while it put its files into
// the program folder and the data folder: the start finds the data of before the restore, or the
// restored ones, whole in both folders, and tells when a file could not be put back.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "commission/shell/app.h"
#include "commission/shell/shellvariables.h"
#include "framework/restore/names.h"
#include "framework/restore/undo.h"
#include "main/backup/stagedrestore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "shelltest.h"
#include "tests/support/killingfilesystem.h"
#include "tests/support/restoreoffice.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

// The files the restore brings back, relative to the program folder: a table with its memo file
// and a counter in the program folder; a table, the settings and a table the live data lack in
// the data folder.
const std::vector<std::string> kRestoredFiles = {"Vertrag.dbf",      "Vertrag.dbt",
                                                 "Vermitt.num",      "Prov/ProvAbr.dbf",
                                                 "Prov/Selvane.ini", "Prov/ProvGB.dbf"};

std::string restoreBytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeRestoreText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The data of one side: "alt" in the live folders, "neu" in the backup, which also holds ProvGB.
void writeRestoreSide(const fs::path& root, const std::string& word, double tolerance) {
    fs::create_directories(root / "Prov");
    shelltest::makeTable((root / "Vertrag.dbf").string(),
                         {{"NAME", rt::Value(word)}, {"NOTIZ", rt::Value("Notiz " + word)}},
                         {{"NAME", 'C', 20, 0}, {"NOTIZ", 'M', 10, 0}});
    writeRestoreText(root / "Vermitt.num", word);
    shelltest::makeTable((root / "Prov/ProvAbr.dbf").string(), {{"NAME", rt::Value(word)}},
                         {{"NAME", 'C', 20, 0}});
    writeRestoreText(root / "Prov/Selvane.ini",
                     "[Buchungen]\r\nDifferenz=" + std::to_string(tolerance) + "\r\n");
    if (word == "neu")
        shelltest::makeTable((root / "Prov/ProvGB.dbf").string(), {{"NAME", rt::Value(word)}},
                             {{"NAME", 'C', 20, 0}});
}

class InterruptedRestoreTest : public shelltest::CommissionShellTest {
protected:
    // Restores killed at every step, each a process that syncs what it writes.
    fs::path scratchUnder() const override { return testsupport::ramDiskIfRoomy(); }

    testsupport::ScratchFolder backup_{"prov-backup", testsupport::ramDiskIfRoomy()};
    std::map<std::string, std::string> old_;

    void SetUp() override {
        CommissionShellTest::SetUp();
        writeRestoreSide(backup_.path(), "neu", 2.5);
    }

    // A commission installation beside the main program, with the live data.
    void makeLiveFolders() {
        for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
        std::ofstream(programPath("Brimsel.Exe")) << "";
        shelltest::makeTable(programPath("SteuP.dbf"), {{"START", 1}}, {{"START", 'N', 1, 0}});
        writeRestoreSide(folder(), "alt", 1.25);
        std::ofstream(dataPath("ProvUser.dbf")) << "";
        old_ = filesIn(folder());
    }

    // Which side each restored file of the live folders holds: "alt" (as before the restore,
    // missing for ProvGB), "neu" (as in the backup), or "anders".
    std::string sides() const {
        const std::map<std::string, std::string> now = filesIn(folder());
        const std::map<std::string, std::string> backedUp = filesIn(backup_.path());
        std::string text;
        for (const std::string& name : kRestoredFiles) {
            const std::string& bytes = now.at(name);
            text += name + ":" +
                    (bytes == old_.at(name)       ? "alt"
                     : bytes == backedUp.at(name) ? "neu"
                                                  : "anders") +
                    " ";
        }
        return text;
    }
    static std::string allSides(const std::string& side) {
        std::string text;
        for (const std::string& name : kRestoredFiles)
            text.append(name).append(":").append(side).append(" ");
        return text;
    }

    // The restored files below a folder; "" for a missing file.
    static std::map<std::string, std::string> filesIn(const fs::path& root) {
        std::map<std::string, std::string> bytes;
        for (const std::string& name : kRestoredFiles) bytes[name] = restoreBytesOf(root / name);
        return bytes;
    }

    // The restore, as the main program runs it (the program folder first, then the data folder),
    // in a child that dies at the n-th rename or folder sync; 0 when it ran to its end.
    int restoreAndDie(int renameToDieAt, int folderSyncToDieAt) const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            testsupport::KillingFileSystem killing;
            killing.renameToDieAt = renameToDieAt;
            killing.folderSyncToDieAt = folderSyncToDieAt;
            bool ok = true;
            {
                const fw::OfficeFolders office = fw::officeFoldersWith(folder().string(), "");
                const fw::OfficeRoots roots(office, true);
                schema::detail::StagedRestore staged(killing, office, roots);
                for (const std::string_view sub : {"", "Prov"}) {
                    const std::string live = sub.empty() ? folder().string() : dataPath("");
                    const std::string area = staged.stagingFolder(live);
                    for (const std::string& name : kRestoredFiles) {
                        if (fs::path(name).parent_path() != sub) continue;
                        std::error_code error;
                        fs::copy_file(backup_.path() / name,
                                      fs::path(area) / fs::path(name).filename(), error);
                        ok = ok && !error;
                    }
                }
                ok = ok && staged.commit();
            }
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    bool undoListLeftIn(const std::string& folderName) const {
        return fs::exists(folder() / folderName / ".tarvik-restore-old" / "restore.undo");
    }

    // Neither folder keeps anything of the restore (a restore killed before it wrote its steps
    // left only its hidden work folders, which the next restore clears).
    void expectNoRestoreLeftovers(bool stepsWereLeft) const {
        for (const fs::path& where : {folder(), folder() / "Prov"}) {
            EXPECT_FALSE(fs::exists(where / ".tarvik-restore-old" / "restore.undo")) << where;
            if (!stepsWereLeft) continue;
            // The set-aside and kept folders hold what the start moved out of the folder.
            for (const auto& entry : fs::directory_iterator(where)) {
                if (entry.path().filename() == fw::kRestoreSetAsideFolder ||
                    entry.path().filename() == fw::kRestoreKeptFolder)
                    continue;
                EXPECT_EQ(entry.path().filename().string().rfind(".tarvik", 0), std::string::npos)
                    << entry.path();
            }
        }
    }

    // The program's start and end; the tolerance it read from its settings.
    double startAndEnd() {
        double tolerance = -1;
        {
            prov::APP app(folder().string());
            app.startUp();
            tolerance = prov::BUCHUNGSDIFFERENZ;
            app.shutDown();
        }
        processEvents();
        return tolerance;
    }
};

TEST_F(InterruptedRestoreTest, AStartAfterARestoreKilledAtAnyStepFindsOneSideWholeInBothFolders) {
    int old = 0;
    int restored = 0;
    int restoredThoughKilled = 0;
    for (const bool atSync : {false, true}) {
        for (int at = 1;; ++at) {
            SCOPED_TRACE(std::string(atSync ? "killed at folder sync " : "killed at rename ") +
                         std::to_string(at));
            makeLiveFolders();
            const int exit = restoreAndDie(atSync ? 0 : at, atSync ? at : 0);
            ASSERT_TRUE(exit == 9 || exit == 0) << exit;
            // The main program's start looks into the program folder: a restore that left its
            // steps there is undone, one that removed them had reached its end.
            const std::string expected = undoListLeftIn("") ? allSides("alt") : sides();
            const bool stepsWereLeft = undoListLeftIn("") || undoListLeftIn("Prov");

            restoreoffice::UndoNoticeScript script;
            const double tolerance = startAndEnd();

            EXPECT_EQ(sides(), expected);
            if (sides() == allSides("alt")) {
                ++old;
                EXPECT_DOUBLE_EQ(tolerance, 1.25);
            } else {
                ASSERT_EQ(sides(), allSides("neu")) << "a mix of old and restored files";
                ++restored;
                if (exit == 9) ++restoredThoughKilled;
                EXPECT_DOUBLE_EQ(tolerance, 2.5);
            }
            expectNoRestoreLeftovers(stepsWereLeft);
            if (exit == 0) break;
            ASSERT_LT(at, 80);
        }
    }
    EXPECT_GT(old, 5);
    EXPECT_GT(restored, 1);
    EXPECT_GT(restoredThoughKilled, 0);
}

// Another workstation holds a restored table of the data folder open while the program starts:
// the table cannot be put back. The start says so, puts back everything else and keeps the
// steps; the next start, with the table free, finishes the undo.
TEST_F(InterruptedRestoreTest, ATableThatCannotBePutBackIsToldAndPutBackAtTheNextStart) {
    for (int at = 1;; ++at) {
        ASSERT_LT(at, 80) << "no kill left the restored table in place and the steps behind";
        makeLiveFolders();
        ASSERT_EQ(restoreAndDie(at, 0), 9);
        if (undoListLeftIn("") && sides().find("Prov/ProvAbr.dbf:neu") != std::string::npos) break;
    }
    std::string held = allSides("alt");
    held.replace(held.find("Prov/ProvAbr.dbf:alt"), 20, "Prov/ProvAbr.dbf:neu");
    {
        dbf::DbServer elsewhere;
        ASSERT_TRUE(elsewhere.open(dataPath("ProvAbr.dbf"), true));
        gui::test::ModalScript script;
        // The files put back are named with where the restored ones went, then what is left.
        script.expectBox(gui::BoxAnswer::Ok, "beiseitegelegt als")
            .expectBox(gui::BoxAnswer::Ok, fw::restoreNotUndoneText());
        EXPECT_DOUBLE_EQ(startAndEnd(), 1.25);
        ASSERT_EQ(script.shown().size(), 2u);
        for (const std::string& item : script.shown()[0].items)
            EXPECT_EQ(item.find("ProvAbr.dbf wurde"), std::string::npos)
                << "the held table is named as moved";
        EXPECT_EQ(script.shown()[1].title, "Rücksicherung");
        EXPECT_EQ(sides(), held);
        EXPECT_TRUE(undoListLeftIn(""));
        EXPECT_TRUE(undoListLeftIn("Prov"));
    }

    restoreoffice::UndoNoticeScript script;
    EXPECT_DOUBLE_EQ(startAndEnd(), 1.25);
    EXPECT_EQ(sides(), allSides("alt"));
    expectNoRestoreLeftovers(true);
}

// The main program's restore itself (the backup's files checked, staged, put in place and every
// index of both folders built anew), killed at any rename or folder sync, its index run
// included: the commission program's start finds the office of before or the restored one,
// whole, every index of both folders fitting its table, nothing of the restore left, and a
// restore killed after its commit point finished behind its progress dialog.
TEST_F(InterruptedRestoreTest, AStartAfterTheRestoreKilledAnywhereFinishesItWithFittingIndexes) {
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
    std::ofstream(programPath("Brimsel.Exe")) << "";
    shelltest::makeTable(programPath("SteuP.dbf"), {{"START", 1}}, {{"START", 'N', 1, 0}});
    fs::create_directories(folder() / "Prov");
    std::ofstream(dataPath("ProvUser.dbf")) << "";
    testsupport::ScratchFolder backup("prov-restore-backup", testsupport::ramDiskIfRoomy());
    restoreoffice::Office office(folder(), backup.path());
    office.write();
    restoreoffice::killAtEveryStep(office, [this] { startAndEnd(); });
}

}  // namespace
