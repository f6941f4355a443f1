// The commission INI file: long values, missing entries, typed and logical reads, win.ini, helpers.

#include "framework/commission/inifile.h"

#include "platform/os/paths.h"
#include "platform/runtime/value.h"
#include "tests/platform/os/scratchfolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fwc::INIFILE;
using os::testing::readBytes;
using os::testing::ScopedCurrentFolder;
using os::testing::writeBytes;
using testsupport::ScratchFolder;

// Writes and reads INI files in a scratch folder and checks what the typed reads make of the
// stored text. Some tests write through INIFILE, others put down raw bytes where the exact content
// of the file matters. The fixture only names its file, so the file does not exist until a test
// writes it. The helper functions for zero-separated lists and for CRYPT and DECRYPT work in
// memory and use plain tests without the fixture.
class CommissionIniFileTest : public ::testing::Test {
protected:
    ScratchFolder dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::string file = dir / "Selvane.ini";
};

TEST_F(CommissionIniFileTest, NamesTheFileInTheCurrentFolder) {
    ScopedCurrentFolder cwd(dir.string());
    // Asked from the system again, so that the comparison uses the spelling of the folder that the
    // system reports.
    const std::string here = os::currentFolder();
    // The extension is added only to a name without a full stop. In the third case the full stop
    // of the folder is enough to prevent it, and the drive letter and the backslashes are turned
    // into a plain path.
    EXPECT_EQ(INIFILE("Selvane").FULLPATH(), here + "/Selvane.INI");
    EXPECT_EQ(INIFILE("Selvane.ini").FULLPATH(), here + "/Selvane.ini");
    EXPECT_EQ(INIFILE("C:\\Prog.Neu\\Tarvik").FULLPATH(), "/Prog.Neu/Tarvik")
        << "the full stop of the folder counts";
}

TEST_F(CommissionIniFileTest, LongValuesReadBackUpTo4095Characters) {
    const std::string longValue(5000, 'x');
    INIFILE ini(file);
    ini.WRITESTRING("Lang", "Wert", longValue);
    // The limit applies to reading only: all 5000 characters are in the file, and 4095 of them
    // come back.
    EXPECT_NE(readBytes(file).find(longValue), std::string::npos) << "written in full";
    EXPECT_EQ(ini.GETSTRING("Lang", "Wert"), longValue.substr(0, 4095));
    EXPECT_EQ(ini.GETSTRINGUPPER("Lang", "Wert"), std::string(4095, 'X'));
    EXPECT_EQ(ini.GETSTRINGOEM("Lang", "Wert").size(), 4095u);

    // A value between the main program's limit and this one comes back whole.
    const std::string mid(3000, 'y');
    ini.WRITESTRING("Lang", "Mittel", mid);
    EXPECT_EQ(ini.GETSTRING("Lang", "Mittel"), mid);
    EXPECT_EQ(ini.GETSTRINGPROPER("Lang", "Mittel"), "Y" + mid.substr(1));
    // The same entry of 3000 characters, read through the other class, is cut to 2047.
    EXPECT_EQ(fw::INIFILE(file).GETSTRING("Lang", "Mittel").size(), 2047u)
        << "the main program's class keeps its own limit";
}

TEST_F(CommissionIniFileTest, ReadsOfWhatIsMissing) {
    INIFILE missing(dir / "Fehlt.ini");
    EXPECT_EQ(missing.GETSTRING("SleColor", "R"), "");
    EXPECT_EQ(missing.GETINT("SleColor", "R"), 0u);
    EXPECT_FALSE(missing.GETLOGIC("SleColor", "R"));
    EXPECT_TRUE(missing.GETSECTION("SleColor").empty());
    // The closing backslash is added even to an empty value, so a missing path cannot be told by
    // testing for an empty string.
    EXPECT_EQ(missing.GETPATH("SleColor", "R"), "\\");
}

TEST_F(CommissionIniFileTest, TypedValues) {
    writeBytes(file,
               "[Werte]\r\nFarbe=1\r\nTab=2\r\nPfad=c:\\daten\r\nPfadMit=C:\\DATEN\\\r\n"
               "Zahl=512abc\r\nNegativ=-3\r\n[Leer]\r\n");
    INIFILE ini(file);
    EXPECT_EQ(ini.GETSECTION("Werte"),
              (std::vector<std::string>{"Farbe", "Tab", "Pfad", "PfadMit", "Zahl", "Negativ"}));
    EXPECT_TRUE(ini.GETSECTION("Leer").empty());
    // A path comes back in capitals and gets its closing backslash only where the entry lacks one,
    // so both entries give the same result.
    EXPECT_EQ(ini.GETPATH("Werte", "Pfad"), "C:\\DATEN\\");
    EXPECT_EQ(ini.GETPATH("Werte", "PfadMit"), "C:\\DATEN\\");
    // Reading stops at the first character that is no digit, so 512abc gives 512. The result is
    // unsigned, and a negative entry gives 0.
    EXPECT_EQ(ini.GETINT("Werte", "Zahl"), 512u);
    EXPECT_EQ(ini.GETINT("Werte", "Negativ"), 0u);
    // The write calls return the file and can be chained. Both values are stored as text, the
    // logical one as TRUE.
    ini.WRITEINT("Buchungen", "Differenz", 15).WRITELOGIC("Info", "Anzeige", true);
    EXPECT_EQ(ini.GETSTRING("Buchungen", "Differenz"), "15");
    EXPECT_EQ(ini.GETSTRING("Info", "Anzeige"), "TRUE");
    EXPECT_TRUE(ini.GETLOGIC("Info", "Anzeige"));
}

TEST_F(CommissionIniFileTest, ASectionWithMoreNamesThanAnOldBufferHeldListsThemAll) {
    std::string text = "[Spalten]\r\n";
    // Counting from 1000 keeps every name at ten characters, from Spalte1000 to Spalte1999.
    for (int i = 0; i < 1000; ++i) text += "Spalte" + std::to_string(1000 + i) + "=1\r\n";
    writeBytes(file, text);  // 11,000 bytes of names with their terminators
    const std::vector<std::string> names = INIFILE(file).GETSECTION("Spalten");
    ASSERT_EQ(names.size(), 1000u) << "no name is lost at 8,192 bytes";
    EXPECT_EQ(names.back(), "Spalte1999");
}

TEST_F(CommissionIniFileTest, LogicalValues) {
    // German and English words count in any case, but only as the whole value: a blank before or
    // after ja already makes it false.
    struct Case {
        const char* stored;
        bool expected;
    } cases[] = {
        {"Ja", true},     {"yes", true}, {"TRUE", true}, {"j", true},     {"Y", true},
        {"1", true},      {"ein", true}, {"on", true},   {"nein", false}, {"0", false},
        {"FALSE", false}, {"", false},   {" ja", false}, {"ja ", false}};  // blanks kept by the
                                                                           // write count
    INIFILE ini(file);
    for (const Case& c : cases) {
        ini.WRITESTRING("L", "Wert", c.stored);
        EXPECT_EQ(ini.GETLOGIC("L", "Wert"), c.expected) << '"' << c.stored << '"';
    }
    EXPECT_FALSE(fwc::USUAL2LOGIC(rt::Value(" ja")));
    EXPECT_TRUE(fwc::USUAL2LOGIC(rt::Value("JA")));
    EXPECT_TRUE(fwc::USUAL2LOGIC(rt::Value(1.0)));
    // Of the numbers tried only 1 is true; 2 is false, unlike the usual reading of non-zero
    // values.
    EXPECT_FALSE(fwc::USUAL2LOGIC(rt::Value(2.0)));
    EXPECT_FALSE(fwc::USUAL2LOGIC(rt::Value(0.0)));
    EXPECT_TRUE(fwc::USUAL2LOGIC(rt::Value(true)));
    EXPECT_FALSE(fwc::USUAL2LOGIC(rt::Value()));
}

TEST(CommissionIniFunctions, Psz2ArrayStopsAtTheFirstEmptyString) {
    using V = std::vector<std::string>;
    // The length is given because a plain literal would end at its first zero: 5 + 1 + 3 + 1 + 1
    // makes 11.
    EXPECT_EQ(fwc::PSZ2ARRAY(std::string("Farbe\0Tab\0\0", 11)), (V{"Farbe", "Tab"}));
    EXPECT_EQ(fwc::PSZ2ARRAY(std::string("A\0\0B\0\0", 6)), (V{"A"}));
    EXPECT_EQ(fwc::PSZ2ARRAY(std::string("\0", 1)), V{});
    EXPECT_EQ(fwc::PSZ2ARRAY("Ende"), (V{"Ende"})) << "a run without its closing zero";
    EXPECT_EQ(fwc::PSZ2ARRAY(""), V{});
}

TEST(CommissionIniFunctions, CryptAndDecryptUndoEachOther) {
    std::string all;
    for (int c = 0; c < 255; ++c) all.push_back(static_cast<char>(c));  // 255 bytes, no 255
    EXPECT_EQ(fwc::DECRYPT(fwc::CRYPT(all)), all);
    // The shift grows with the position: the first A moves by 1 to B, the second by 2 to C, the
    // third by 3 to D.
    EXPECT_EQ(fwc::CRYPT("AAA"), "BCD");
    EXPECT_EQ(fwc::CRYPT(std::string(1, '\xFF')), std::string(1, '\x01')) << "256 - 255";
    // 255 + 1 is 256 and wraps to 1, and undoing it gives 1 - 1 = 0. That is why byte 255 was left
    // out of the round trip above.
    EXPECT_EQ(fwc::DECRYPT(fwc::CRYPT(std::string(1, '\xFF'))), std::string(1, '\0'))
        << "byte 255 comes back as 0";
    // At 600 characters the position outgrows what one byte can hold, and both directions still
    // have to agree on the shift.
    const std::string longValue(600, 'q');
    EXPECT_EQ(fwc::DECRYPT(fwc::CRYPT(longValue)), longValue) << "longer values survive";
}

TEST_F(CommissionIniFileTest, WinIniLiesInTheWindowsFolder) {
    ScratchFolder windows;
    const std::string previous = os::setWindowsFolder(windows.string());
    // The current folder is a different one, so a file written there by mistake would not be found
    // in the check below.
    ScopedCurrentFolder cwd(dir.string());
    fwc::WININIFILE win;
    win.WRITESTRING("Windows", "Device", "Drucker,winspool,LPT1:");
    os::setWindowsFolder(previous);
    // The Windows folder has already been set back, so the path must have been fixed before that.
    EXPECT_EQ(win.FULLPATH(), windows / "win.ini");
    EXPECT_NE(readBytes(windows / "win.ini").find("Device=Drucker,winspool,LPT1:"),
              std::string::npos);
}

}  // namespace
