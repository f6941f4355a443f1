// The backup never removes a live file and never leaves a weekday half written: a data folder
// inside the backup folder is refused, the clean-up keeps out of every data folder, a backup
// that fails leaves the weekday's previous backup byte for byte, and what a run killed in its
// swap left is settled by the next one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "backuptest_support.h"
#include "main/backup/backupfiles.h"
#include "main/backup/backuprestore.h"
#include "main/backup/backupswap.h"
#include "main/schema/builders.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/modalscript.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

using backuptest::treeOf;

class BackupWeekday : public backuptest::Scene {
protected:
    // A Monday backup of the small data, then the office changed: a letter more, a table
    // changed.
    void backUpThenChange() {
        writeSmallData();
        buildtest::writeBytes(program("Texte/Kunden/K1.rtf"), "{\\rtf1 eins}");
        prepareWeekdayFolders();
        ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
        buildtest::writeBytes(program("Texte/Kunden/K2.rtf"), "{\\rtf1 zwei}");
        writeDeclared(program("Vertrag.dbf"), {{{{"Verssparte", "geändert"}}}});
    }
};

// An office whose data folder lies inside the backup folder, or is reached through a weekday
// folder that is a link: the backup is refused before anything is written or removed (a backup
// run there removed every table and index of the office), and so is a restore.
TEST(BackupWeekdayData, ADataFolderInsideTheBackupFolderIsRefusedAndKeepsEveryFile) {
    buildtest::EngineSettings settings;
    buildtest::Handler handler;
    rt::FixedClock clock(rt::Date::fromYmd(2024, 3, 11), {14, 5, 9, 0});  // a Monday
    rt::ScopedClock useClock(clock);
    reorgtest::MainWindow main;
    struct Case {
        const char* what;
        const char* program;  // below the scratch folder
        const char* backup;
        const char* link;  // a weekday folder made a link to this folder, when given
    };
    const Case cases[] = {
        {"data in the weekday folder", "bkx/1Montag/Tarvik", "bkx", nullptr},
        {"data in the backup folder", "bkx/Tarvik", "bkx", nullptr},
        {"the backup folder is the data folder", "Tarvik", "Tarvik", nullptr},
        {"the weekday folder links to the data's parent", "daten/Tarvik", "bkx", "daten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::ScratchFolder root("inside");
        const std::string program = root.file(c.program);
        const std::string backup = root.file(c.backup);
        schema::BackupContext ctx;
        ctx.data.programFolder = program;
        ctx.freeBytes = [](const std::string&) -> std::optional<std::uint64_t> {
            return 1ull << 40;
        };
        for (const char* table : {"Vertrag.dbf", "Risiko.ntx", "Prov/ProvGB.dbf", "Prov/Prov.ntx"})
            buildtest::writeBytes(program + "/" + table, std::string("live ") + table);
        for (std::string_view day : schema::weekdayFolderNames()) {
            const std::string folder = backup + "/" + std::string(day);
            if (c.link != nullptr && day == "1Montag") {
                fs::create_directories(backup);
                fs::create_directory_symlink(root.file(c.link), folder);
            } else {
                fs::create_directories(folder + "/Prov");
            }
        }
        schema::BACKUPDBF(ctx.data, "Voll");
        const std::map<std::string, std::string> before = treeOf(root.string());

        dbf::DbServer log;
        ASSERT_TRUE(log.open(program + "/Backup.dbf"));
        ASSERT_TRUE(log.setIndex(program + "/Backup.ntx"));
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Sicherungsverzeichnis");
        EXPECT_FALSE(schema::DATENBACKUP(ctx, &main, log, backup));
        ASSERT_FALSE(script.shown().empty());
        const bool dataInside = std::string(c.program) != c.backup;
        EXPECT_THAT(script.shown().back().text,
                    testing::HasSubstr(dataInside ? "Das Datenverzeichnis des Programms liegt im "
                                                    "Sicherungsverzeichnis."
                                                  : "Das Sicherungsverzeichnis liegt im "
                                                    "Datenverzeichnis"));
        std::string why;
        EXPECT_FALSE(schema::DATENRESTORE(ctx, &main, log, backup, rt::today(), &why));
        EXPECT_THAT(why, testing::HasSubstr("Sicherungsverzeichnis"));
        log.close();
        EXPECT_EQ(backuptest::treeChanges(before, treeOf(root.string())), "");
    }
}

// Whatever lies below the folder being cleaned up, nothing of a data folder goes: not a data
// folder inside it, not what a link in it leads to.
TEST(BackupWeekdayData, TheCleanUpNeverRemovesAnythingOfADataFolder) {
    const testsupport::ScratchFolder root("cleanup");
    const std::string weekday = root.file("bkx/1Montag");
    const std::string inside = weekday + "/Tarvik";
    const std::string elsewhere = root.file("Orvath");
    buildtest::writeBytes(weekday + "/Alt.dbf", "alt");
    buildtest::writeBytes(weekday + "/Texte/Alt.rtf", "alt");
    buildtest::writeBytes(inside + "/Vertrag.dbf", "live");
    buildtest::writeBytes(inside + "/Prov/ProvGB.dbf", "live");
    buildtest::writeBytes(elsewhere + "/Adressen.dbf", "live");
    fs::create_directory_symlink(elsewhere, weekday + "/Verknuepft");
    fs::create_symlink(elsewhere + "/Adressen.dbf", weekday + "/Adressen.dbf");
    const std::vector<std::string> data = {inside, elsewhere};

    std::string why;
    EXPECT_FALSE(schema::detail::removeTree(dbf::realFileSystem(), inside, data, &why));
    EXPECT_THAT(why, testing::HasSubstr("Grund: "));
    EXPECT_FALSE(schema::detail::removeTree(dbf::realFileSystem(), weekday, data, &why));
    // Everything else went, the links as links.
    EXPECT_EQ(buildtest::listing(weekday), "Tarvik");
    EXPECT_EQ(treeOf(inside),
              (std::map<std::string, std::string>{
                  {"Prov/", ""}, {"Prov/ProvGB.dbf", "live"}, {"Vertrag.dbf", "live"}}));
    EXPECT_EQ(backuptest::rawBytes(elsewhere + "/Adressen.dbf"), "live");
}

// A backup that fails at any rename (a copy's or the swap's) or on a full disk leaves the
// weekday's previous backup byte for byte and nothing of its own beside it; the next that does
// not fail replaces it whole.
TEST_F(BackupWeekday, ABackupThatFailsPartWayLeavesThePreviousBackupByteForByte) {
    backUpThenChange();
    const std::map<std::string, std::string> previous = treeOf(backupFolder());
    setToday(2024, 3, 18);  // the next Monday
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        backuptest::FailingRename files(failAt);
        ctx().data.fileSystem = &files;
        std::string why;
        const bool ok = schema::DATENBACKUP(ctx(), &main_, log(), backupFolder(), &why);
        ctx().data.fileSystem = nullptr;
        if (ok) {
            EXPECT_GT(failAt, 10);
            break;
        }
        EXPECT_THAT(why, testing::HasSubstr("Datei: "));
        ASSERT_EQ(backuptest::treeChanges(previous, treeOf(backupFolder())), "");
        ASSERT_LT(failAt, 100);
    }
    EXPECT_EQ(buildtest::listing(weekday("1Montag", "Texte/Kunden")), "K1.rtf K2.rtf");
    EXPECT_EQ(backuptest::rawBytes(weekday("1Montag", "Vertrag.dbf")),
              backuptest::rawBytes(program("Vertrag.dbf")));

    // A disk that runs full while the new backup is written.
    buildtest::writeBytes(program("Texte/Kunden/K3.rtf"), std::string(40000, 'x'));
    const std::map<std::string, std::string> last = treeOf(backupFolder());
    setToday(2024, 3, 25);
    dbf::FaultyFileSystem faulty;
    faulty.limitGrowth(30000);
    ctx().data.fileSystem = &faulty;
    std::string why;
    EXPECT_FALSE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder(), &why));
    ctx().data.fileSystem = nullptr;
    EXPECT_THAT(why, testing::HasSubstr("Grund: Der Datenträger ist voll."));
    EXPECT_EQ(backuptest::treeChanges(last, treeOf(backupFolder())), "");
}

// A run killed during its swap leaves the previous backup aside, or the new one in place with
// the previous one beside it; the next backup (of any weekday) or restore settles both.
TEST_F(BackupWeekday, WhatAKilledSwapLeftIsSettledAtTheNextBackup) {
    backUpThenChange();
    const std::string monday = weekday("1Montag");
    const std::map<std::string, std::string> previous = treeOf(monday);
    const std::string aside = schema::detail::oldWeekdayFolder(monday);
    const std::string work = schema::detail::newWeekdayFolder(monday);
    EXPECT_EQ(aside, backupFolder() + "/.1Montag.alt");
    EXPECT_EQ(work, backupFolder() + "/.1Montag.neu");

    // Killed between the two renames: the previous backup is aside, the new one complete.
    fs::rename(monday, aside);
    buildtest::writeBytes(work + "/Vertrag.dbf", "neu");
    setToday(2024, 3, 12);  // Tuesday
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    EXPECT_EQ(backuptest::treeChanges(previous, treeOf(monday)), "");
    EXPECT_EQ(buildtest::listing(backupFolder()).find(".1Montag"), std::string::npos)
        << buildtest::listing(backupFolder());

    // Killed after the new one took its place: the previous one beside it goes, the new one
    // stays; a work folder of a run killed while it wrote goes too.
    fs::create_directories(aside);
    buildtest::writeBytes(aside + "/Vertrag.dbf", "vorige");
    buildtest::writeBytes(work + "/Vertrag.dbf", "halb");
    const std::string restoreFolder = backupFolder();
    std::string why;
    EXPECT_TRUE(schema::DATENRESTORE(ctx(), &main_, log(), restoreFolder,
                                     rt::Date::fromYmd(2024, 3, 11), &why))
        << why;
    EXPECT_EQ(backuptest::treeChanges(previous, treeOf(monday)), "");
    EXPECT_EQ(buildtest::listing(backupFolder()).find(".1Montag"), std::string::npos)
        << buildtest::listing(backupFolder());
}

}  // namespace
