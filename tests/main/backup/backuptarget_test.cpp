// The backup folder as the clerk of this workstation chose it: a folder only Backup.ini names is
// asked about, naming the folder, before a backup, a restore or the dialog makes, replaces or
// locks anything there; on "Nein" that folder stays as it was, byte for byte. A folder chosen
// in the dialog or confirmed once is not asked about again, and a link named in the settings is
// asked about again when it leads elsewhere.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "backuptest_support.h"
#include "framework/inifile.h"
#include "main/backup/backuptarget.h"
#include "main/backup/dlgbackup.h"
#include "framework/confirmedplaces.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

class BackupTarget : public backuptest::Scene {
protected:
    BackupTarget() {
        writeSmallData();
        // Another folder, someone else's: today's weekday folder with a file in it, and the
        // leftovers a killed backup would leave, which a run there would remove.
        buildtest::writeBytes(other("1Montag/Brief.txt"), "fremde Daten");
        buildtest::writeBytes(other("1Montag/Prov/Notiz.txt"), "auch fremd");
        buildtest::writeBytes(other(".1Montag.neu/Liste.txt"), "nicht anfassen");
    }

    std::string other(const std::string& name = {}) const {
        return otherRoot_.string() + (name.empty() ? "" : "/" + name);
    }
    void settingsName(const std::string& folder, const char* automatic = "JA") const {
        fw::INIFILE(program("Backup.ini"))
            .WRITESTRING("Sicherung", "Auto", automatic)
            .WRITESTRING("Backupverzeichnis", "Backup", folder + "/");
    }
    // The question about a folder, answered.
    static void expectQuestion(gui::test::ModalScript& script, gui::BoxAnswer answer) {
        script.expectBox(answer, std::string(schema::kBackupFolderQuestion));
    }
    static void checkQuestion(const gui::ShownModal& shown, const std::string& folder) {
        EXPECT_EQ(shown.title, "Sicherungsverzeichnis");
        EXPECT_EQ(shown.boxKind, gui::BoxKind::Question);
        EXPECT_EQ(shown.buttons, gui::BoxButtons::YesNo);
        EXPECT_EQ(shown.onReturn, gui::BoxAnswer::No);
        EXPECT_THAT(shown.text, testing::HasSubstr(folder));
    }

    testsupport::ScratchFolder otherRoot_{"fremde-sicherung"};
};

// The end of the program with an automatic backup into a folder only Backup.ini names: the clerk
// is asked, naming it; "Nein" leaves it as it was, no backup runs and nothing is logged; "Ja"
// backs up there and is kept, so that the next end asks nothing.
TEST_F(BackupTarget, TheProgramEndAsksAboutAFolderOnlyTheSettingsNameAndNoChangesNothing) {
    settingsName(other());
    const std::map<std::string, std::string> before = backuptest::treeOf(other());
    {
        gui::test::ModalScript script;
        expectQuestion(script, gui::BoxAnswer::No);
        EXPECT_EQ(schema::backupAtProgramEnd(ctx(), &main_), schema::EndOfProgramBackup::Declined);
        ASSERT_EQ(script.shown().size(), 1u);
        checkQuestion(script.shown()[0], other());
    }
    EXPECT_EQ(backuptest::treeChanges(before, backuptest::treeOf(other())), "");
    EXPECT_TRUE(logRecords().empty());
    EXPECT_FALSE(schema::backupFolderConfirmed(ctx(), other()));

    {
        gui::test::ModalScript script;
        expectQuestion(script, gui::BoxAnswer::Yes);
        EXPECT_EQ(schema::backupAtProgramEnd(ctx(), &main_), schema::EndOfProgramBackup::Automatic);
    }
    EXPECT_TRUE(buildtest::fileThere(other("1Montag/Vertrag.dbf")));
    EXPECT_FALSE(buildtest::fileThere(other("1Montag/Brief.txt")));
    EXPECT_TRUE(schema::backupFolderConfirmed(ctx(), other()));
    gui::test::ModalScript none;
    fs::create_directories(other("2Dienstag/Prov"));
    setToday(2024, 3, 12);
    EXPECT_EQ(schema::backupAtProgramEnd(ctx(), &main_), schema::EndOfProgramBackup::Automatic);
    EXPECT_TRUE(buildtest::fileThere(other("2Dienstag/Vertrag.dbf")));
}

// A backup and a restore started with a folder nobody chose here ask too: "Nein" refuses them,
// says so, and neither makes the backup folder's lock nor settles a killed backup there.
TEST_F(BackupTarget, BackupAndRestoreAskAndNoLeavesTheFolderAsItWas) {
    const std::map<std::string, std::string> before = backuptest::treeOf(other());
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "backup");
        gui::test::ModalScript script;
        expectQuestion(script, gui::BoxAnswer::No);
        std::string told;
        const bool done =
            restore ? schema::DATENRESTORE(ctx(), &main_, log(), other(), rt::today(), &told)
                    : schema::DATENBACKUP(ctx(), &main_, log(), other(), &told);
        EXPECT_FALSE(done);
        EXPECT_EQ(told, schema::kBackupFolderDeclined);
        ASSERT_EQ(script.shown().size(), 1u);
        checkQuestion(script.shown()[0], other());
        EXPECT_EQ(backuptest::treeChanges(before, backuptest::treeOf(other())), "");
    }
    EXPECT_TRUE(logRecords().empty());
}

// A link the settings name is confirmed as where it leads: led elsewhere since, it is asked about
// again, and the question names both.
TEST_F(BackupTarget, ALinkTheSettingsNameIsAskedAboutAgainWhenItLeadsElsewhere) {
    testsupport::ScratchFolder links{"verknuepfungen"};
    const std::string link = links.string() + "/Sicherung";
    fs::create_directory_symlink(other(), link);
    {
        gui::test::ModalScript script;
        expectQuestion(script, gui::BoxAnswer::Yes);
        EXPECT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), link));
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_THAT(script.shown()[0].text, testing::HasSubstr(link + "\r\n(führt nach " +
                                                               fs::canonical(other()).string()));
    }
    {
        gui::test::ModalScript none;
        EXPECT_TRUE(schema::backupFolderConfirmed(ctx(), link));
    }
    fs::remove(link);
    testsupport::ScratchFolder elsewhere{"anderswo"};
    fs::create_directory_symlink(elsewhere.path(), link);
    EXPECT_FALSE(schema::backupFolderConfirmed(ctx(), link));
}

// The dialog over settings that name someone else's folder: OK with the automatic backup ticked
// asks before it makes the weekday folders; "Nein" makes none and keeps the dialog open. A folder
// chosen with "..." is the clerk's: "Daten sichern" then asks nothing.
TEST_F(BackupTarget, TheDialogAsksBeforeItMakesWeekdayFoldersInAFolderItDidNotChoose) {
    testsupport::ScratchFolder empty{"leer"};
    settingsName(empty.string());
    gui::test::ModalScript script;
    schema::DLGBACKUP dialog(&main_, ctx());
    script.expectDialog("DLGBACKUP", [&](gui::DialogWindow& d) {
        expectQuestion(script, gui::BoxAnswer::No);
        d.control<gui::PushButton>("PSHOK")->click();
        EXPECT_FALSE(d.isEnded());
        EXPECT_TRUE(fs::is_empty(empty.path()));
        script.expectFolder(other());
        d.control<gui::PushButton>("PSHVERZEICHNIS")->click();
        script.expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
        d.control<gui::PushButton>("PSHBACKUP")->click();
        d.control<gui::PushButton>("PSHABBRECHEN")->click();
    });
    dialog.show();
    EXPECT_TRUE(buildtest::fileThere(other("1Montag/Vertrag.dbf")));
    EXPECT_TRUE(schema::backupFolderConfirmed(ctx(), other()));
    EXPECT_FALSE(schema::backupFolderConfirmed(ctx(), empty.string()));
}

}  // namespace
