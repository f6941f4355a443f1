// The backup: weekday folders, the space check, what a backup folder holds, the log, the
// progress scale, and the decision at the end of the program.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backuptest_support.h"
#include "framework/inifile.h"
#include "main/backup/backupfiles.h"
#include "main/backup/backuprestore.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/date.h"

namespace {

namespace fs = std::filesystem;

class Backup : public backuptest::Scene {};

// A window that shows the log and wants to hear when a run changed it.
class LogOwner : public gui::Window {
    TARVIK_COMMANDS
public:
    explicit LogOwner(gui::Window* owner) : gui::Window(owner, gui::Placement::TopLevel) {}
    void REFRESHBACKUPDATEN() { ++refreshed; }
    int refreshed = 0;
};

}  // namespace

TARVIK_COMMAND_TABLE(LogOwner, gui::Window, {"REFRESHBACKUPDATEN", &LogOwner::REFRESHBACKUPDATEN})

namespace {

TEST(BackupText, KilobytesAreGroupedByThousands) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 KB"},          {999, "999 KB"},           {1000, "1.000 KB"},
        {12345, "12.345 KB"}, {1234567, "1.234.567 KB"}, {5000000000ull, "5.000.000.000 KB"},
    };
    for (const auto& [kb, text] : cases) EXPECT_EQ(schema::KBGROESSE(kb), text);
}

TEST(BackupText, WeekdayFoldersFollowTheDayOfWeek) {
    const char* expected[] = {"",          "7Sonntag",  "1Montag",
                              "2Dienstag", "3Mittwoch", "4Donnerstag",
                              "5Freitag",  "6Samstag",  ""};
    for (int dow = 0; dow <= 8; ++dow) EXPECT_EQ(schema::weekdayFolderName(dow), expected[dow]);
    EXPECT_EQ(schema::weekdayFolder("/srv/Sicherung/", rt::Date::fromYmd(2024, 3, 10)),
              "/srv/Sicherung/7Sonntag");
    EXPECT_EQ(schema::weekdayFolder("/srv/Sicherung", rt::Date::fromYmd(2024, 3, 11)),
              "/srv/Sicherung/1Montag");
    EXPECT_EQ(schema::weekdayFolder("/srv/Sicherung", rt::Date()), "");
}

TEST(BackupText, ProgressHasARangeAlsoForSmallData) {
    struct Case {
        std::uint64_t total;
        int maximum;
        std::uint64_t copied;
        int position;
    };
    const Case cases[] = {
        {0, 1, 0, 0},  // nothing to count: the bar still has a range
        {3, 3, 2, 2},  // below 100 KB the bar counts kilobytes
        {99, 99, 99, 99}, {100, 1, 100, 1},
        {250, 2, 199, 1},  // from 100 KB on, steps of 100 KB
        {250, 2, 250, 2}, {5678, 56, 1234, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const schema::detail::ProgressScale scale = schema::detail::progressScale(c.total);
        EXPECT_EQ(scale.maximum, c.maximum);
        EXPECT_EQ(scale.position(c.copied), c.position);
        EXPECT_LE(scale.position(c.total + 1000), scale.maximum);
    }
}

TEST_F(Backup, SpaceNeededCountsExactlyWhatTheBackupCopies) {
    // Tables the restore would take (the backup checks what it wrote), as large as their one
    // record makes them.
    const auto table = [](const std::string& path, std::uint16_t width) {
        buildtest::writeTable(path, {{"TEXT", 'C', width, 0}}, {{{{"TEXT", "a"}}}});
    };
    table(program("A.dbf"), 1000);                                         // 2 KB
    buildtest::writeBytes(program("A.DBT"), std::string(1, 'a'));          // 1 KB
    buildtest::writeBytes(program("A.ntx"), std::string(9000, 'a'));       // indexes are not copied
    buildtest::writeBytes(program("Tarvik.ini"), std::string(3000, 'a'));  // 3 KB
    buildtest::writeBytes(program("DokVW.num"), "17");                     // 1 KB
    buildtest::writeBytes(program("Backup.ini"), std::string(9000, 'a'));  // never copied
    buildtest::writeBytes(program("Fehler.log"), std::string(9000, 'a'));  // not the office's
    buildtest::writeBytes(program("Texte/Brief1.rtf"), std::string(2000, 'a'));        // 2 KB
    buildtest::writeBytes(program("Texte/Kunden/K1_0001.RTF"), std::string(10, 'a'));  // 1 KB
    buildtest::writeBytes(program("Texte/Kunden/Scan.pdf"), std::string(5000, 'a'));   // 5 KB
    buildtest::writeBytes(program("Texte/.tarvik-restore/Alt.rtf"), std::string(9000, 'a'));
    table(commission("P.dbf"), 1900);                                     // 2 KB
    buildtest::writeBytes(commission("Prov.ini"), std::string(10, 'a'));  // 1 KB
    writeDeclared(address("Adressen.dbf"), {{{{"Nname", "Huber"}, {"Memo", "seit 1998"}}}});
    writeDeclared(address("GesellA.dbf"), {});
    writeDeclared(address("Steuer.dbf"), {});
    buildtest::writeBytes(address("Fremd.dbf"), std::string(9000, 'a'));  // not ours
    std::uint64_t addressTables = 0;
    for (const char* file :
         {"Adressen.dbf", "Adressen.dbt", "GesellA.dbf", "GesellA.dbt", "Steuer.dbf", "Steuer.dbt"})
        if (fs::exists(address(file)))
            addressTables += (fs::file_size(address(file)) + 1023) / 1024;
    ASSERT_GE(addressTables, 4u);
    const std::uint64_t texts = 2 + 1 + 5;
    // The record of the folders the backup was made from.
    const std::uint64_t origin = 1;
    EXPECT_EQ(schema::SPEICHERBEDARF(ctx()),
              2u + 1 + 3 + 1 + texts + 2 + 1 + addressTables + origin);
    // With the address data in the program folder only the program and commission folders.
    ctx().data.addressFolder.clear();
    EXPECT_EQ(schema::SPEICHERBEDARF(ctx()), 2u + 1 + 3 + 1 + texts + 2 + 1 + origin);

    // The space shown is the space the backup takes.
    ctx().data.addressFolder = programFolder() + "/Orvath";
    prepareWeekdayFolders();
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    std::uint64_t written = 0;
    for (const auto& entry : fs::recursive_directory_iterator(weekday("1Montag")))
        if (entry.is_regular_file()) written += (entry.file_size() + 1023) / 1024;
    EXPECT_EQ(written, 2u + 1 + 3 + 1 + texts + 2 + 1 + addressTables + origin);
    EXPECT_EQ(buildtest::listing(weekday("1Montag", "Texte/Kunden")), "K1_0001.RTF Scan.pdf");

    setFreeKilobytes(77);
    EXPECT_EQ(schema::SPEICHERPLATZ(ctx(), backupFolder()), 77u);
    EXPECT_EQ(schema::SPEICHERPLATZ(ctx(), backupFolder() + "/gibt/es/nicht"), 77u);
    EXPECT_EQ(schema::SPEICHERPLATZ(ctx(), ""), 0u);
    ctx().freeBytes = nullptr;  // the system's figure
    EXPECT_GT(schema::SPEICHERPLATZ(ctx(), backupFolder()), 0u);
}

TEST_F(Backup, BackupIsRefusedWhenTheSpaceNeededIsNotLessThanTheFreeSpace) {
    writeSmallData();
    prepareWeekdayFolders();
    const std::uint64_t needed = schema::SPEICHERBEDARF(ctx());
    setFreeKilobytes(needed);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Datensicherung");
        EXPECT_FALSE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Datensicherung");
        EXPECT_EQ(script.shown()[0].text,
                  "Die Speicherplatzkapazität für die zu sichernden\r\nDaten ist nicht "
                  "ausreichend!\r\nBitte wählen Sie ein anderes Laufwerk.");
    }
    EXPECT_TRUE(logRecords().empty());
    EXPECT_TRUE(fs::is_empty(weekday("1Montag", "Prov")));
    setFreeKilobytes(needed + 1);
    EXPECT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    EXPECT_EQ(logRecords().size(), 1u);
}

TEST_F(Backup, BackupWritesTheWeekdayFolderWithoutTheCounterAndTheLog) {
    writeSmallData();
    prepareWeekdayFolders();
    setToday(2024, 3, 10);  // a Sunday
    // Stale copies from elsewhere must not stay in a backup folder either.
    buildtest::writeBytes(weekday("7Sonntag", "STEUB.DBF"), "alt");
    buildtest::writeBytes(weekday("7Sonntag", "Vertrag.DBF"), "alt");
    LogOwner owner(&main_);
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &owner, log(), backupFolder()));
    EXPECT_EQ(owner.refreshed, 1);

    // The weekday folder is written whole: its files carry the live names.
    EXPECT_EQ(buildtest::listing(weekday("7Sonntag")),
              "Adressdaten Herkunft.txt Prov Schaden.dbf Schaden.dbt Steuer.dbf Vertrag.dbf "
              "Vertrag.dbt");
    // The folders it was made from, for a restore into another folder.
    EXPECT_EQ(buildtest::bytesOf(weekday("7Sonntag", "Herkunft.txt")),
              "Programmordner=" + programFolder() + "\nTextordner=" + programFolder() +
                  "/Texte\nAdressordner=" + programFolder() + "/Orvath\n");
    EXPECT_EQ(buildtest::bytesOf(weekday("7Sonntag", "Vertrag.dbf")),
              buildtest::bytesOf(program("Vertrag.dbf")));
    EXPECT_EQ(buildtest::listing(weekday("7Sonntag", "Prov")), "ProvAbr.dbf");
    // The address tables in a folder of their own: the program folder's Steuer.dbf is another.
    EXPECT_EQ(buildtest::listing(weekday("7Sonntag", "Adressdaten")),
              "Adressen.dbf Adressen.dbt GesellA.dbf GesellA.dbt Steuer.dbf");
    EXPECT_EQ(buildtest::bytesOf(weekday("7Sonntag", "Adressdaten/Steuer.dbf")),
              buildtest::bytesOf(address("Steuer.dbf")));
    EXPECT_EQ(buildtest::bytesOf(weekday("7Sonntag", "Steuer.dbf")),
              buildtest::bytesOf(program("Steuer.dbf")));
    EXPECT_TRUE(fs::is_empty(weekday("1Montag", "Prov")));

    const std::string size = schema::KBGROESSE(schema::SPEICHERBEDARF(ctx()));
    setToday(2024, 3, 11);
    clock_.setNow({9, 0, 1, 0});
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &owner, log(), backupFolder()));
    EXPECT_EQ(
        logRecords(),
        (std::vector<std::string>{
            "1|20240310|14:05:09 Uhr|F|Backup der Daten wurde erfolgreich durchgeführt|" + size,
            "2|20240311|09:00:01 Uhr|F|Backup der Daten wurde erfolgreich durchgeführt|" + size}));
    EXPECT_EQ(log().recNo(), 1u);  // the log stands on its first entry again
    EXPECT_EQ(buildtest::listing(weekday("1Montag", "Prov")), "ProvAbr.dbf");
}

TEST_F(Backup, BackupIntoAMissingWeekdayFolderFailsAndSaysSoInTheLog) {
    writeSmallData();
    LogOwner owner(&main_);
    EXPECT_FALSE(schema::DATENBACKUP(ctx(), &owner, log(), backupFolder()));
    EXPECT_EQ(owner.refreshed, 1);
    EXPECT_EQ(
        logRecords(),
        (std::vector<std::string>{"1|20240311|14:05:09 Uhr|F|Fehler bei Backup aufgetreten|"}));
}

TEST_F(Backup, ABackupWithoutCommissionTablesIsNoFailure) {
    writeSmallData();
    prepareWeekdayFolders();
    fs::remove_all(commission(""));
    EXPECT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
}

TEST_F(Backup, TheLogKeepsTheLastSevenDaysAndNumbersOn) {
    writeSmallData();
    prepareWeekdayFolders();
    dbf::DbServer& l = log();
    const std::pair<int, int> entries[] = {{1, 8}, {2, 7}, {3, 6}, {4, 0}};  // LfdNr, days ago
    for (const auto& [number, daysAgo] : entries) {
        ASSERT_TRUE(l.append());
        l.fieldPut("LfdNr", rt::Value(double(number)));
        l.fieldPut("Datum", rt::Value(rt::today() - daysAgo));
        l.fieldPut("Meldung", rt::Value(std::string("alt")));
    }
    l.commit();
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, l, backupFolder()));
    std::vector<std::string> records = logRecords();
    ASSERT_EQ(records.size(), 3u);  // packed
    EXPECT_EQ(records[0].substr(0, 11), "3|20240305|");
    EXPECT_EQ(records[1].substr(0, 11), "4|20240311|");
    EXPECT_EQ(records[2].substr(0, 11), "5|20240311|");

    // A week later: everything is old; the numbering goes on from the last entry kept.
    setToday(2024, 3, 18);
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, l, backupFolder()));
    records = logRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].substr(0, 11), "6|20240318|");
}

TEST_F(Backup, ProgramEndBacksUpOnlyForTheLastUserAndAsTheSettingsSay) {
    writeSmallData();
    prepareWeekdayFolders();
    using Outcome = schema::EndOfProgramBackup;
    struct Case {
        const char* user;
        const char* autoValue;  // nullptr: no Backup.ini at all
        const char* hinweis;
        std::optional<gui::BoxAnswer> answer;
        Outcome outcome;
    };
    const Case cases[] = {
        {"1", "ja", "JA", std::nullopt, Outcome::Automatic},
        {"2", "JA", "JA", std::nullopt, Outcome::None},
        {"0", "NEIN", "JA", std::nullopt, Outcome::None},
        {"1", "NEIN", "ja", gui::BoxAnswer::Yes, Outcome::Offered},
        {"1", "NEIN", "JA", gui::BoxAnswer::No, Outcome::Declined},
        {"1", "NEIN", "NEIN", std::nullopt, Outcome::None},
        {"1", nullptr, nullptr, std::nullopt, Outcome::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + (c.autoValue ? c.autoValue : "-") + " " +
                     (c.hinweis ? c.hinweis : "-"));
        reorgtest::writeUserCounter(ctx().data, c.user);
        fs::remove(program("Backup.ini"));
        fs::remove(program("Backup.dbf"));
        fs::remove(program("Backup.ntx"));
        if (c.autoValue != nullptr) {
            fw::INIFILE(program("Backup.ini"))
                .WRITESTRING("Sicherung", "Auto", c.autoValue)
                .WRITESTRING("Erinnerung", "Hinweis", c.hinweis)
                .WRITESTRING("Backupverzeichnis", "Backup", backupFolder() + "/");
        }
        gui::test::ModalScript script;
        if (c.answer) script.expectBox(*c.answer, "Datensicherung am Programmende");
        EXPECT_EQ(schema::backupAtProgramEnd(ctx(), &main_), c.outcome);
        if (c.answer) {
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown()[0].boxKind, gui::BoxKind::Question);
            EXPECT_EQ(script.shown()[0].buttons, gui::BoxButtons::YesNo);
            EXPECT_EQ(script.shown()[0].title, "Datensicherung am Programmende");
            EXPECT_EQ(script.shown()[0].text,
                      "Soll vor dem Beenden eine Datensicherung durchgeführt werden?");
        }
        const bool backedUp = c.outcome == Outcome::Automatic || c.outcome == Outcome::Offered;
        EXPECT_EQ(buildtest::fileThere(program("Backup.dbf")) && logRecords().size() == 1,
                  backedUp);
    }
}

}  // namespace

namespace {

// The automatic backup at the end into a folder Backup.ini names that has no weekday folders yet
// makes them and backs up, quietly; one that fails (today's weekday name taken by a file) says
// so, naming the file, before the program ends, and its log says it failed.
TEST_F(Backup, ProgramEndMakesTheWeekdayFoldersAndSaysWhenTheBackupFailed) {
    writeSmallData();
    reorgtest::writeUserCounter(ctx().data, "1");
    fw::INIFILE(program("Backup.ini"))
        .WRITESTRING("Sicherung", "Auto", "JA")
        .WRITESTRING("Backupverzeichnis", "Backup", backupFolder() + "/");
    {
        gui::test::ModalScript quiet;
        EXPECT_EQ(schema::backupAtProgramEnd(ctx(), &main_), schema::EndOfProgramBackup::Automatic);
        EXPECT_TRUE(quiet.shown().empty());
    }
    EXPECT_TRUE(buildtest::fileThere(weekday("1Montag", "Vertrag.dbf")));
    EXPECT_TRUE(fs::is_directory(weekday("7Sonntag", "Prov")));

    // Tuesday's weekday name holds a file.
    setToday(2024, 3, 12);
    fs::remove_all(weekday("2Dienstag"));
    buildtest::writeBytes(weekday("2Dienstag"), "kein Ordner");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
    EXPECT_EQ(schema::backupAtProgramEnd(ctx(), &main_), schema::EndOfProgramBackup::Automatic);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_THAT(script.shown()[0].text, testing::HasSubstr("2Dienstag"));
    EXPECT_EQ(backuptest::rawBytes(weekday("2Dienstag")), "kein Ordner");
    const std::vector<std::string> records = logRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_THAT(records.back(), testing::HasSubstr("Fehler"));
}

}  // namespace
