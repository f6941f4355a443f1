// Names a folder may hold go through backup and restore as they are: a backslash is part of a
// name, a name of the longest legal length fits the work files; a name with a control character
// is refused by name on both ways; and a system error reaches the clerk in German.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "backuptest_support.h"
#include "main/backup/backupfiles.h"
#include "main/schema/backuppaths.h"
#include "main/backup/backuprestore.h"
#include "platform/dbf/fileio.h"

namespace {

namespace fs = std::filesystem;

using backuptest::rawBytes;
using backuptest::treeOf;

class BackupNames : public backuptest::Scene {
protected:
    void writeRaw(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

// A name as long as a folder entry may be: 255 bytes with its ending.
std::string longestName(const std::string& ending) {
    return std::string(255 - ending.size(), 'L') + ending;
}

// A name the program would read as a drive or a way up when it took a backslash for a separator
// ("C:Akte.rtf", "x:\..\..\y.rtf") is a plain name on disk: carried and given back as it is, so
// that no clerk's letter is lost from a backup.
TEST_F(BackupNames, EveryLegalNameIsBackedUpAndRestoredAsItIs) {
    writeSmallData();
    prepareWeekdayFolders();
    const std::string kunden = program("Texte/Kunden/");
    // Relative to the customers' letters; "../" is the texts folder itself.
    const std::map<std::string, std::string> letters = {
        {"Angebot 1\\2.rtf", "{\\rtf1 Angebot}"},
        {"C:Akte.rtf", "{\\rtf1 Akte}"},
        {"../C:Akte.rtf", "{\\rtf1 Akte im Textordner}"},
        {"x:\\..\\..\\y.rtf", "{\\rtf1 y}"},
        {"\\Brief.rtf", "{\\rtf1 Brief}"},
        {"Angebot\\\\3.rtf", "{\\rtf1 drei}"},
        // A folder whose name holds a backslash, and a letter in it.
        {"Archiv\\2023/Brief.rtf", "{\\rtf1 Archiv}"},
        {longestName(".rtf"), "{\\rtf1 lang}"},
    };
    for (const auto& [name, bytes] : letters) writeRaw(kunden + name, bytes);
    // A foreign table of the longest name, with its memo file.
    const std::string longTable = longestName(".dbf");
    buildtest::writeTable(program(longTable), {{"NAME", 'C', 10, 0}, {"TEXT", 'M', 10, 0}},
                          {{{{"NAME", "lang"}, {"TEXT", "Memo"}}}});
    const std::string tableBytes = rawBytes(program(longTable));

    std::string why;
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder(), &why)) << why;
    for (const auto& [name, bytes] : letters)
        EXPECT_EQ(rawBytes(weekday("1Montag", "Texte/Kunden/" + name)), bytes) << name;
    // Each a plain name of its folder in the backup too: nothing of it read as a way out.
    EXPECT_FALSE(fs::exists(weekday("1Montag", "y.rtf")));
    EXPECT_FALSE(fs::exists(weekday("1Montag", "Texte/y.rtf")));
    EXPECT_EQ(rawBytes(weekday("1Montag", longTable)), tableBytes);

    for (const auto& [name, bytes] : letters) fs::remove(kunden + name);
    fs::remove(kunden + "Archiv\\2023");
    writeRaw(kunden + longestName(".rtf"), "geändert");
    buildtest::writeTable(program(longTable), {{"NAME", 'C', 10, 0}}, {});
    ASSERT_TRUE(schema::DATENRESTORE(ctx(), &main_, log(), backupFolder(), rt::today(), &why))
        << why;
    EXPECT_EQ(why, "");
    for (const auto& [name, bytes] : letters) EXPECT_EQ(rawBytes(kunden + name), bytes) << name;
    EXPECT_EQ(rawBytes(program(longTable)), tableBytes);
    // Nothing was made of a backslash read as a separator, or of a drive letter.
    EXPECT_FALSE(fs::exists(kunden + "Angebot 1"));
    EXPECT_FALSE(fs::exists(kunden + "Archiv"));
    EXPECT_FALSE(fs::exists(kunden + "x:"));
    EXPECT_FALSE(fs::exists(program("y.rtf")));
    EXPECT_FALSE(fs::exists(program("Texte/Akte.rtf")));
    EXPECT_FALSE(fs::exists(program("Texte/y.rtf")));
    EXPECT_FALSE(fs::exists("/Brief.rtf"));
    for (const auto& [file, bytes] : treeOf(programFolder()))
        EXPECT_EQ(file.find(".tarvik"), std::string::npos) << file;
}

// A live file whose name holds a line end or a tab fails the backup, named, before anything is
// written: the weekday's previous backup stays; a backup that holds such a name (copied by
// other means) is refused by name before anything is replaced.
TEST_F(BackupNames, ANameWithAControlCharacterIsRefusedByNameOnBothWays) {
    writeSmallData();
    prepareWeekdayFolders();
    ASSERT_TRUE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder()));
    const std::map<std::string, std::string> previous = treeOf(backupFolder());
    const std::string hostile = "X\nW\tAdressen.dbf\n.rtf";
    writeRaw(program("Texte/Kunden/" + hostile), "{\\rtf1 Brief}");
    std::string why;
    EXPECT_FALSE(schema::DATENBACKUP(ctx(), &main_, log(), backupFolder(), &why));
    EXPECT_THAT(why, testing::HasSubstr("Datei: " + program("Texte/Kunden/") +
                                        "X<Zeilenende>W<Tabulator>Adressen.dbf<Zeilenende>.rtf"));
    EXPECT_THAT(why, testing::HasSubstr("Steuerzeichen"));
    EXPECT_EQ(backuptest::treeChanges(previous, treeOf(backupFolder())), "");
    fs::remove(program("Texte/Kunden/" + hostile));

    struct Case {
        const char* what;
        std::string file;   // in the weekday folder
        std::string named;  // the name refused: the folder the walk does not enter
    };
    const Case cases[] = {
        {"a letter", "Texte/Kunden/" + hostile, "Texte/Kunden/" + hostile},
        {"a table", "X\nW\tAdressen.dbf\n.dbf", "X\nW\tAdressen.dbf\n.dbf"},
        {"a folder", "Texte/Kunden\n/Brief.rtf", "Texte/Kunden\n"},
    };
    const std::map<std::string, std::string> live = tableFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = weekday("1Montag", c.file);
        writeRaw(file, "fremd");
        EXPECT_FALSE(schema::DATENRESTORE(ctx(), &main_, log(), backupFolder(), rt::today(), &why));
        fs::remove(file);
        EXPECT_THAT(why, testing::HasSubstr(
                             "Datei: " + schema::detail::visibleName(weekday("1Montag", c.named)) +
                             "\r\n"));
        EXPECT_THAT(why, testing::HasSubstr("Steuerzeichen"));
        EXPECT_EQ(differences(tableFiles(), live), "");
        EXPECT_FALSE(fs::exists(program("Texte/Kunden/" + hostile)));
    }
}

// What the system says of a failed file step reaches the clerk in German words, never in the
// system's English.
TEST(BackupFailureText, SystemErrorsAreToldInGerman) {
    const std::pair<int, const char*> cases[] = {
        {ENAMETOOLONG, "Grund: Dateiname zu lang (Systemfehler 36)."},
        {EXDEV, "Grund: Fehler 18 des Systems."},
        {ELOOP, "Grund: Datei ist eine symbolische Verknüpfung (Systemfehler 40)."},
        {EHWPOISON, "Grund: Fehler 133 des Systems."},
        {ENOTDIR, "Grund: Pfad nicht gefunden (Systemfehler 20)."},
        {EBUSY, "Grund: Die Datei wird von einem anderen Programm oder Fenster benutzt."},
    };
    for (const auto& [code, reason] : cases) {
        SCOPED_TRACE(code);
        const std::string text = schema::detail::failureText(
            "/daten/Brief.rtf",
            dbf::IoError(code, "open", "/daten/Brief.rtf", "open /daten/Brief.rtf: English"));
        EXPECT_EQ(text, "Datei: /daten/Brief.rtf\r\n" + std::string(reason));
    }
}

}  // namespace
