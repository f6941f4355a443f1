// The restore: every table back byte for byte with its indexes rebuilt, the counter and the log
// left alone, the guard before anything is copied, and all or nothing when anything fails.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backuptest_support.h"
#include "main/backup/backuprestore.h"
#include "framework/confirmedplaces.h"
#include "framework/namedplaces.h"
#include "framework/commissiontables.h"
#include "framework/restore/check.h"
#include "framework/restore/finish.h"
#include "framework/restore/journal.h"
#include "framework/restore/log.h"
#include "main/schema/dateien.h"
#include "main/backup/backuptarget.h"
#include "main/backup/restorelist.h"
#include "main/backup/stagedrestore.h"
#include "main/schema/builders.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablecheck.h"
#include "platform/folder/heldfolders.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/strings.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

// Every index a declaration gives the table, against the table (the engine's full check).
std::string indexProblems(const std::string& table, const schema::TableDecl& declared) {
    std::vector<std::string> indexes;
    for (const schema::IndexDecl& index : declared.indexes)
        indexes.push_back((fs::path(table).parent_path() / index.fileName).string());
    std::string text;
    for (const std::string& problem : dbf::validateTable(table, indexes)) text += problem + "\n";
    return text;
}

class Restore : public backuptest::Scene {
protected:
    // Changes every kind of table after the backup: a record more, a record changed, a memo
    // changed, a table gone.
    void changeLiveData() {
        writeDeclared(
            program("Vertrag.dbf"),
            {{{{"Verssparte", "neu"}}}, {{{"Verssparte", "noch neuer"}}}, {{{"Verssparte", "x"}}}});
        writeDeclared(address("Adressen.dbf"),
                      {{{{"Nname", "Huber"}, {"Memo", "umgezogen nach Kiel"}}}});
        buildtest::writeTable(commission("ProvAbr.dbf"), {{"NAME", 'C', 20, 0}},
                              {{{{"NAME", "zweite Abrechnung"}}}});
        fs::remove(program("Schaden.dbf"));
        fs::remove(program("Schaden.dbt"));
    }

    bool restore(gui::Window* owner = nullptr) {
        return schema::DATENRESTORE(ctx(), owner != nullptr ? owner : &main_, log(), backupFolder(),
                                    rt::today());
    }

    // No staging or set-aside folder stays behind.
    void expectNoLeftovers() {
        for (const std::string& folder :
             {programFolder(), programFolder() + "/Prov", programFolder() + "/Orvath"})
            EXPECT_EQ(buildtest::listing(folder).find(".tarvik"), std::string::npos) << folder;
    }

    // The commission program's scheme table with the indexes it declares, as that program
    // builds them.
    void writeSchemes(const std::vector<std::string>& companies) {
        std::vector<buildtest::Row> rows;
        rows.reserve(companies.size());
        for (const std::string& company : companies)
            rows.push_back(
                {{{"Gesell", company}, {"Verssparte", "Leben"}, {"Schluessel", company}}});
        writeDeclared(commission("TabSchem.dbf"), rows);
        dbf::DbServer schemes;
        ASSERT_TRUE(schemes.open(commission("TabSchem.dbf"), false));
        for (const schema::IndexDecl& index : schema::commissionTable("TabSchem.dbf").indexes)
            ASSERT_TRUE(schemes.createIndex(commission(std::string(index.fileName)),
                                            std::string(index.key)));
        schemes.close();
    }

    // Every declared index of every table of the main program there is fits its table.
    void expectEveryIndexFits() {
        for (const schema::TableDecl& table : schema::allTables()) {
            const std::string path = ctx().data.tablePath(table);
            if (!path.empty() && fs::exists(path)) {
                EXPECT_EQ(indexProblems(path, table), "") << path;
            }
        }
    }

    std::string lastLogMessage() {
        const std::vector<std::string> records = logRecords();
        return records.empty() ? std::string() : records.back();
    }
};

TEST_F(Restore, BringsBackEveryTableByteForByteAndRebuildsTheIndexes) {
    reorgtest::writeUserCounter(ctx().data, "1");
    reorgtest::writeAndererPfad(ctx().data, "Nein");
    schema::DATEIEN(&main_, ctx().data).ANLEGEN(&main_, 0, "Voll");
    {
        dbf::DbServer contracts;
        ASSERT_TRUE(contracts.open(program("Vertrag.dbf")));
        ASSERT_TRUE(contracts.setIndex(program("Vertrag.ntx")));
        for (const char* line : {"Hausrat", "Kraftfahrt"}) {
            ASSERT_TRUE(contracts.append());
            contracts.fieldPut("Verssparte", rt::Value(std::string(line)));
            contracts.fieldPut("Notizen", rt::Value(std::string("Notiz zu ") + line));
        }
        contracts.close();
    }
    buildtest::writeTable(commission("ProvAbr.dbf"), {{"NAME", 'C', 20, 0}}, {{{{"NAME", "a"}}}});
    writeSchemes({"Nordlicht", "Weserhof"});
    prepareWeekdayFolders();
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    std::map<std::string, std::string> backedUp = tableFiles();
    backedUp.erase(program("SteuB.dbf"));

    // Afterwards: a contract more (written with the indexes open), a table gone, the counter
    // changed by the shell.
    {
        dbf::DbServer contracts;
        ASSERT_TRUE(contracts.open(program("Vertrag.dbf")));
        ASSERT_TRUE(contracts.setIndex(program("Vertrag.ntx")));
        ASSERT_TRUE(contracts.append());
        contracts.fieldPut("Verssparte", rt::Value(std::string("Leben")));
        contracts.close();
    }
    fs::remove(program("VHausr.dbf"));
    {
        // The commission program records a scheme more, its three indexes open.
        dbf::DbServer schemes;
        ASSERT_TRUE(schemes.open(commission("TabSchem.dbf")));
        for (const char* index : {"TabSch1.ntx", "TabSch2.ntx", "TabSch3.ntx"})
            ASSERT_TRUE(schemes.setIndex(commission(index)));
        ASSERT_TRUE(schemes.append());
        schemes.fieldPut("Gesell", rt::Value(std::string("Bergfried")));
        schemes.fieldPut("Schluessel", rt::Value(std::string("Bergfried")));
        schemes.close();
    }
    reorgtest::writeUserCounter(ctx().data, " 1");
    const std::string counter = buildtest::bytesOf(program("SteuB.dbf"));

    ASSERT_TRUE(restore());
    EXPECT_TRUE(handler_.seen.empty()) << handler_.descriptions();
    std::map<std::string, std::string> now = tableFiles();
    EXPECT_EQ(now[program("SteuB.dbf")], counter);
    now.erase(program("SteuB.dbf"));
    EXPECT_EQ(differences(now, backedUp), "");
    // The index that knew the third contract was rebuilt for the two restored ones.
    EXPECT_EQ(buildtest::indexFacts(program("Vertrag.dbf"), program("Vertrag.ntx")).keys, 2u);
    EXPECT_EQ(buildtest::indexFacts(program("Vertrag.dbf"), program("Vertrag9.ntx")).keys, 2u);
    // Every index of every table put back fits it, in the commission folder too.
    expectEveryIndexFits();
    EXPECT_EQ(indexProblems(commission("TabSchem.dbf"), schema::commissionTable("TabSchem.dbf")),
              "");
    EXPECT_EQ(buildtest::indexFacts(commission("TabSchem.dbf"), commission("TabSch3.ntx")).keys,
              2u);
    const std::vector<std::string> records = logRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_THAT(records[1], testing::StartsWith(
                                "2|20240311|14:05:09 Uhr|T|Daten erfolgreich wiederhergestellt|"));
    expectNoLeftovers();
}

TEST_F(Restore, LettersTemplatesSettingsAndCountersComeBackWithTheTables) {
    writeSmallData();
    prepareWeekdayFolders();
    const std::map<std::string, std::string> office = {
        {"Tarvik.ini", "[Start]\r\nAndererPfad=Ja\r\n"},
        {"Memo.ini", "[Memo]\r\nTage=14\r\n"},
        {"DokVW.num", "12"},
        {"TextVor.num", "3"},
        {"Texte/Brief1.rtf", "{\\rtf1 Vorlage}"},
        {"Texte/Kunden/200001HM2026_0001.RTF", "{\\rtf1 Brief}"},
        {"Texte/Kunden/Angebot/Scan.pdf", "%PDF"},
        {"Texte/Vermitt/BMakler.rtf", "{\\rtf1 Makler}"},
        {"Prov/Prov.ini", "[Prov]\r\n"},
    };
    for (const auto& [name, bytes] : office) buildtest::writeBytes(program(name), bytes);
    buildtest::writeBytes(program("Backup.ini"), "[Backupverzeichnis]\r\nBackup=alt\r\n");
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    EXPECT_FALSE(buildtest::fileThere(weekday("1Montag", "Backup.ini")));

    // Damage: the letters folder gone, settings overwritten, a counter lost, the templates
    // folder emptied; a letter written since and the backup's own settings changed.
    fs::remove_all(program("Texte/Kunden"));
    fs::remove(program("Texte/Brief1.rtf"));
    fs::remove(program("DokVW.num"));
    buildtest::writeBytes(program("Tarvik.ini"), "kaputt");
    buildtest::writeBytes(program("Prov/Prov.ini"), "kaputt");
    buildtest::writeBytes(program("Texte/Vermitt/B2_0001.RTF"), "{\\rtf1 neu}");
    buildtest::writeBytes(program("Backup.ini"), "[Backupverzeichnis]\r\nBackup=neu\r\n");

    ASSERT_TRUE(restore());
    for (const auto& [name, bytes] : office)
        EXPECT_EQ(buildtest::bytesOf(program(name)), bytes) << name;
    EXPECT_EQ(buildtest::bytesOf(program("Texte/Vermitt/B2_0001.RTF")), "{\\rtf1 neu}");
    EXPECT_EQ(buildtest::bytesOf(program("Backup.ini")), "[Backupverzeichnis]\r\nBackup=neu\r\n");
    expectNoLeftovers();
    for (const char* folder : {"Texte", "Texte/Kunden", "Texte/Kunden/Angebot", "Texte/Vermitt"})
        EXPECT_EQ(buildtest::listing(program(folder)).find(".tarvik"), std::string::npos) << folder;
}

TEST_F(Restore, WhatWasDeletedBeforeTheWeekdaysLastBackupStaysDeleted) {
    writeSmallData();
    prepareWeekdayFolders();
    buildtest::writeBytes(program("Texte/Kunden/200001HM2026_0001.RTF"), "{\\rtf1 weg}");
    buildtest::writeBytes(program("Texte/Kunden/200001HM2026_0002.RTF"), "{\\rtf1 bleibt}");
    buildtest::writeBytes(program("Texte/Kunden/Angebot/Scan.pdf"), "%PDF");
    buildtest::writeTable(program("Alt.dbf"), {{"NAME", 'C', 10, 0}}, {});
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    ASSERT_TRUE(buildtest::fileThere(weekday("1Montag", "Texte/Kunden/Angebot/Scan.pdf")));

    // A week later, the same weekday: a letter, a folder of documents and a table deleted, and
    // a half-written copy of a dead backup run lying in the weekday folder.
    fs::remove(program("Texte/Kunden/200001HM2026_0001.RTF"));
    fs::remove_all(program("Texte/Kunden/Angebot"));
    fs::remove(program("Alt.dbf"));
    buildtest::writeBytes(weekday("1Montag", "Texte/.Brief1.rtf.copy"), "halb");
    setToday(2024, 3, 18);
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    EXPECT_EQ(buildtest::listing(weekday("1Montag", "Texte")), "Kunden");
    EXPECT_EQ(buildtest::listing(weekday("1Montag", "Texte/Kunden")), "200001HM2026_0002.RTF");
    EXPECT_FALSE(buildtest::fileThere(weekday("1Montag", "Alt.dbf")));
    std::uint64_t written = 0;
    for (const auto& entry : fs::recursive_directory_iterator(weekday("1Montag")))
        if (entry.is_regular_file()) written += (entry.file_size() + 1023) / 1024;
    EXPECT_EQ(written, schema::SPEICHERBEDARF(ctx()));

    ASSERT_TRUE(restore());
    EXPECT_EQ(buildtest::listing(program("Texte/Kunden")), "200001HM2026_0002.RTF");
    EXPECT_FALSE(buildtest::fileThere(program("Alt.dbf")));
}

TEST_F(Restore, DocumentsFiledOutsideTheTextsFolderComeBackWhereTheClerkFiledThem) {
    writeSmallData();
    prepareWeekdayFolders();
    const buildtest::Scratch elsewhere;
    const std::string scan = elsewhere.path() + "/Scans/Police Roth.pdf";
    const std::string filedLetter = elsewhere.path() + "/Briefe/K1.RTF";
    buildtest::writeBytes(scan, "%PDF Police");
    buildtest::writeBytes(filedLetter, "{\\rtf1 Brief}");
    buildtest::writeBytes(program("Texte/Kunden/K2.RTF"), "{\\rtf1 innen}");
    writeDeclared(program("DokVW.dbf"), {{{{"Ablage", scan}}},
                                         {{{"Ablage", "Kunden\\K2.RTF"}}},
                                         {{{"Ablage", elsewhere.path() + "/fehlt.pdf"}}},
                                         {{{"Ablage", scan}}}});
    writeDeclared(program("TextVor.dbf"), {{{{"Ablage", filedLetter}}}});
    // The clerk filed them there: a backup at this workstation reads them, a restore puts them
    // back without asking.
    ASSERT_TRUE(fw::ConfirmedPlaces(ctx().office().tableFolders()).confirm({scan, filedLetter}));
    const std::uint64_t needed = schema::SPEICHERBEDARF(ctx());
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    EXPECT_EQ(buildtest::bytesOf(weekday("1Montag", "Ablage" + scan)), "%PDF Police");
    EXPECT_EQ(buildtest::bytesOf(weekday("1Montag", "Ablage" + filedLetter)), "{\\rtf1 Brief}");
    EXPECT_FALSE(
        buildtest::fileThere(weekday("1Montag", "Ablage" + program("Texte/Kunden/K2.RTF"))))
        << "the texts folder travels once, as Texte";
    std::uint64_t written = 0;
    for (const auto& entry : fs::recursive_directory_iterator(weekday("1Montag")))
        if (entry.is_regular_file()) written += (entry.file_size() + 1023) / 1024;
    EXPECT_EQ(written, needed);

    fs::remove_all(elsewhere.path() + "/Scans");
    buildtest::writeBytes(filedLetter, "kaputt");
    ASSERT_TRUE(restore());
    EXPECT_EQ(buildtest::bytesOf(scan), "%PDF Police");
    EXPECT_EQ(buildtest::bytesOf(filedLetter), "{\\rtf1 Brief}");
    EXPECT_EQ(buildtest::listing(elsewhere.path() + "/Scans"), "Police Roth.pdf");
}

// A backup restored into another folder (a second firm, a new computer): the places its
// registers give below the folder it was made from are the office's own afterwards, a template
// below the texts folder kept relative to it, a document elsewhere in the office at the same
// place below the new folder; opened through the one road from a register's row to a file, the
// office reads its own files, never the old folder's, and nothing is asked.
TEST_F(Restore, AnOfficeRestoredIntoAnotherFolderOpensItsOwnTemplatesAndDocuments) {
    writeSmallData();
    prepareWeekdayFolders();
    // Short places were stored absolute.
    const std::string oldTemplate = program("Texte/Kunden/U.rtf");
    const std::string oldScan = program("Scans/P.pdf");
    ASSERT_LE(oldTemplate.size(), 60u);
    buildtest::writeBytes(oldTemplate, "{\\rtf1 Vorlage der Sicherung}");
    buildtest::writeBytes(oldScan, "%PDF Police");
    writeDeclared(program("TextVor.dbf"), {{{{"Ablage", oldTemplate}}}});
    writeDeclared(program("DokVW.dbf"), {{{{"Ablage", oldScan}}}, {{{"Ablage", "Kunden\\U.rtf"}}}});
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    // The old office goes on working in its folder.
    buildtest::writeBytes(oldTemplate, "{\\rtf1 Vorlage des alten Ordners}");

    const buildtest::Scratch moved;
    schema::BackupContext there;
    there.data = moved.context();
    there.data.mailFolder.clear();
    there.freeBytes = [](const std::string&) -> std::optional<std::uint64_t> { return 1ull << 40; };
    fs::create_directory(moved.path() + "/Prov");
    schema::backupFolderChosen(there, backupFolder());
    schema::BACKUPDBF(there.data, "Voll");
    dbf::DbServer movedLog;
    ASSERT_TRUE(schema::openBackupLog(there, movedLog));
    std::string told;
    {
        gui::test::ModalScript script;  // nothing of the old folder is asked about
        ASSERT_TRUE(
            schema::DATENRESTORE(there, &main_, movedLog, backupFolder(), rt::today(), &told))
            << told;
    }
    movedLog.close();

    const auto places = [&](const char* table) {
        std::vector<std::string> out;
        dbf::DbServer registered;
        EXPECT_TRUE(registered.open(moved.path() + "/" + table, true, true));
        for (registered.goTop(); !registered.eof(); registered.skip())
            out.push_back(rt::trim(registered.fieldGet("ABLAGE").asString()));
        return out;
    };
    const std::string newScan = moved.path() + "/Scans/P.pdf";
    EXPECT_EQ(places("TextVor.dbf"), std::vector<std::string>{"Kunden/U.rtf"});
    EXPECT_EQ(places("DokVW.dbf"), (std::vector<std::string>{newScan, "Kunden\\U.rtf"}));
    EXPECT_EQ(buildtest::bytesOf(newScan), "%PDF Police");
    EXPECT_EQ(buildtest::bytesOf(oldTemplate), "{\\rtf1 Vorlage des alten Ordners}");

    const fw::OfficeFolders office = there.office();
    gui::test::ModalScript none;
    for (const std::string& stored : {places("TextVor.dbf").at(0), places("DokVW.dbf").at(1)}) {
        fw::NameRequest request;
        request.stored = stored;
        const fw::PlaceToUse place = fw::placeToUse(office, request);
        EXPECT_EQ(place.path, moved.path() + "/Texte/Kunden/U.rtf");
        EXPECT_EQ(buildtest::bytesOf(place.path), "{\\rtf1 Vorlage der Sicherung}");
    }
}

TEST_F(Restore, ATableHeldOpenElsewhereLeavesEveryLiveFileAsItWas) {
    writeSmallData();
    prepareWeekdayFolders();
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    const std::map<std::string, std::string> backedUp = tableFiles();
    changeLiveData();
    const std::map<std::string, std::string> live = tableFiles();
    {
        // The commission program has its table open: the files of the program folder, moved
        // first, must go back.
        dbf::DbServer elsewhere;
        ASSERT_TRUE(elsewhere.open(commission("ProvAbr.dbf")));
        std::string why;
        EXPECT_FALSE(schema::DATENRESTORE(ctx(), &main_, log(), backupFolder(), rt::today(), &why));
        EXPECT_THAT(why, testing::HasSubstr("Datei: " + commission("ProvAbr.dbf")));
        EXPECT_THAT(why, testing::HasSubstr("anderen Programm oder Fenster benutzt"));
        EXPECT_EQ(differences(tableFiles(), live), "");
        expectNoLeftovers();
        EXPECT_EQ(lastLogMessage(),
                  "2|20240311|14:05:09 Uhr|T|Fehler bei Datenwiederherstellung aufgetreten|");
        EXPECT_FALSE(buildtest::fileThere(program("Vertrag.ntx")));  // no index run
    }
    ASSERT_TRUE(restore());
    std::map<std::string, std::string> now = tableFiles();
    for (const auto& [file, bytes] : backedUp) EXPECT_EQ(now[file], bytes) << file;
    // The index run followed, in every folder restored.
    EXPECT_EQ(buildtest::indexFacts(program("Vertrag.dbf"), program("Vertrag.ntx")).keys, 2u);
    EXPECT_EQ(buildtest::indexFacts(address("Adressen.dbf"), address("Adressnr.ntx")).keys, 1u);
}

TEST_F(Restore, EveryFailingStepOfCopyOrSwapLeavesTheLiveFilesAsTheyWere) {
    writeSmallData();
    prepareWeekdayFolders();
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    changeLiveData();
    const std::map<std::string, std::string> live = tableFiles();
    for (int failAt = 1;; ++failAt) {
        SCOPED_TRACE(failAt);
        backuptest::FailingRename files(failAt);
        ctx().data.fileSystem = &files;
        const bool restored = restore();
        ctx().data.fileSystem = nullptr;
        if (restored) {
            EXPECT_GT(failAt, 20);  // staging copies and the swap were all tried
            // The rename failed in the index run: its journal waits for the next start, which
            // builds the index the restore could not.
            EXPECT_FALSE(handler_.seen.empty());
            EXPECT_TRUE(fs::exists(program(std::string(fw::kRestoreJournalName))));
            // Not called successful before its indexes fit; the start says who finished it.
            EXPECT_THAT(logRecords().back(),
                        testing::HasSubstr(std::string(fw::kRestoreLogIndexesLeft)));
            log().close();  // the next start is another program
            fw::finishInterruptedRestoreAtStart(
                fw::officeFoldersWith(programFolder(), address("")));
            expectEveryIndexFits();
            expectNoLeftovers();
            EXPECT_THAT(logRecords().back(),
                        testing::HasSubstr(std::string(fw::kRestoreLogFinishedAtStart)));
            break;
        }
        expectNoLeftovers();
        ASSERT_EQ(differences(tableFiles(), live), "");
        ASSERT_LT(failAt, 100);
    }
}

// A journal left as a symbolic link (to a file outside the office) is never written through: the
// restore sets it aside, says so, and writes its own journal in its place.
TEST_F(Restore, AJournalThatIsALinkIsSetAsideAndNeverWrittenThrough) {
    writeSmallData();
    prepareWeekdayFolders();
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    changeLiveData();
    const testsupport::ScratchFolder outside("restore-outside");
    const fs::path target = outside.path() / "Lebenslauf.txt";
    buildtest::writeBytes(target.string(), "bleibt");
    fs::create_symlink(target, program(std::string(fw::kRestoreJournalName)));
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Sie ist eine symbolische Verknüpfung.");
        ASSERT_TRUE(restore());
    }
    EXPECT_EQ(buildtest::bytesOf(target.string()), "bleibt");
    EXPECT_TRUE(fs::is_symlink(program(std::string(fw::kIgnoredJournalName))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(program(std::string(fw::kRestoreJournalName)))));
    expectEveryIndexFits();
}

TEST_F(Restore, ADiskRunningFullWhileStagingChangesNothing) {
    writeSmallData();
    prepareWeekdayFolders();
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    changeLiveData();
    const std::map<std::string, std::string> live = tableFiles();
    dbf::FaultyFileSystem faulty;
    faulty.limitGrowth(600);
    ctx().data.fileSystem = &faulty;
    EXPECT_FALSE(restore());
    ctx().data.fileSystem = nullptr;
    EXPECT_EQ(differences(tableFiles(), live), "");
    expectNoLeftovers();
}

TEST_F(Restore, TheGuardRunsBeforeAnythingIsCopied) {
    writeSmallData();
    prepareWeekdayFolders();
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    changeLiveData();
    const std::map<std::string, std::string> live = tableFiles();
    const std::size_t entries = logRecords().size();
    for (int refusal = 0; refusal < 2; ++refusal) {
        SCOPED_TRACE(refusal);
        std::unique_ptr<reorgtest::RegisteredWindow> window;
        if (refusal == 0) {
            window = std::make_unique<reorgtest::RegisteredWindow>(main_, "DTAADRESS");
        } else {
            reorgtest::writeUserCounter(ctx().data, "2");
        }
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Reorganisation");
        EXPECT_FALSE(restore());
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text,
                  "Achtung zur Reorganisation dürfen weder Datei-Fenster geöffnet sein, noch "
                  "andere User an anderen Rechnern angemeldet sein!  ");
        std::map<std::string, std::string> now = tableFiles();
        std::map<std::string, std::string> before = live;
        now.erase(program("SteuB.dbf"));
        before.erase(program("SteuB.dbf"));
        EXPECT_EQ(differences(now, before), "");
        EXPECT_EQ(logRecords().size(), entries);
    }
}

TEST_F(Restore, ABackupOfTheOldLayoutBringsBackOnlyTheAddressTableToTheAddressFolder) {
    writeSmallData();
    prepareWeekdayFolders();
    // Such a backup holds the address folder's Adressen among the program folder's tables.
    for (const char* name : {"Vertrag.dbf", "Vertrag.dbt", "Steuer.dbf"})
        fs::copy_file(program(name), weekday("1Montag", name));
    fs::copy_file(address("Adressen.dbf"), weekday("1Montag", "ADRESSEN.DBF"));
    fs::copy_file(address("Adressen.dbt"), weekday("1Montag", "ADRESSEN.DBT"));
    const std::string addressSteuer = buildtest::bytesOf(address("Steuer.dbf"));
    const std::string addresses = buildtest::bytesOf(address("Adressen.dbf"));
    changeLiveData();
    ASSERT_TRUE(restore());
    EXPECT_EQ(buildtest::bytesOf(address("Adressen.dbf")), addresses);
    EXPECT_EQ(buildtest::bytesOf(address("Steuer.dbf")), addressSteuer);
    EXPECT_EQ(buildtest::bytesOf(program("Steuer.dbf")),
              buildtest::bytesOf(weekday("1Montag", "Steuer.dbf")));
    expectNoLeftovers();
}

TEST_F(Restore, AWeekdayWithoutABackupFailsWithoutIndexRunAndAnEmptyDateDoesNothing) {
    writeSmallData();
    prepareWeekdayFolders();
    const std::map<std::string, std::string> live = tableFiles();
    EXPECT_FALSE(restore());
    EXPECT_EQ(lastLogMessage(),
              "1|20240311|14:05:09 Uhr|T|Fehler bei Datenwiederherstellung aufgetreten|");
    EXPECT_FALSE(buildtest::fileThere(program("Vertrag.ntx")));
    EXPECT_EQ(differences(tableFiles(), live), "");

    EXPECT_FALSE(schema::DATENRESTORE(ctx(), &main_, log(), backupFolder(), rt::Date()));
    EXPECT_EQ(logRecords().size(), 1u);
}

}  // namespace

namespace {

// The commission folder is a link to another office's: the restore names where it leads and
// writes there only after the clerk said yes; after a no nothing there has changed.
TEST_F(Restore, ALinkedDataFolderIsWrittenOnlyAfterTheClerkConfirmedWhereItLeads) {
    writeSmallData();
    prepareWeekdayFolders();
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    changeLiveData();
    const testsupport::ScratchFolder other("restore-other-office");
    const fs::path elsewhere = fs::path(other.path()) / "Prov";
    const std::string prov = programFolder() + "/Prov";
    fs::rename(prov, elsewhere);
    fs::create_directory_symlink(elsewhere, prov);
    const std::map<std::string, std::string> before = backuptest::treeOf(elsewhere.string());
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, elsewhere.string());
        std::string told;
        EXPECT_FALSE(
            schema::DATENRESTORE(ctx(), &main_, log(), backupFolder(), rt::today(), &told));
        EXPECT_EQ(told, schema::detail::kLinkedDataFolderDeclined);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_NE(script.shown()[0].text.find(prov + " führt nach"), std::string::npos)
            << script.shown()[0].text;
    }
    EXPECT_EQ(backuptest::treeOf(elsewhere.string()), before);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Yes, elsewhere.string());
        EXPECT_TRUE(restore());
    }
    EXPECT_NE(backuptest::treeOf(elsewhere.string()), before);
}

// The live folders a restore lists to spell the backup's names as the disk does are the
// office's as held: a commission folder exchanged for a link after the start lists nothing of
// where it leads, and no name found there stands in the restore's list.
TEST_F(Restore, TheLiveFoldersAreListedAsHeldNeverWhereALinkLeads) {
    writeSmallData();
    prepareWeekdayFolders();
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    const auto held = [](const std::string& folder) {
        return os::HeldFolder{folder,
                              std::make_shared<const os::Folder>(*os::Folder::open(folder))};
    };
    const std::string prov = programFolder() + "/Prov";
    std::vector<os::HeldFolder> previous = os::holdFolders({held(programFolder()), held(prov)});
    const testsupport::ScratchFolder other("restore-linked-prov");
    std::ofstream(other.file("PROVABR.DBF")) << "fremd";
    fs::rename(prov, prov + ".alt");
    fs::create_directory_symlink(other.path(), prov);
    const schema::detail::RestoreList list = schema::detail::restoreList(ctx(), weekday("1Montag"));
    os::holdFolders(std::move(previous));
    bool listed = false;
    for (const schema::detail::RestoredFile& file : list.files) {
        EXPECT_NE(file.name, "PROVABR.DBF") << file.from;
        listed = listed || file.name == "ProvAbr.dbf";
    }
    EXPECT_TRUE(listed);
}

}  // namespace
