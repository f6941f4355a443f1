// What a backup carries of the documents the registers name, and when it calls itself
// successful: outside the office only documents that are the office's (no private, hidden or
// linked file), inside it only what a restore would put back, nothing through a link out of the
// texts folder, each document left out named; and "erfolgreich" only for a backup the restore's
// own checks take, the weekday's previous backup kept otherwise.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backuptest_support.h"
#include "main/backup/backupfiles.h"
#include "main/backup/backuplog.h"
#include "main/backup/backuprestore.h"
#include "main/schema/tabledecl.h"
#include "framework/confirmedplaces.h"
#include "platform/gui/modalscript.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

using backuptest::rawBytes;
using backuptest::treeOf;

class BackupCarries : public backuptest::Scene {
protected:
    BackupCarries() {
        writeSmallData();
        prepareWeekdayFolders();
    }

    // A file with its bytes and permission bits, its folders made.
    static void writeFile(const std::string& path, const std::string& bytes,
                          fs::perms perms = fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read | fs::perms::others_read) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        fs::permissions(path, perms);
    }
    // The office's document register naming the places.
    void registerDocuments(const std::vector<std::string>& places) {
        std::vector<dbf::FieldSpec> fields = buildtest::specsOf(schema::declaredTable("DokVW.dbf"));
        for (dbf::FieldSpec& field : fields)
            if (field.name == "Ablage") field.length = 200;
        std::vector<buildtest::Row> rows;
        rows.reserve(places.size());
        for (const std::string& place : places) rows.push_back({{{"Ablage", place}}});
        buildtest::writeTable(program("DokVW.dbf"), fields, rows);
    }
    // Where the backup of today keeps a document filed at the absolute path.
    std::string kept(const std::string& document) const {
        return weekday("1Montag", "Ablage" + document);
    }

    testsupport::ScratchFolder home_{"home"};
    testsupport::ScratchFolder outside_{"ablage"};
};

// One register naming documents of every kind: the office's are carried, the others are left out
// and each is named with why; the backup is successful and the restore takes it.
TEST_F(BackupCarries, OnlyTheOfficesDocumentsAndEachOneLeftOutNamed) {
    constexpr fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;
    const std::string secret = "-----BEGIN OPENSSH PRIVATE KEY-----";
    struct Case {
        const char* what;
        std::string document;
        bool carried;
        const char* why = "";  // part of the reason told; "" when carried
    };
    const Case cases[] = {
        {"a scan the office may read", outside_.file("Scans/Police.pdf"), true},
        {"a scan in a sub-folder of the office", program("Scans/Antrag.pdf"), true},
        {"a private key in a hidden folder", home_.file(".ssh/id_rsa"), false, "verborgen"},
        {"a file in a hidden folder all may read", home_.file(".config/notiz.txt"), false,
         "verborgen"},
        {"a hidden file", home_.file(".netrc"), false, "verborgen"},
        {"a file only its owner may read", home_.file("Privat/Notiz.txt"), false, "privat"},
        {"a link to the key", home_.file("Schluessel.txt"), false, "symbolische Verknüpfung"},
        {"a way through a linked folder", home_.file("Weg/id_rsa"), false,
         "symbolische Verknüpfung"},
        {"a way that climbs", outside_.file("Scans/../Police.pdf"), false, "„.“ oder „..“"},
        {"a name relative to the texts that climbs out of them", "Kunden/../../../Police.pdf",
         false, "führt mit „..“ aus dem Ordner"},
        {"a mail template", program("Mailvorlagen/Serienbrief.txt"), false, "eigenen Dateien"},
        {"a file beside the tables", program("Notiz.pdf"), false, "eigenen Dateien"},
        {"a file in the backup folder", weekday("2Dienstag", "Alt.pdf"), false,
         "Sicherungsverzeichnis"},
    };
    writeFile(outside_.file("Scans/Police.pdf"), "Police");
    writeFile(program("Scans/Antrag.pdf"), "Antrag");
    writeFile(home_.file(".ssh/id_rsa"), secret, kPrivate);
    writeFile(home_.file(".config/notiz.txt"), "Notiz");
    writeFile(home_.file(".netrc"), "machine x password y");
    writeFile(home_.file("Privat/Notiz.txt"), "privat", kPrivate);
    fs::create_symlink(home_.file(".ssh/id_rsa"), home_.file("Schluessel.txt"));
    fs::create_directory_symlink(home_.file(".ssh"), home_.file("Weg"));
    writeFile(program("Mailvorlagen/Serienbrief.txt"), "Vorlage");
    writeFile(program("Notiz.pdf"), "Notiz");
    writeFile(weekday("2Dienstag", "Alt.pdf"), "alt");
    std::vector<std::string> places;
    for (const Case& c : cases) places.push_back(c.document);
    registerDocuments(places);
    // The clerk confirmed every place at this workstation: what is told is why the backup leaves
    // one out all the same.
    ASSERT_TRUE(fw::ConfirmedPlaces(ctx().office().tableFolders()).confirm(places));

    std::string told;
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder(), &told)) << told;
    EXPECT_EQ(told.rfind("Diese Dateien wurden nicht gesichert:\r\n", 0), 0u) << told;
    // The status list says so too: a backup that left a document out is no successful one.
    EXPECT_THAT(logRecords().back(),
                testing::HasSubstr(std::string(schema::detail::kBackupLogIncomplete)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string document = fs::path(c.document).lexically_normal().string();
        EXPECT_EQ(fs::exists(kept(document)), c.carried);
        if (c.carried) {
            EXPECT_EQ(told.find(c.document), std::string::npos);
        } else {
            EXPECT_THAT(told, testing::HasSubstr("Datei: " + c.document + "\r\nGrund: "));
            EXPECT_THAT(told, testing::HasSubstr(c.why));
        }
    }
    // Nothing of the key anywhere in the backup.
    for (const auto& [file, bytes] : treeOf(weekday("1Montag")))
        EXPECT_EQ(bytes.find(secret), std::string::npos) << file;

    // The restore takes it: the scan outside comes back where the clerk confirmed it.
    fs::remove(outside_.file("Scans/Police.pdf"));
    fs::remove(program("Scans/Antrag.pdf"));
    gui::test::ModalScript script;
    ASSERT_TRUE(schema::DATENRESTORE(ctx(), &main_, log(), backupFolder(), rt::today(), &told))
        << told;
    EXPECT_EQ(rawBytes(outside_.file("Scans/Police.pdf")), "Police");
    EXPECT_EQ(rawBytes(program("Scans/Antrag.pdf")), "Antrag");
}

// The register may come from a backup, another workstation or another program: a document it
// names outside the office at a place the clerk of this workstation never confirmed is neither
// read nor carried, and named. The backup at the program's end asks nothing; the backup dialog
// asks once, naming every such place ("Nein" preselected), and "Ja" confirms them.
TEST_F(BackupCarries, ADocumentOutsideAtAPlaceNotConfirmedIsCarriedOnlyAfterTheClerksYes) {
    const std::string secret = outside_.file("Privat/geheim.rtf");
    writeFile(secret, "{\\rtf1 geheim}");
    registerDocuments({secret});
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "the backup dialog, Nein" : "a run without a window");
        schema::BackupContext run = ctx();
        run.askAboutDocuments = dialog;
        gui::test::ModalScript script;
        if (dialog) script.expectBox(gui::BoxAnswer::No, secret);
        std::string told;
        ASSERT_TRUE(schema::DATENBACKUP(run, &main_, log(), backupFolder(), &told)) << told;
        EXPECT_THAT(told, testing::HasSubstr("Datei: " + secret + "\r\nGrund: "));
        EXPECT_THAT(told, testing::HasSubstr("nicht bestätigt"));
        EXPECT_FALSE(fs::exists(kept(secret)));
        if (dialog) {
            EXPECT_EQ(script.shown().at(0).onReturn, gui::BoxAnswer::No);
        }
    }
    schema::BackupContext run = ctx();
    run.askAboutDocuments = true;
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Yes, secret);
        std::string told;
        ASSERT_TRUE(schema::DATENBACKUP(run, &main_, log(), backupFolder(), &told)) << told;
        EXPECT_EQ(told, "");
        EXPECT_EQ(rawBytes(kept(secret)), "{\\rtf1 geheim}");
    }
    gui::test::ModalScript none;
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    EXPECT_EQ(rawBytes(kept(secret)), "{\\rtf1 geheim}");
}

// The texts folder is carried as it lies in the program folder: a link in it, or the folder
// itself as a link, is named and nothing it reaches is copied.
TEST_F(BackupCarries, NoLinkIsFollowedOutOfTheTextsFolder) {
    writeFile(home_.file(".ssh/id_rsa"), "geheim");
    writeFile(home_.file("Briefe/Fremd.rtf"), "fremd");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string named;
        std::vector<std::string> carried;
    };
    const Case cases[] = {
        {"a link to a file",
         [&] {
             writeFile(program("Texte/Kunden/K1.rtf"), "{\\rtf1 Brief}");
             fs::create_symlink(home_.file(".ssh/id_rsa"), program("Texte/Kunden/Schluessel.rtf"));
         },
         program("Texte/Kunden/Schluessel.rtf"),
         {"Texte/Kunden/K1.rtf"}},
        {"a link to a folder",
         [&] {
             writeFile(program("Texte/Kunden/K1.rtf"), "{\\rtf1 Brief}");
             fs::create_directory_symlink(home_.file("Briefe"), program("Texte/Gesell"));
         },
         program("Texte/Gesell"),
         {"Texte/Kunden/K1.rtf"}},
        {"the texts folder a link",
         [&] { fs::create_directory_symlink(home_.file("Briefe"), program("Texte")); },
         program("Texte"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(program("Texte"));
        c.arrange();
        std::string told;
        ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder(), &told)) << told;
        EXPECT_THAT(told, testing::HasSubstr("Datei: " + c.named + "\r\nGrund: "));
        EXPECT_THAT(told, testing::HasSubstr("symbolische Verknüpfung"));
        std::vector<std::string> texts;
        for (const auto& [file, bytes] : treeOf(weekday("1Montag")))
            if (file.starts_with("Texte/") && !file.ends_with("/")) texts.push_back(file);
        EXPECT_EQ(texts, c.carried);
    }
}

// A backup the restore would refuse is no success: it says which file and why, the log says it
// failed, and the weekday's previous backup stays as it was.
TEST_F(BackupCarries, ABackupTheRestoreWouldRefuseIsNotSuccessful) {
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    const std::map<std::string, std::string> previous = treeOf(backupFolder());
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string file;    // named in the outcome: the live file, which the clerk can mend
        const char* reason;  // part of why
        std::function<void()> tidy;
    };
    const std::string contracts = program("Vertrag.dbf");
    const std::string contractsBytes = rawBytes(contracts);
    const Case cases[] = {
        {"a table cut short", [&] { fs::resize_file(contracts, fs::file_size(contracts) - 10); },
         contracts, "kürzer",
         [&] { std::ofstream(contracts, std::ios::binary) << contractsBytes; }},
        {"a declared table of another structure",
         [&] {
             buildtest::writeTable(contracts, {{"VERSSPARTE", 'N', 10, 0}}, {});
         },
         contracts, "hat den Typ N statt C",
         [&] { std::ofstream(contracts, std::ios::binary) << contractsBytes; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        std::string told;
        EXPECT_FALSE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder(), &told));
        EXPECT_EQ(told.rfind("Die Sicherung ließe sich nicht zurückschreiben", 0), 0u) << told;
        EXPECT_THAT(told, testing::HasSubstr("Datei: " + c.file + "\r\nGrund: "));
        EXPECT_THAT(told, testing::HasSubstr(c.reason));
        EXPECT_EQ(backuptest::treeChanges(previous, treeOf(backupFolder())), "");
        EXPECT_THAT(logRecords().back(), testing::HasSubstr("Fehler bei Backup aufgetreten"));
        c.tidy();
    }
    EXPECT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
}

}  // namespace
