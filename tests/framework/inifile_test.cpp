// INIFILE's typed reads and writes: file names, numbers, scrambled and OEM values, win.ini.
#include "framework/inifile.h"

#include "platform/os/oserror.h"
#include "platform/os/paths.h"
#include "platform/runtime/value.h"
#include "tests/platform/os/scratchfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using fw::INIFILE;
using fw::WININIFILE;
using os::testing::readBytes;
using os::testing::ScopedCurrentFolder;
using os::testing::writeBytes;
using testsupport::ScratchFolder;

// Drives INIFILE from both ends: a test writes bytes and reads them through the typed getters, or
// writes through the object and compares the file byte for byte. Names go in and out as UTF-8
// while the file holds Windows-1252, or OEM bytes for the OEM pair, so expected texts and expected
// bytes differ. The fixture supplies a scratch folder and a path in it; the file itself does not
// exist until a test writes it. Settings that reach beyond the folder, such as the drive root or
// the Windows folder, are put back within the test that changes them.
class IniFileTest : public ::testing::Test {
protected:
    ScratchFolder dir;
    std::string file = dir / "Test.ini";
};

// A name without a folder gets the current one, backslashes become slashes, and ".INI" is added
// when the name has no dot. A dot in a folder counts too, so "C:\My.Dir\Settings" stays without an
// extension.
TEST_F(IniFileTest, ConstructorNamesTheFile) {
    ScopedCurrentFolder cwd(dir.string());
    std::string here = os::currentFolder();
    struct Case {
        const char* name;
        std::string fullPath;
    } cases[] = {
        {"Memo.ini", here + "/Memo.ini"},
        {"Memo", here + "/Memo.INI"},
        {"Prov\\Selvane.ini", here + "/Prov/Selvane.ini"},
        {"C:\\PROG\\Memo.ini", "/PROG/Memo.ini"},
        {"C:\\PROG\\Memo", "/PROG/Memo.INI"},
        {"C:\\My.Dir\\Settings", "/My.Dir/Settings"},
        {"/etc/tarvik/x.ini", "/etc/tarvik/x.ini"},
    };
    for (const Case& c : cases) EXPECT_EQ(INIFILE(c.name).FULLPATH(), c.fullPath) << c.name;

    INIFILE bare("Memo.ini");
    // The root already ends in a separator, so joining it blindly would give "//Memo.ini".
    ScopedCurrentFolder elsewhere("/");
    EXPECT_EQ(bare.FULLPATH(), here + "/Memo.ini") << "fixed when the object was made";
    EXPECT_EQ(INIFILE("Memo.ini").FULLPATH(), "/Memo.ini") << "in the root: one separator";
}

TEST_F(IniFileTest, ANameWithADriveIsNotPrefixedWithTheCurrentFolder) {
    std::string previous = os::setDriveRoot('C', dir.string());
    ScopedCurrentFolder cwd("/");
    INIFILE ini("C:\\Prog\\Memo.ini");
    // The object took its path when it was made, so the drive root can go back before the path is
    // checked.
    os::setDriveRoot('C', previous);
    EXPECT_EQ(ini.FULLPATH(), dir / "Prog/Memo.ini");
}

TEST_F(IniFileTest, FindsTheFileIgnoringCase) {
    writeBytes(dir / "TARVIK.INI", "[Info]\r\nAnzeige=Ja\r\n");
    INIFILE ini(dir / "Tarvik.ini");
    EXPECT_EQ(ini.GETSTRING("info", "ANZEIGE"), "Ja");
    ini.WRITESTRING("Info", "Anzeige", "Nein");
    // The write has to land in the file found under the other spelling. A second file named as the
    // caller spelled it would leave two sets of settings on a file system that tells case apart.
    EXPECT_EQ(readBytes(dir / "TARVIK.INI"), "[Info]\r\nAnzeige=Nein\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "Tarvik.ini"));
}

TEST_F(IniFileTest, TextReadsAndTheirConversions) {
    // The literals are split because a \x escape swallows all hex digits after it: "\xFCdenscheid"
    // would take the "de" into the number.
    writeBytes(file,
               "[Werte]\r\n"
               "Name =  hans M\xDC"
               "LLER-l\xFC"
               "denscheid  \r\n"  // Windows-1252 bytes
               "Pfad=c:\\daten\r\n"
               "PfadMit=C:\\Daten\\\r\n"
               "PfadUml=c:\\b\xFC"
               "ro\\gr\xF6\xDF"
               "e\r\n"
               "Leer=\r\n");
    INIFILE ini(file);
    EXPECT_EQ(ini.GETSTRING("werte", "name"), "hans MÜLLER-lüdenscheid");
    EXPECT_EQ(ini.GETSTRING("Werte", "Fehlt"), "");
    EXPECT_EQ(ini.GETSTRINGUPPER("Werte", "Name"), "HANS MÜLLER-LÜDENSCHEID")
        << "upper case changes umlauts too";
    // A capital starts again after the hyphen, and the rest of each part is lowered, Ü included.
    EXPECT_EQ(ini.GETSTRINGPROPER("Werte", "Name"), "Hans Müller-Lüdenscheid");

    struct Case {
        const char* entry;
        const char* path;
    } paths[] = {{"Pfad", "C:\\DATEN\\"},
                 {"PfadMit", "C:\\DATEN\\"},
                 {"PfadUml", "C:\\BÜRO\\GRÖßE\\"},  // ß has no upper-case letter of its own
                 {"Leer", "\\"},
                 {"Fehlt", "\\"}};
    // The path comes back in upper case with one closing backslash, added where it is lacking. An
    // empty or missing entry therefore yields "\" and not an empty text.
    for (const Case& c : paths) EXPECT_EQ(ini.GETPATH("Werte", c.entry), c.path) << c.entry;
}

TEST_F(IniFileTest, LogicalValues) {
    INIFILE ini(file);
    struct Case {
        const char* stored;
        bool logic;
    } cases[] = {{"Ja", true},  {"j", true},      {"ON", true},  {"1", true},     {"true", true},
                 {"yes", true}, {"Y", true},      {"ein", true}, {"Nein", false}, {"2", false},
                 {"", false},   {"FALSE", false}, {"0", false},  {"jaa", false}};
    for (const Case& c : cases) {
        // Each case overwrites the same entry, so the read that follows sees just this text.
        ini.WRITESTRING("Logik", "Wert", c.stored);
        EXPECT_EQ(ini.GETLOGIC("Logik", "Wert"), c.logic) << c.stored;
    }
    EXPECT_FALSE(ini.GETLOGIC("Logik", "Fehlt"));

    ini.WRITELOGIC("Logik", "An", true).WRITELOGIC("Logik", "Aus", false);
    EXPECT_EQ(ini.GETSTRING("Logik", "An"), "TRUE");
    EXPECT_EQ(ini.GETSTRING("Logik", "Aus"), "FALSE");
    EXPECT_TRUE(ini.GETLOGIC("Logik", "An"));
    EXPECT_FALSE(ini.GETLOGIC("Logik", "Aus"));

    EXPECT_FALSE(fw::USUAL2LOGIC(rt::Value("ja "))) << "not trimmed";
    // Numbers follow another rule than texts: the number 2 is true because it is not zero, while
    // the text "2" above is false.
    EXPECT_TRUE(fw::USUAL2LOGIC(rt::Value(2)));
    EXPECT_FALSE(fw::USUAL2LOGIC(rt::Value(0)));
    EXPECT_TRUE(fw::USUAL2LOGIC(rt::Value(true)));
    EXPECT_FALSE(fw::USUAL2LOGIC(rt::Value()));
}

TEST_F(IniFileTest, Numbers) {
    INIFILE ini(file);
    ini.WRITEINT("System", "BrowseGranularity", 512).WRITEINT("System", "Negativ", -5);
    EXPECT_EQ(readBytes(file), "[System]\r\nBrowseGranularity=512\r\nNegativ=-5\r\n");
    EXPECT_EQ(ini.GETINT("system", "browsegranularity"), 512u);
    // The result is unsigned, so a stored -5 reads as 0. A caller cannot tell it from a missing
    // entry or a missing file, which give 0 as well.
    EXPECT_EQ(ini.GETINT("System", "Negativ"), 0u);
    EXPECT_EQ(ini.GETINT("System", "Fehlt"), 0u);
    EXPECT_EQ(INIFILE(dir / "fehlt.ini").GETINT("System", "BrowseMaximum"), 0u);
}

TEST_F(IniFileTest, SectionKeysInFileOrder) {
    writeBytes(file, "[S]\r\nA=1\r\n; Kommentar\r\nB=\r\nC=3\r\n[T]\r\nD=4\r\n");
    INIFILE ini(file);
    // The comment line is skipped, B is listed though its value is empty, and D belongs to the
    // next section.
    EXPECT_EQ(ini.GETSECTION("s"), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(ini.GETSECTION("Fehlt").empty());
    writeBytes(file, "[S]\r\n[T]\r\nD=4\r\n");
    EXPECT_TRUE(ini.GETSECTION("S").empty());
}

TEST_F(IniFileTest, ScrambledValues) {
    // Each code is raised by its position, counted from 1: 97+1, 98+2 and 99+3 give "bdf".
    EXPECT_EQ(fw::CRYPT_INI("abc"), "bdf");
    EXPECT_EQ(fw::DECRYPT_INI("bdf"), "abc");
    std::string tenth = "aaaaaaaaa\xFA";  // code 250 at position 10
    // A sum above 255 is lowered by 255: 250 + 10 = 260 becomes 5.
    EXPECT_EQ(fw::CRYPT_INI(tenth)[9], '\x05');
    EXPECT_EQ(fw::DECRYPT_INI(fw::CRYPT_INI(tenth)), tenth);
    // 255 at position 1 gives 256, lowered to 1, and taking the position off again leaves 0. Codes
    // 0 and 255 thus share one scrambled form.
    EXPECT_EQ(fw::DECRYPT_INI(fw::CRYPT_INI("\xFF")), std::string(1, '\0')) << "255 is lost";
    EXPECT_EQ(fw::CRYPT_INI(std::string(1, '\xFE')), "\xFF") << "a sum of 255 stays";

    // Every code but 255 at every position survives, also beyond position 255.
    std::string all;
    // 37 and 255 have no common divisor, so each run of 255 characters holds every code from 0 to
    // 254 once; 600 characters go through that cycle twice and start a third.
    for (int i = 0; i < 600; ++i) all += static_cast<char>((i * 37) % 255);
    EXPECT_EQ(fw::DECRYPT_INI(fw::CRYPT_INI(all)), all);

    INIFILE ini(file);
    ini.WRITESTRINGCRYPT("Pw", "Wert", "abc");
    EXPECT_EQ(readBytes(file), "[Pw]\r\nWert=bdf\r\n");
    EXPECT_EQ(ini.GETSTRINGCRYPT("Pw", "Wert"), "abc");
    // The text is turned into Windows-1252 before it is scrambled. In UTF-8 ú is two bytes, which
    // would take positions 10 and 11 and give other codes.
    ini.WRITESTRINGCRYPT("Pw", "Wert", "aaaaaaaaaú");  // ú is code 250 in Windows-1252
    EXPECT_EQ(readBytes(file), "[Pw]\r\nWert=bcdefghij\x05\r\n");
    EXPECT_EQ(ini.GETSTRINGCRYPT("Pw", "Wert"), "aaaaaaaaaú");
    ini.WRITESTRINGCRYPT("Pw", "Leer", "");
    EXPECT_EQ(ini.GETSTRINGCRYPT("Pw", "Leer"), "");
}

TEST_F(IniFileTest, AScrambledValueThatWouldHoldALineBreakIsNotWritten) {
    // ü (252) at position 13 scrambles to 10, a line feed: written as it is, it would cut the
    // entry in two and turn its rest into a line of its own.
    INIFILE ini(file);
    // An old value is stored first, so the checks can show that a refused write leaves it in place
    // instead of clearing it.
    ini.WRITESTRINGCRYPT("Pw", "Wert", "alt");
    std::string before = readBytes(file);
    ini.WRITESTRINGCRYPT("Pw", "Wert", "aaaaaaaaaaaaü");
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(ini.GETSTRINGCRYPT("Pw", "Wert"), "alt");
    EXPECT_NE(os::lastError(), "");
}

TEST_F(IniFileTest, ScrambledValuesWithBlanksOrQuotesAtTheirEndsReadBack) {
    INIFILE ini(file);
    // "!" (33) at position 1 and ESC (27) at position 7 both scramble to '"' (34): the stored
    // bytes begin and end with a quote, which reading would strip unless the write protects them.
    std::string value = std::string("!") + "xxxxx" + static_cast<char>(34 - 7);
    // Without quotes at both ends the round trip below would pass without testing the protection,
    // so the test stops here if the scrambling ever changes.
    ASSERT_EQ(fw::CRYPT_INI(value).front(), '"');
    ASSERT_EQ(fw::CRYPT_INI(value).back(), '"');
    ini.WRITESTRINGCRYPT("Pw", "Q", value);
    EXPECT_EQ(ini.GETSTRINGCRYPT("Pw", "Q"), value);
    // Plain values need the same protection, since unprotected blanks around a value are dropped
    // on reading.
    ini.WRITESTRING("S", "Blanks", "  zwei  ");
    EXPECT_EQ(ini.GETSTRING("S", "Blanks"), "  zwei  ");
}

TEST_F(IniFileTest, OemValuesRoundTrip) {
    INIFILE ini(file);
    ini.WRITESTRINGOEM("Oem", "Text", "Grüße aus Köln, Ä é ß");
    std::string bytes = readBytes(file);
    // In the OEM code page ü is 0x81, ß 0xE1, ö 0x94, Ä 0x8E and é 0x82. The literal is split
    // after \xE1 because the "e" that follows is a hex digit.
    EXPECT_NE(bytes.find("Text=Gr\x81\xE1"
                         "e aus K\x94ln, \x8E \x82 \xE1\r\n"),
              std::string::npos);
    EXPECT_EQ(ini.GETSTRINGOEM("Oem", "Text"), "Grüße aus Köln, Ä é ß");
    // The plain read takes the same bytes for Windows-1252 and gets other letters, so an entry
    // must be read with the getter that matches its write.
    EXPECT_NE(ini.GETSTRING("Oem", "Text"), "Grüße aus Köln, Ä é ß");
}

TEST_F(IniFileTest, CaseConvertingWrites) {
    INIFILE ini(file);
    ini.WRITESTRINGUPPER("S", "U", "abc äöü é").WRITESTRINGPROPER("S", "P", "HANS MÜLLER");
    EXPECT_EQ(ini.GETSTRING("S", "U"), "ABC ÄÖÜ É");
    EXPECT_EQ(ini.GETSTRING("S", "P"), "Hans Müller");
}

TEST_F(IniFileTest, DeletingEntriesAndSections) {
    std::string text = "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n";
    writeBytes(file, text);
    INIFILE ini(file);
    // Deleting what is not there must leave the file untouched, byte for byte. The calls can be
    // chained because each returns the object.
    ini.DELETEENTRY("A", "fehlt").DELETEENTRY("Fehlt", "x").DELETESECTION("Fehlt");
    EXPECT_EQ(readBytes(file), text);
    ini.DELETEENTRY("a", "X");
    EXPECT_EQ(readBytes(file), "[A]\r\ny=2\r\n[B]\r\nz=3\r\n");
    // The heading goes together with the entries still under it, up to the next heading.
    ini.DELETESECTION("a");
    EXPECT_EQ(readBytes(file), "[B]\r\nz=3\r\n");
    EXPECT_EQ(ini.GETSTRING("A", "y"), "");
}

TEST_F(IniFileTest, WinIniLivesInTheWindowsFolderWhateverTheCurrentFolder) {
    std::string previous = os::setWindowsFolder(dir / "windows");
    // The folder has to exist before the write below, which puts win.ini into it.
    std::filesystem::create_directory(dir / "windows");
    ScopedCurrentFolder cwd("/");
    WININIFILE win;
    win.WRITEINT("Browse", "BrowseGranularity", 512);
    // Restored before the checks; the object still names the scratch folder, as its path does not
    // follow later changes.
    os::setWindowsFolder(previous);
    EXPECT_EQ(win.FULLPATH(), dir / "windows/win.ini");
    EXPECT_EQ(readBytes(dir / "windows/win.ini"), "[Browse]\r\nBrowseGranularity=512\r\n");
}

TEST(String2Array, SplitsAtEachSeparator) {
    using V = std::vector<std::string>;
    EXPECT_EQ(fw::STRING2ARRAY("a,b,c"), (V{"a", "b", "c"}));
    // The result has one element more than there are separators, so an empty text gives one empty
    // element, not an empty list.
    EXPECT_EQ(fw::STRING2ARRAY(""), (V{""}));
    EXPECT_EQ(fw::STRING2ARRAY("a,"), (V{"a", ""}));
    // The length 5 is needed because a plain literal would end at its first zero byte; the
    // separator is a one-character string for the same reason.
    EXPECT_EQ(fw::STRING2ARRAY(std::string("A\0B\0C", 5), std::string(1, '\0')),
              (V{"A", "B", "C"}));
}

}  // namespace
