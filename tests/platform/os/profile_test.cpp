// INI reads and writes with the profile rules: only the changed line touched, failures harmless.
#include "platform/os/profile.h"

#include "platform/folder/heldfolders.h"
#include "platform/os/oserror.h"
#include "platform/folder/writefault.h"
#include "tests/platform/os/scratchfolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using os::testing::listing;
using os::testing::readBytes;
using os::testing::writeBytes;
using testsupport::ScratchFolder;

// Windows-1252 bytes: \xFC is ü, \xE4 is ä, \xC4 is Ä, \xDF is ß.
const std::string kSample =
    "; Einstellungen\r\n"
    "[Start]\r\n"
    "AndererPfad = Ja \r\n"
    "Leer=\r\n"
    "Quoted=\"  mit Blanks  \"\r\n"
    "Single='x'\r\n"
    "Unmatched=\"abc\r\n"
    "Doppelt=erster\r\n"
    "DOPPELT=zweiter\r\n"
    "OhneGleich\r\n"
    "  Eingerueckt  =  wert  \r\n"
    "\r\n"
    "[start]\r\n"
    "Zweite=zweite Sektion gleichen Namens\r\n"
    "[Umlaute]\r\n"
    "Ort=M\xFCnchen\r\n"
    "Stra\xDF"
    "e=x\r\n"
    "Sp\xE4ter=sp\xE4t\r\n"
    "[Zahlen]\r\n"
    "A=512\r\n"
    "B= 42abc\r\n"
    "C=-5\r\n"
    "D=abc\r\n"
    "E=+7\r\n"
    "F=4294967297\r\n"
    "G=\r\n";

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { writeBytes(file, kSample); }
    ScratchFolder dir;
    std::string file = dir / "Tarvik.ini";
};

TEST_F(ProfileTest, ReadsStringsWithTheProfileRules) {
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        const char* expected;
    } cases[] = {
        {"Start", "AndererPfad", "", "Ja"},
        {"START", "andererpfad", "", "Ja"},
        {"Start", "Leer", "Vorgabe", ""},
        {"Start", "Quoted", "", "  mit Blanks  "},
        {"Start", "Single", "", "x"},
        {"Start", "Unmatched", "", "\"abc"},
        {"Start", "doppelt", "", "erster"},
        {"Start", "OhneGleich", "Vorgabe", "Vorgabe"},
        {"Start", "Eingerueckt", "", "wert"},
        {"Start", "Zweite", "Vorgabe", "Vorgabe"},  // only the first [Start] counts
        {"Umlaute", "Ort", "", "München"},
        {"umlaute", "STRAßE", "", "x"},
        {"Umlaute", "SPÄTER", "", "spät"},
        {"Fehlt", "x", "Vorgabe  ", "Vorgabe"},
        {"Start", "Fehlt", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::getProfileString(file, c.section, c.key, c.defaultValue), c.expected)
            << "[" << c.section << "] " << c.key;
    }
    EXPECT_EQ(os::getProfileString(dir / "fehlt.ini", "Start", "AndererPfad", "nix"), "nix");
}

TEST_F(ProfileTest, ReadsTheLeadingNumberAsUnsigned32Bits) {
    struct Case {
        const char* key;
        std::uint32_t expected;
    } cases[] = {
        {"A", 512}, {"B", 42}, {"C", 0}, {"D", 0}, {"E", 7}, {"F", 1}, {"G", 0}, {"Fehlt", 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::getProfileInt(file, "zahlen", c.key, 99), c.expected) << c.key;
    }
}

TEST_F(ProfileTest, ListsKeyNamesInFileOrder) {
    EXPECT_EQ(os::getProfileKeys(file, "start"),
              (std::vector<std::string>{"AndererPfad", "Leer", "Quoted", "Single", "Unmatched",
                                        "Doppelt", "Eingerueckt"}));
    EXPECT_EQ(os::getProfileKeys(file, "Umlaute"),
              (std::vector<std::string>{"Ort", "Straße", "Später"}));
    EXPECT_TRUE(os::getProfileKeys(file, "Fehlt").empty());
}

TEST_F(ProfileTest, CutsLongValuesAtTheLimit) {
    std::string longValue(3000, 'x');
    ASSERT_TRUE(os::writeProfileString(file, "Lang", "Wert", longValue));
    EXPECT_EQ(os::getProfileString(file, "Lang", "Wert"), std::string(2047, 'x'));
    EXPECT_EQ(os::getProfileString(file, "Lang", "Wert", "", 4095), longValue);
    EXPECT_EQ(os::getProfileBytes(file, "Lang", "Wert").size(), 2047u);
}

TEST_F(ProfileTest, ReplacingAValueTouchesOnlyItsLine) {
    ASSERT_TRUE(os::writeProfileString(file, "start", "ANDERERPFAD", "Nein"));
    ASSERT_TRUE(os::writeProfileString(file, "Umlaute", "Ort", "Köln"));
    std::string expected = kSample;
    expected.replace(expected.find("AndererPfad = Ja "), 17, "AndererPfad = Nein");
    expected.replace(expected.find("Ort=M\xFCnchen"), 11, "Ort=K\xF6ln");
    EXPECT_EQ(readBytes(file), expected);
    EXPECT_EQ(os::lastError(), "");
}

TEST_F(ProfileTest, AddsAMissingEntryAtTheEndOfItsSection) {
    writeBytes(file, "[A]\r\nx=1\r\n\r\n; zu B\r\n[B]\r\ny=2");
    ASSERT_TRUE(os::writeProfileString(file, "a", "Neu", "3"));
    ASSERT_TRUE(os::writeProfileString(file, "B", "Neu", "4"));
    EXPECT_EQ(readBytes(file), "[A]\r\nx=1\r\nNeu=3\r\n\r\n; zu B\r\n[B]\r\ny=2\r\nNeu=4\r\n");
}

TEST_F(ProfileTest, AppendsAMissingSectionAtTheEndOfTheFile) {
    writeBytes(file, "[A]\nx=1");  // LF line ends and no line end at the end
    ASSERT_TRUE(os::writeProfileString(file, "Neu", "k", "v"));
    EXPECT_EQ(readBytes(file), "[A]\nx=1\n\n[Neu]\nk=v\n");
}

// A bare CR ends a line where no LF follows it, and a CR at the end of a value is no part of
// it: the value of a last line ended by CR alone kept the CR, and adding an entry behind it
// made that CR part of a CR LF, which changed the value.
TEST_F(ProfileTest, ProfileLastLineEndedByABareCr) {
    struct Case {
        const char* before;
        const char* after;  // once Neu=1 is added to [Start]
    } cases[] = {
        {"[Start]\r\nPfad=C:\\Daten\r", "[Start]\r\nPfad=C:\\Daten\r\nNeu=1\r\n"},
        {"[Start]\nPfad=C:\\Daten\r", "[Start]\nPfad=C:\\Daten\r\nNeu=1\n"},
        {"[Start]\rPfad=C:\\Daten\r", "[Start]\rPfad=C:\\Daten\rNeu=1\r"},
        {"[Start]\r\nPfad=C:\\Daten\r\r\n", "[Start]\r\nPfad=C:\\Daten\r\r\nNeu=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        writeBytes(file, c.before);
        EXPECT_EQ(os::getProfileString(file, "Start", "Pfad"), "C:\\Daten");
        ASSERT_TRUE(os::writeProfileString(file, "Start", "Neu", "1"));
        EXPECT_EQ(readBytes(file), c.after);
        EXPECT_EQ(os::getProfileString(file, "Start", "Pfad"), "C:\\Daten");
        EXPECT_EQ(os::getProfileString(file, "Start", "Neu"), "1");
    }
    // A CR with an LF later in the file is part of its line, as the profile functions take it.
    writeBytes(file, "[Start]\r\nA=1\rB=2\r\n");
    EXPECT_EQ(os::getProfileString(file, "Start", "A"), "1\rB=2");
    EXPECT_EQ(os::getProfileString(file, "Start", "B", "fehlt"), "fehlt");
}

TEST_F(ProfileTest, CreatesAMissingFileWithCrLfInWindows1252) {
    std::string fresh = dir / "Neu.ini";
    ASSERT_TRUE(os::writeProfileString(fresh, "Sektion", "Schlüssel", "Wärme €"));
    EXPECT_EQ(readBytes(fresh), "[Sektion]\r\nSchl\xFCssel=W\xE4rme \x80\r\n");
    EXPECT_EQ(os::getProfileString(fresh, "sektion", "SCHLÜSSEL"), "Wärme €");
}

TEST_F(ProfileTest, QuotesValuesThatWouldNotReadBackOtherwise) {
    struct Case {
        const char* value;
        const char* line;
    } cases[] = {
        {"  x  ", "K=\"  x  \""}, {"'a'", "K=\"'a'\""}, {"\"a\"", "K=\"\"a\"\""},
        {"a b", "K=a b"},         {"\"", "K=\""},       {"", "K="},
    };
    for (const Case& c : cases) {
        std::string fresh = dir / "quote.ini";
        std::filesystem::remove(fresh);
        ASSERT_TRUE(os::writeProfileString(fresh, "S", "K", c.value));
        EXPECT_EQ(readBytes(fresh), std::string("[S]\r\n") + c.line + "\r\n") << c.value;
        EXPECT_EQ(os::getProfileString(fresh, "S", "K", "fehlt"), c.value);
    }
}

TEST_F(ProfileTest, DeletesEntriesAndSections) {
    ASSERT_TRUE(os::deleteProfileEntry(file, "START", "doppelt"));
    EXPECT_EQ(os::getProfileString(file, "Start", "Doppelt", "weg"), "weg")
        << "every entry of the key goes, so no older duplicate shows through";
    ASSERT_TRUE(os::deleteProfileSection(file, "start"));
    EXPECT_EQ(os::getProfileString(file, "Start", "Zweite", "weg"), "weg");
    std::string text = readBytes(file);
    EXPECT_EQ(text.substr(0, 28), "; Einstellungen\r\n[Umlaute]\r\n") << "comment kept";
    EXPECT_EQ(os::getProfileString(file, "Umlaute", "Ort"), "München");
}

TEST_F(ProfileTest, DeletingWhatIsMissingLeavesTheFileAlone) {
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    auto before = std::filesystem::last_write_time(file);
    EXPECT_TRUE(os::deleteProfileEntry(file, "Start", "Fehlt"));
    EXPECT_TRUE(os::deleteProfileEntry(file, "Fehlt", "Fehlt"));
    EXPECT_TRUE(os::deleteProfileSection(file, "Fehlt"));
    EXPECT_TRUE(os::writeProfileString(file, "Start", "Leer", ""));  // same content
    EXPECT_EQ(readBytes(file), kSample);
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
    EXPECT_TRUE(os::deleteProfileSection(dir / "nie.ini", "S"));
    EXPECT_FALSE(std::filesystem::exists(dir / "nie.ini"));
}

TEST_F(ProfileTest, RefusesNamesAndValuesThatWouldBreakTheFile) {
    struct Case {
        const char* section;
        const char* key;
        std::string value;
    } cases[] = {
        {"A]B", "k", "v"}, {"", "k", "v"},         {"  ", "k", "v"},
        {"S", "a=b", "v"}, {"S", "[x", "v"},       {"S", ";x", "v"},
        {"S", "", "v"},    {"S", "k", "a\r\nb=c"}, {"S", "k", "a\nb"},
        {"S", "k\n", "v"}, {"S\r", "k", "v"},      {"S", "k", std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(os::writeProfileString(file, c.section, c.key, c.value))
            << c.section << " / " << c.key;
        EXPECT_NE(os::lastError(), "");
        EXPECT_FALSE(os::writeProfileBytes(file, c.section, c.key, c.value));
    }
    EXPECT_EQ(readBytes(file), kSample);
}

TEST_F(ProfileTest, AFailedWriteLeavesTheOldFileUntouched) {
    for (os::WriteStep step : {os::WriteStep::CreateTemporary, os::WriteStep::WriteData,
                               os::WriteStep::Sync, os::WriteStep::Rename}) {
        os::ScopedWriteFault fault(step, ENOSPC);
        EXPECT_FALSE(os::writeProfileString(file, "Start", "AndererPfad", "Nein"));
        EXPECT_EQ(os::lastError(), "Die Einstellungsdatei '" + file +
                                       "' konnte nicht geschrieben werden (Datenträger ist voll).");
        EXPECT_FALSE(os::deleteProfileSection(file, "Start"));
        EXPECT_EQ(readBytes(file), kSample);
        EXPECT_EQ(listing(dir.string()), "Tarvik.ini") << "no temporary file left";
    }
}

TEST_F(ProfileTest, ReadOnlyFilesAndMissingFoldersAreNotWritten) {
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(os::writeProfileString(file, "Start", "AndererPfad", "Nein"));
    EXPECT_EQ(readBytes(file), kSample);

    std::string elsewhere = dir / "fehlt/Memo.ini";
    EXPECT_FALSE(os::writeProfileString(elsewhere, "S", "k", "v"));
    EXPECT_FALSE(std::filesystem::exists(dir / "fehlt"));

    // A folder where the file should be: it cannot be read, so it is not replaced either.
    std::filesystem::create_directory(dir / "Ordner.ini");
    EXPECT_FALSE(os::writeProfileString(dir / "Ordner.ini", "S", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Ordner.ini"));
}

TEST_F(ProfileTest, KeepsTheFilesPermissionsAndFindsItIgnoringCase) {
    std::string upper = dir / "WAEHRUNG.INI";
    writeBytes(upper, "[Land]\r\nCountry=Germany\r\n");
    ::chmod(upper.c_str(), 0640);
    ASSERT_TRUE(os::writeProfileString(dir / "Waehrung.ini", "Land", "Country", "Austria"));
    EXPECT_EQ(readBytes(upper), "[Land]\r\nCountry=Austria\r\n");
    EXPECT_EQ(listing(dir.string()), "Tarvik.ini WAEHRUNG.INI");
    struct stat st;
    ASSERT_EQ(::stat(upper.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ProfileTest, RawBytesPassUnconverted) {
    std::string oem =
        "Gr\x81\xE1"
        "e";  // "Grüße" in code page 850
    ASSERT_TRUE(os::writeProfileBytes(file, "Oem", "Text", oem));
    EXPECT_EQ(os::getProfileBytes(file, "Oem", "Text"), oem);
    EXPECT_NE(readBytes(file).find("Text=" + oem + "\r\n"), std::string::npos);
}

// A file saved as UTF-8, with or without a byte order mark, reads as UTF-8 and stays UTF-8 (names
// compared ignoring case in Unicode); a file of ASCII only, or one whose bytes are not UTF-8,
// is Windows-1252 and gets its new letters in that code page.
TEST_F(ProfileTest, FilesInUtf8StayUtf8AndOthersStayWindows1252) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;  // once [Sektion] ÄNDERUNG=Hauptstraße is written
    };
    const Case cases[] = {
        {"with mark", "\xEF\xBB\xBF[Sektion]\nOrt=München\nÄnderung=alt\n",
         "\xEF\xBB\xBF[Sektion]\nOrt=München\nÄnderung=Hauptstraße\n"},
        {"without mark", "[Sektion]\nOrt=München\nÄnderung=alt\n",
         "[Sektion]\nOrt=München\nÄnderung=Hauptstraße\n"},
        {"ASCII only", "[Sektion]\nOrt=Muenchen\n",
         "[Sektion]\nOrt=Muenchen\n\xC4NDERUNG=Hauptstra\xDF"
         "e\n"},
        {"Windows-1252", "[Sektion]\nOrt=M\xFCnchen\n\xC4nderung=alt\n",
         "[Sektion]\nOrt=M\xFCnchen\n\xC4nderung=Hauptstra\xDF"
         "e\n"},
        // Windows-1252 that goes wrong as UTF-8 only at its last byte
        {"nearly UTF-8", "[Sektion]\nOrt=M\xC3\xBCnchen\nX=\xC3",
         "[Sektion]\nOrt=M\xC3\xBCnchen\nX=\xC3\n\xC4NDERUNG=Hauptstra\xDF"
         "e\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir / "kodiert.ini";
        writeBytes(path, c.before);
        if (c.before.find("Muenchen") != std::string::npos) {
            EXPECT_EQ(os::getProfileString(path, "sektion", "ort"), "Muenchen");
        } else if (c.before.find("X=") == std::string::npos) {
            EXPECT_EQ(os::getProfileString(path, "sektion", "ort"), "München");
            EXPECT_EQ(os::getProfileKeys(path, "Sektion"),
                      (std::vector<std::string>{"Ort", "Änderung"}));
        }
        ASSERT_TRUE(os::writeProfileString(path, "Sektion", "ÄNDERUNG", "Hauptstraße"));
        EXPECT_EQ(readBytes(path), c.after);
        EXPECT_EQ(os::getProfileString(path, "Sektion", "änderung"), "Hauptstraße");
    }

    // Raw bytes that are no UTF-8 in a file without a mark: the file gets the mark, so that its
    // letters still read as UTF-8.
    std::string utf8 = dir / "roh.ini";
    writeBytes(utf8, "[A]\nOrt=München\n");
    ASSERT_TRUE(os::writeProfileBytes(utf8, "A", "Geheim", "\x81\xE1"));
    EXPECT_EQ(readBytes(utf8), "\xEF\xBB\xBF[A]\nOrt=München\nGeheim=\x81\xE1\n");
    EXPECT_EQ(os::getProfileString(utf8, "A", "Ort"), "München");
    EXPECT_EQ(os::getProfileBytes(utf8, "A", "Geheim"), "\x81\xE1");

    // An ASCII file that got a letter in Windows-1252 keeps reading it so.
    std::string path = dir / "ascii.ini";
    writeBytes(path, "[A]\r\nB=1\r\n");
    ASSERT_TRUE(os::writeProfileString(path, "A", "C", "Grüße"));
    ASSERT_TRUE(os::writeProfileString(path, "A", "B", "2"));
    EXPECT_EQ(readBytes(path),
              "[A]\r\nB=2\r\nC=Gr\xFC\xDF"
              "e\r\n");
    EXPECT_EQ(os::getProfileString(path, "A", "C"), "Grüße");
}

// A write changes the entry it concerns and no other: a file keeps its encoding unless that
// cannot carry the change, and then becomes UTF-8 behind a mark with every other entry's name and
// value read as before. (A Windows-1252 file whose only bytes that were no UTF-8 stood in the
// line written read as UTF-8 afterwards, and "\xC3\xA4" in another entry, "Ã¤", became "ä".)
TEST_F(ProfileTest, AWriteChangesNoOtherEntryWhateverItsEncoding) {
    const std::string chance = "[A]\r\nOrt=M\xFCnchen\r\n[\xC3\xA4]\r\nName=\xC3\xA4\r\n";
    struct Case {
        const char* what;
        std::string before;
        std::function<bool(const std::string& path)> write;
        std::string after;
        const char* section;  // where an entry of the file must still read ...
        const char* key;
        const char* value;  // ... so
    };
    const Case cases[] = {
        {"the line with the only letter that is no UTF-8 written in ASCII", chance,
         [](const std::string& path) { return os::writeProfileString(path, "A", "Ort", "Bonn"); },
         "\xEF\xBB\xBF[A]\r\nOrt=Bonn\r\n[Ã¤]\r\nName=Ã¤\r\n", "Ã¤", "Name", "Ã¤"},
        {"that line removed", chance,
         [](const std::string& path) { return os::deleteProfileEntry(path, "A", "Ort"); },
         "\xEF\xBB\xBF[A]\r\n[Ã¤]\r\nName=Ã¤\r\n", "Ã¤", "Name", "Ã¤"},
        {"its section removed", chance,
         [](const std::string& path) { return os::deleteProfileSection(path, "A"); },
         "\xEF\xBB\xBF[Ã¤]\r\nName=Ã¤\r\n", "Ã¤", "Name", "Ã¤"},
        {"a letter Windows-1252 has no byte for", "[A]\r\nOrt=M\xFCnchen\r\n",
         [](const std::string& path) { return os::writeProfileString(path, "A", "Stadt", "Łódź"); },
         "\xEF\xBB\xBF[A]\r\nOrt=München\r\nStadt=Łódź\r\n", "A", "Ort", "München"},
        {"such a letter in a new section's name", "[A]\r\nOrt=M\xFCnchen\r\n",
         [](const std::string& path) { return os::writeProfileString(path, "Łódź", "Ort", "x"); },
         "\xEF\xBB\xBF[A]\r\nOrt=München\r\n\r\n[Łódź]\r\nOrt=x\r\n", "A", "Ort", "München"},
        {"a Windows-1252 file whose other letters stay no UTF-8",
         "[A]\r\nOrt=M\xFCnchen\r\nName=\xC3\xA4\r\nStra\xDF"
         "e=x\r\n",
         [](const std::string& path) { return os::writeProfileString(path, "A", "Ort", "Bonn"); },
         "[A]\r\nOrt=Bonn\r\nName=\xC3\xA4\r\nStra\xDF"
         "e=x\r\n",
         "A", "Name", "Ã¤"},
        {"raw bytes that are no UTF-8 in a UTF-16 file",
         std::string("\xFF\xFE[\0A\0]\0\n\0O\0r\0t\0=\0\xFC\0\n\0", 22),
         [](const std::string& path) {
             return os::writeProfileBytes(path, "A", "Geheim", "\x81\xE1");
         },
         "\xEF\xBB\xBF[A]\nOrt=ü\nGeheim=\x81\xE1\n", "A", "Ort", "ü"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir / "wechsel.ini";
        writeBytes(path, c.before);
        ASSERT_TRUE(c.write(path));
        EXPECT_EQ(readBytes(path), c.after);
        EXPECT_EQ(os::getProfileString(path, c.section, c.key), c.value);
    }
    // What was written reads back as written: the letter beyond Windows-1252, the raw bytes.
    const std::string path = dir / "wechsel.ini";
    EXPECT_EQ(os::getProfileBytes(path, "A", "Geheim"), "\x81\xE1");
    writeBytes(path, "[A]\r\nOrt=M\xFCnchen\r\n");
    ASSERT_TRUE(os::writeProfileString(path, "A", "Stadt", "Łódź"));
    EXPECT_EQ(os::getProfileString(path, "a", "stadt"), "Łódź");
}

// A settings file saved as "Unicode" text: read in UTF-16, written back in UTF-16 of the same
// byte order with every other line as it was, never appended to in another encoding.
TEST_F(ProfileTest, FilesInUtf16StayInTheirByteOrder) {
    const auto utf16 = [](std::string_view utf8, bool le) {
        std::string out = le ? "\xFF\xFE" : "\xFE\xFF";
        for (char c : utf8) {
            // The sample is ASCII apart from ü (U+00FC) and the euro sign (U+20AC).
            out += le ? std::string{c, '\0'} : std::string{'\0', c};
        }
        return out;
    };
    const std::string ascii = "[System]\r\nLetzterZugriff=gestern\r\n; Kommentar\r\n[Info]\r\n";
    for (bool le : {true, false}) {
        SCOPED_TRACE(le ? "little endian" : "big endian");
        std::string path = dir / (le ? "le.ini" : "be.ini");
        std::string bytes = utf16(ascii, le);
        // "Ort=München €" in the section [Info], written by hand in the file's byte order.
        for (char32_t c : std::u32string(U"Ort=M\u00FCnchen \u20AC\r\n")) {
            const char hi = char(c >> 8), lo = char(c & 0xFF);
            bytes += le ? std::string{lo, hi} : std::string{hi, lo};
        }
        writeBytes(path, bytes);
        EXPECT_EQ(os::getProfileString(path, "system", "letzterzugriff"), "gestern");
        EXPECT_EQ(os::getProfileString(path, "Info", "Ort"), "M\u00FCnchen \u20AC");

        ASSERT_TRUE(os::writeProfileString(path, "System", "LetzterZugriff", "heute"));
        ASSERT_TRUE(os::writeProfileString(path, "Neu", "Wert", "\xC3\x84"));  // Ä
        std::string expected =
            utf16("[System]\r\nLetzterZugriff=heute\r\n; Kommentar\r\n[Info]\r\n", le);
        expected += bytes.substr(utf16(ascii, le).size());
        expected += utf16("\r\n[Neu]\r\nWert=", le).substr(2);  // a new section after a blank line
        expected += le ? std::string("\xC4\0", 2) : std::string("\0\xC4", 2);
        expected += utf16("\r\n", le).substr(2);
        EXPECT_EQ(readBytes(path), expected);
        EXPECT_EQ(os::getProfileString(path, "Neu", "Wert"), "\xC3\x84");
    }

    // Not well-formed UTF-16 (a lone surrogate): nothing is read, and a write leaves it alone.
    std::string broken = dir / "broken.ini";
    const std::string damaged = utf16("[A]\r\nB=1\r\n", true) + std::string("\x00\xD8", 2);
    writeBytes(broken, damaged);
    EXPECT_EQ(os::getProfileString(broken, "A", "B", "leer"), "leer");
    EXPECT_FALSE(os::writeProfileString(broken, "A", "B", "2"));
    EXPECT_EQ(readBytes(broken), damaged);
}

// The office's folders held for the run, and each exchanged for a link to another folder
// afterwards ("Prov", then the program folder itself): its settings files are read from and
// written into the folder held, never where the link leads, also where that folder spells the
// name otherwise; a folder below a held one that is a link is not entered. The other folder stays
// as it was, byte for byte.
TEST_F(ProfileTest, ASettingsFileOfAHeldFolderIsNeverReachedThroughALinkInItsPlace) {
    namespace fs = std::filesystem;
    ScratchFolder outside("outside");
    const std::string office = dir / "Buero";
    const auto at = [&](const std::string& relative) { return office + "/" + relative; };
    fs::create_directories(at("Prov"));
    writeBytes(at("Prov/Selvane.ini"), "[Buchungen]\r\nDifferenz=0.50\r\n");
    writeBytes(at("Tarvik.ini"), "[Info]\r\nAnzeigeG=Ja\r\n");
    const std::string foreign = "[Buchungen]\r\nDifferenz=9.99\r\n[Info]\r\nAnzeigeG=Nie\r\n";
    for (const char* name : {"Selvane.ini", "selvane.ini", "Neu.ini", "Tarvik.ini"})
        writeBytes(outside / name, foreign);
    const auto held = [](const std::string& path) {
        return os::HeldFolder{path, std::make_shared<const os::Folder>(*os::Folder::open(path))};
    };
    struct Release {
        std::vector<os::HeldFolder> previous;
        ~Release() { os::holdFolders(std::move(previous)); }
    } release{os::holdFolders({held(office), held(at("Prov"))})};
    fs::rename(at("Prov"), at("Prov.alt"));
    fs::create_directory_symlink(outside.path(), at("Prov"));
    fs::create_directory_symlink(outside.path(), at("Texte"));

    for (const char* asked : {"Prov/Selvane.ini", "PROV/selvane.ini", "Prov/SELVANE.INI"})
        EXPECT_EQ(os::getProfileString(at(asked), "Buchungen", "Differenz"), "0.50") << asked;
    ASSERT_TRUE(os::writeProfileString(at("Prov/selvane.ini"), "Buchungen", "Differenz", "1.00"));
    EXPECT_EQ(readBytes(at("Prov.alt/Selvane.ini")), "[Buchungen]\r\nDifferenz=1.00\r\n");
    ASSERT_TRUE(os::writeProfileString(at("Prov/Neu.ini"), "A", "B", "C"));
    EXPECT_EQ(readBytes(at("Prov.alt/Neu.ini")), "[A]\r\nB=C\r\n");
    EXPECT_EQ(listing(at("Prov.alt")), "Neu.ini Selvane.ini");

    EXPECT_EQ(os::getProfileString(at("Texte/Selvane.ini"), "Buchungen", "Differenz", "-"), "-");
    EXPECT_FALSE(os::writeProfileString(at("Texte/Selvane.ini"), "Buchungen", "Differenz", "2"));
    EXPECT_FALSE(os::deleteProfileSection(at("Texte/Neu.ini"), "Buchungen"));

    // The program folder itself exchanged for a link.
    fs::rename(office, dir / "Buero.alt");
    fs::create_directory_symlink(outside.path(), office);
    EXPECT_EQ(os::getProfileString(at("Tarvik.ini"), "Info", "AnzeigeG"), "Ja");
    ASSERT_TRUE(os::writeProfileString(at("Tarvik.ini"), "Info", "AnzeigeG", "Nein"));
    EXPECT_EQ(readBytes(dir / "Buero.alt/Tarvik.ini"), "[Info]\r\nAnzeigeG=Nein\r\n");

    EXPECT_EQ(listing(outside.string()), "Neu.ini Selvane.ini Tarvik.ini selvane.ini");
    for (const char* name : {"Selvane.ini", "selvane.ini", "Neu.ini", "Tarvik.ini"})
        EXPECT_EQ(readBytes(outside / name), foreign) << name;
}

}  // namespace
