// Where the registers of a backup (DokVW, TextVor) send its filed documents: a restore writes
// them inside the office only among its documents, outside it only where the clerk confirmed the
// place (before, or in the restore's question) and never where only a register names it, never
// among the program's own files (the mail templates included), never through a symbolic link or
// into a hidden folder, and a backup it refuses leaves every live file and every file outside as
// it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backuptest_support.h"
#include "main/backup/backupfiles.h"
#include "main/backup/backuprestore.h"
#include "framework/confirmedplaces.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/strings.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

using backuptest::rawBytes;
using backuptest::treeOf;

class RestorePlaces : public backuptest::Scene {
protected:
    RestorePlaces() {
        buildtest::writeBytes(outside_.file("Opfer.txt"), "vorher");
        fs::create_directories(outside_.file("autostart"));
    }

    std::string out(const std::string& name) const { return outside_.file(name); }

    // A document register as a backup or the office holds it, its ABLAGE wide enough for any
    // path of the test.
    static void writeRegister(const std::string& path, const std::vector<std::string>& places) {
        std::vector<dbf::FieldSpec> fields = buildtest::specsOf(schema::declaredTable("DokVW.dbf"));
        for (dbf::FieldSpec& field : fields)
            if (field.name == "Ablage") field.length = 200;
        std::vector<buildtest::Row> rows;
        rows.reserve(places.size());
        for (const std::string& place : places) rows.push_back({{{"Ablage", place}}});
        buildtest::writeTable(path, fields, rows);
    }

    // The backup of the small office with a letter, the office changed afterwards.
    void backUp() {
        writeSmallData();
        buildtest::writeBytes(program("Texte/Kunden/K1.rtf"), "{\\rtf1 gesichert}");
        prepareWeekdayFolders();
        ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
        fs::copy(weekday("1Montag"), pristine_.path(), fs::copy_options::recursive);
        backedUpContracts_ = rawBytes(program("Vertrag.dbf"));
    }
    void changeLive() {
        writeDeclared(program("Vertrag.dbf"), {{{{"Verssparte", "neu"}}}});
        buildtest::writeBytes(program("Texte/Kunden/K1.rtf"), "{\\rtf1 neu}");
    }
    // The weekday folder as the backup wrote it, with the documents the backup's register
    // names below Ablage.
    void plant(const std::vector<std::pair<std::string, std::string>>& documents,
               std::vector<std::string> extraPlaces = {}) {
        fs::remove_all(weekday("1Montag"));
        fs::copy(pristine_.path(), weekday("1Montag"), fs::copy_options::recursive);
        for (const auto& [place, bytes] : documents) {
            fs::create_directories(fs::path(weekday("1Montag", "Ablage" + place)).parent_path());
            std::ofstream(weekday("1Montag", "Ablage" + place), std::ios::binary) << bytes;
            extraPlaces.push_back(place);
        }
        writeRegister(weekday("1Montag", "DokVW.dbf"), extraPlaces);
    }

    bool restore(std::string& told) {
        return schema::DATENRESTORE(ctx(), &main_, log(), backupFolder(), rt::today(), &told);
    }

    testsupport::ScratchFolder outside_{"outside"};
    testsupport::ScratchFolder pristine_{"pristine"};
    std::string backedUpContracts_;
};

// A register entry that names a file of the office, a place through a link or in the backup
// folder, a name with a line end or a path that climbs: the backup is refused whole, naming its
// file and why, before anything is replaced. (The same road once replaced the live memo file of
// the customers after the tables had been checked.)
TEST_F(RestorePlaces, ARegisterEntryAmongTheProgramsFilesOrThroughALinkRefusesTheBackup) {
    backUp();
    fs::create_directory_symlink(programFolder(), out("zurDaten"));
    struct Case {
        const char* what;
        std::string place;
        const char* reason;
        std::function<void()> arrange = [] {};
        std::function<void()> tidy = [] {};
    };
    const std::string random(600, '\x5A');
    const Case cases[] = {
        {"the memo file of the customers", address("Adressen.dbt"), "eigenen Dateien"},
        {"the customer table", address("Adressen.dbf"), "eigenen Dateien"},
        {"a table in another case", program("VERTRAG.DBF"), "eigenen Dateien"},
        {"an index", program("Vertrag.ntx"), "eigenen Dateien"},
        {"the settings", program("Tarvik.ini"), "eigenen Dateien"},
        {"a file beside the tables", program("Notiz.pdf"), "eigenen Dateien"},
        {"a commission table", commission("ProvGB.dbf"), "eigenen Dateien"},
        {"a table in a sub-folder", program("Scans/Fremd.dbf"), "eigenen Dateien"},
        {"a letter of the texts folder", program("Texte/Kunden/K1.rtf"), "eigenen Dateien"},
        {"a mail template", program("Mailvorlagen/Anschreiben.txt"), "eigenen Dateien"},
        {"a mail template in another case", program("MAILVORLAGEN/Neu.txt"), "eigenen Dateien",
         [&] { fs::create_directories(program("Mailvorlagen")); },
         [&] { fs::remove_all(program("Mailvorlagen")); }},
        {"the backup folder", weekday("2Dienstag", "Vertrag.dbf"), "Sicherungsverzeichnis"},
        {"a link into the data", out("zurDaten/Scans/Police.pdf"), "symbolische Verknüpfung"},
        {"a link in the data", program("Scans/x.desktop"), "symbolische Verknüpfung",
         [&] { fs::create_directory_symlink(out("autostart"), program("Scans")); },
         [&] { fs::remove(program("Scans")); }},
        {"a name with a line end", out("Brief\nW\tAdressen.dbf"), "Steuerzeichen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        changeLive();
        c.arrange();
        plant({{c.place, random}});
        const std::map<std::string, std::string> live = treeOf(programFolder());
        const std::map<std::string, std::string> outside = treeOf(outside_.string());
        std::string told;
        EXPECT_FALSE(restore(told));
        EXPECT_THAT(told, testing::HasSubstr("Datei: " + weekday("1Montag", "Ablage")));
        EXPECT_THAT(told, testing::HasSubstr(c.reason));
        EXPECT_THAT(told, testing::HasSubstr("die Sicherung wird nicht zurückgeschrieben"));
        EXPECT_EQ(backuptest::treeChanges(live, treeOf(programFolder())), "");
        EXPECT_EQ(backuptest::treeChanges(outside, treeOf(outside_.string())), "");
        c.tidy();
    }
    // A register entry that climbs names no document of the backup: refused as well.
    changeLive();
    plant({{out("Opfer.txt"), random}}, {out("x/../Opfer.txt")});
    writeRegister(weekday("1Montag", "DokVW.dbf"), {out("x/../Opfer.txt")});
    std::string told;
    EXPECT_FALSE(restore(told));
    EXPECT_THAT(told, testing::HasSubstr("Kein Register der Sicherung nennt dieses Dokument"));
    EXPECT_EQ(rawBytes(out("Opfer.txt")), "vorher");
}

// Documents placed outside the data folders: where the clerk confirmed the place before they
// come back without a question; anywhere else only after the clerk confirmed the list naming
// each ("Nein" preselected), and on "Nein" the rest of the backup comes back and the outcome says
// which were left out; a "Ja" confirms the places for the next restore. A place whose way runs
// through a link is left out and named; a hidden one is never written.
TEST_F(RestorePlaces, DocumentsOutsideTheOfficeComeBackWhereTheClerkConfirmedThem) {
    backUp();
    fs::create_directories(out("echt"));
    fs::create_directory_symlink(out("echt"), out("verknuepft"));
    const std::string confirmed = out("Scans/Police.pdf");
    const std::string inside = program("Scans/Antrag.pdf");
    const std::vector<std::string> asked = {out("autostart/tarvik.desktop"), out("Neu.pdf")};
    const std::string linked = out("verknuepft/Scan.pdf");
    // No backup carries a hidden file; one planted in it is never written.
    const std::string hidden = out(".config/autostart/tarvik.desktop");
    ASSERT_TRUE(fw::ConfirmedPlaces(ctx().office().tableFolders()).confirm({confirmed}));
    const std::map<std::string, std::string> outsideBefore = treeOf(outside_.string());
    const auto plantAll = [&] {
        plant({{confirmed, "Police"},
               {inside, "Antrag"},
               {asked[0], "[Desktop Entry]\nExec=x"},
               {asked[1], "Neu"},
               {linked, "Scan"},
               {hidden, "[Desktop Entry]\nExec=y"}});
    };

    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        changeLive();
        plantAll();
        gui::test::ModalScript script;
        script.expectBox(confirm ? gui::BoxAnswer::Yes : gui::BoxAnswer::No,
                         "außerhalb der Datenverzeichnisse");
        std::string told;
        ASSERT_TRUE(restore(told)) << told;
        ASSERT_EQ(script.shown().size(), 1u);
        const gui::ShownModal& question = script.shown()[0];
        EXPECT_EQ(question.title, "Datenwiederherstellung");
        EXPECT_EQ(question.boxKind, gui::BoxKind::Question);
        EXPECT_EQ(question.buttons, gui::BoxButtons::YesNo);
        EXPECT_EQ(question.onReturn, gui::BoxAnswer::No);
        // The places in the box's scrolled list, one an item; none in its text.
        EXPECT_THAT(question.items, testing::UnorderedElementsAreArray(asked));
        for (const std::string& path : {confirmed, linked, hidden}) {
            EXPECT_EQ(question.text.find(path), std::string::npos) << path;
            EXPECT_THAT(question.items, testing::Not(testing::Contains(path)));
        }

        EXPECT_EQ(rawBytes(program("Vertrag.dbf")), backedUpContracts_);
        EXPECT_EQ(rawBytes(confirmed), "Police");
        EXPECT_EQ(rawBytes(inside), "Antrag");
        std::map<std::string, std::string> expected = outsideBefore;
        expected["Scans/"] = "";
        expected["Scans/Police.pdf"] = "Police";
        if (confirm) {
            expected["autostart/tarvik.desktop"] = "[Desktop Entry]\nExec=x";
            expected["Neu.pdf"] = "Neu";
        }
        EXPECT_EQ(backuptest::treeChanges(expected, treeOf(outside_.string())), "");
        EXPECT_THAT(told, testing::HasSubstr("Datei: " + linked + "\r\nGrund: "));
        EXPECT_THAT(told, testing::HasSubstr("symbolische Verknüpfung " + out("verknuepft")));
        EXPECT_EQ(told.find("nicht bestätigt") != std::string::npos, !confirm) << told;
        for (const std::string& path : asked)
            EXPECT_EQ(told.find(path) != std::string::npos, !confirm) << path;
        // Named by the register either way: "Nein" was about writing there.
        const std::vector<std::string> named = schema::detail::registeredDocuments(programFolder());
        for (const std::string& path : asked)
            EXPECT_NE(std::find(named.begin(), named.end(), path), named.end()) << path;
        EXPECT_NE(std::find(named.begin(), named.end(), confirmed), named.end());
        for (const std::string& path : asked) fs::remove(path);
        fs::remove_all(out("Scans"));
    }
    // Confirmed once, asked no more.
    changeLive();
    plantAll();
    std::string told;
    ASSERT_TRUE(restore(told)) << told;
    for (const std::string& path : asked) EXPECT_TRUE(fs::exists(path)) << path;
}

// Two restores in a row: a register entry that the first one brings in (its backup carried no
// file for it) does not make the place the office's own, so the second one, whose backup
// carries the file, asks before it writes there. After a "Nein" to the place the next restore
// asks again.
TEST_F(RestorePlaces, TwoRestoresInARowWriteNothingOutsideWithoutAQuestion) {
    backUp();
    const std::string place = out("Scans/Police.pdf");
    // The first: only the register entry, nothing to ask about.
    changeLive();
    plant({}, {place});
    std::string told;
    ASSERT_TRUE(restore(told)) << told;
    const std::vector<std::string> named = schema::detail::registeredDocuments(programFolder());
    EXPECT_NE(std::find(named.begin(), named.end(), place), named.end());
    EXPECT_FALSE(fs::exists(place));

    for (const gui::BoxAnswer answer : {gui::BoxAnswer::No, gui::BoxAnswer::Yes}) {
        SCOPED_TRACE(answer == gui::BoxAnswer::Yes ? "Ja" : "Nein");
        changeLive();
        plant({{place, "Police"}});
        gui::test::ModalScript script;
        script.expectBox(answer, place);
        ASSERT_TRUE(restore(told)) << told;
        EXPECT_EQ(fs::exists(place), answer == gui::BoxAnswer::Yes);
    }
    // Confirmed now: the next restore writes there without asking.
    changeLive();
    plant({{place, "Police, neu"}});
    ASSERT_TRUE(restore(told)) << told;
    EXPECT_EQ(rawBytes(place), "Police, neu");
}

// "Nein" to a place outside writes nothing there and takes nothing from the office: every row
// that names the place, however it is spelt, in the document register, the text register and the
// resubmissions comes back as the backup holds it, and the outcome names the file not written.
TEST_F(RestorePlaces, ANoWritesNothingOutsideAndKeepsEveryRowThatNamesThePlace) {
    backUp();
    buildtest::writeBytes(out("victim.txt"), "vorher");
    const std::string place = out("victim.txt");
    std::string backslashed = out("x/../Victim.Txt");
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const std::vector<std::string> spellings = {
        out("VICTIM.TXT"),
        out("Victim.txt"),
        outside_.string() + "//./victim.txt",
        backslashed,
        fs::path(place).lexically_relative(program("Texte")).string(),
    };
    // Each table as declared, the field that names the document wide enough for every spelling.
    const struct {
        const char* table;
        const char* field;
    } naming[] = {{"DokVW.dbf", "ABLAGE"}, {"TextVor.dbf", "ABLAGE"}, {"Datwv.dbf", "DABLAGE"}};
    const auto named = [&](const std::string& path, const char* field) {
        std::vector<std::string> places;
        dbf::DbServer t;
        if (!t.open(path, true, true)) return places;
        for (t.goTop(); !t.eof(); t.skip()) places.push_back(rt::alltrim(t.fieldText(field)));
        return places;
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        changeLive();
        // The backup carries the file under one spelling; its tables name it under all.
        plant({{out("VICTIM.TXT"), "ersetzt"}}, spellings);
        for (const auto& n : naming) {
            std::vector<dbf::FieldSpec> fields = buildtest::specsOf(schema::declaredTable(n.table));
            for (dbf::FieldSpec& field : fields)
                if (rt::upper(field.name) == n.field) field.length = 200;
            std::vector<buildtest::Row> rows;
            rows.reserve(spellings.size());
            for (const std::string& spelling : spellings) rows.push_back({{{n.field, spelling}}});
            buildtest::writeTable(weekday("1Montag", n.table), fields, rows);
        }
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, place);
        std::string told;
        ASSERT_TRUE(restore(told)) << told;
        EXPECT_THAT(told, testing::HasSubstr("wurden nicht zurückgeschrieben"));
        EXPECT_THAT(told, testing::HasSubstr("nennen sie weiterhin"));
        EXPECT_THAT(told, testing::HasSubstr(place));
        EXPECT_EQ(rawBytes(place), "vorher");
        for (const auto& n : naming)
            EXPECT_EQ(named(program(n.table), n.field), spellings) << n.table;
    }
}

}  // namespace
