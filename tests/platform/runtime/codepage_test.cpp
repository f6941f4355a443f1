// Umlauts through code pages 850 and 1252, a fixture table's text, and UTF-8 decoding.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/runtime/codepage.h"

namespace rt {
namespace {

TEST(CodePageTest, UmlautsRoundTripThroughBothCodePages) {
    const std::string utf8 = "üöäÜéß ÄÖ";
    const std::string oem("\x81\x94\x84\x9A\x82\xE1 \x8E\x99", 9);
    const std::string ansi("\xFC\xF6\xE4\xDC\xE9\xDF \xC4\xD6", 9);
    EXPECT_EQ(toUtf8(oem, CodePage::Oem850), utf8);
    EXPECT_EQ(toUtf8(ansi, CodePage::Ansi1252), utf8);
    EXPECT_EQ(fromUtf8(utf8, CodePage::Oem850), oem);
    EXPECT_EQ(fromUtf8(utf8, CodePage::Ansi1252), ansi);
    EXPECT_EQ(oemToAnsi(oem), ansi);
    EXPECT_EQ(ansiToOem(ansi), oem);
    // A letter after a long plain run, as in most field values.
    EXPECT_EQ(toUtf8("Hauptstra\xE1"
                     "e 12, Hinterhaus",
                     CodePage::Oem850),
              "Hauptstraße 12, Hinterhaus");
    EXPECT_EQ(fromUtf8("Hauptstraße 12, Hinterhaus", CodePage::Oem850),
              "Hauptstra\xE1"
              "e 12, Hinterhaus");
    // Every byte survives the trip through UTF-8 in both code pages.
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(char(b));
    EXPECT_EQ(fromUtf8(toUtf8(all, CodePage::Oem850), CodePage::Oem850), all);
    EXPECT_EQ(fromUtf8(toUtf8(all, CodePage::Ansi1252), CodePage::Ansi1252), all);
    // The tables' code page is 858: '€' where 850 has the dotless 'ı'.
    EXPECT_EQ(fromUtf8("5 €", CodePage::Oem850), "5 \xD5");
    EXPECT_EQ(toUtf8("\xD5", CodePage::Oem850), "€");
    EXPECT_EQ(fromUtf8("€", CodePage::Ansi1252), "\x80");
    EXPECT_EQ(oemToAnsi("\xD5"), "\x80");
    // A character the code page lacks becomes '?'.
    EXPECT_EQ(fromUtf8("ı✓", CodePage::Oem850), "??");
    EXPECT_EQ(fromUtf8("✓", CodePage::Ansi1252), "?");
}

TEST(CodePageTest, ConversionIntoAStringReplacesAllOfIt) {
    // The string holds a longer text before; nothing of it may remain.
    std::string out = "eine viel längere Zeile als die folgenden";
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    for (const Case& c : {Case{"Weber", "Weber"}, Case{std::string("M\x81ller  ", 8), "Müller  "},
                          Case{"", ""}, Case{"\xD5 5", "€ 5"}}) {
        toUtf8Into(out, c.bytes, CodePage::Oem850);
        EXPECT_EQ(out, c.utf8);
        EXPECT_EQ(out, toUtf8(c.bytes, CodePage::Oem850));
    }
}

TEST(CodePageTest, FirstMissingCharFindsWhatWouldBecomeAQuestionMark) {
    struct Case {
        const char* utf8;
        CodePage cp;
        std::size_t limit;
        char32_t missing;
    };
    const Case cases[] = {
        {"Müller & Söhne, 5 €", CodePage::Oem850, std::string_view::npos, 0},
        {"Haken ✓ und ✗", CodePage::Oem850, std::string_view::npos, U'✓'},
        {"Yıldız", CodePage::Oem850, std::string_view::npos, U'ı'},
        {"Łódź", CodePage::Ansi1252, std::string_view::npos, U'Ł'},
        {"Grüße 😀", CodePage::Oem850, std::string_view::npos, U'\U0001F600'},
        // Only the characters the caller keeps count; umlauts are one character each.
        {"Äöü✓", CodePage::Oem850, 3, 0},
        {"Äöü✓", CodePage::Oem850, 4, U'✓'},
        {"abc✓", CodePage::Oem850, 3, 0},
        // A byte that is not UTF-8 is taken as Latin-1, as fromUtf8 takes it.
        {"M\xFCller", CodePage::Oem850, std::string_view::npos, 0},
        {"x\x81", CodePage::Oem850, std::string_view::npos, char32_t(0x81)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(firstMissingChar(c.utf8, c.cp, c.limit), c.missing);
        // It agrees with the conversion: a '?' that was no '?' in the text.
        if (c.limit == std::string_view::npos) {
            EXPECT_EQ(fromUtf8(c.utf8, c.cp).find('?') != std::string::npos, c.missing != 0);
        }
    }
}

TEST(CodePageTest, FixtureTableTextReadsAsUtf8) {
    std::ifstream in(std::string(TARVIK_FIXTURES_DIR) + "/xbase/kunden.dbf", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string utf8 = toUtf8(bytes, CodePage::Oem850);
    for (const char* name : {"Müller", "Schön", "Schäfer", "Üztürk", "Straßer", "René", "Köln"})
        EXPECT_NE(utf8.find(name), std::string::npos) << name;
}

TEST(CodePageTest, Utf8DecodingAndEncoding) {
    std::string s;
    appendUtf8(s, U'ß');
    appendUtf8(s, U'€');
    appendUtf8(s, U'\U0001F600');
    std::size_t i = 0;
    EXPECT_EQ(decodeUtf8(s, i), U'ß');
    EXPECT_EQ(decodeUtf8(s, i), U'€');
    EXPECT_EQ(decodeUtf8(s, i), U'\U0001F600');
    EXPECT_EQ(i, s.size());
    // A lone byte that is not UTF-8 comes back as itself.
    const std::string bad("\xFCx", 2);
    i = 0;
    EXPECT_EQ(decodeUtf8(bad, i), char32_t(0xFC));
    EXPECT_EQ(i, 1u);
    EXPECT_TRUE(isAscii("abc"));
    EXPECT_FALSE(isAscii("äbc"));
}

TEST(CodePageTest, TellsWellFormedUtf8FromOtherBytes) {
    struct Case {
        std::string bytes;
        bool wellFormed;
    };
    const Case cases[] = {
        {"", true},
        {"M\xC3\xBCnchen \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"M\xFCnchen", false},        // Windows-1252
        {"\xC3", false},              // cut off at the end
        {"\xE2\x82", false},          // cut off at the end
        {"\xC3x", false},             // missing continuation byte
        {"\x80", false},              // stray continuation byte
        {"\xC0\xAF", false},          // overlong
        {"\xE0\x80\xAF", false},      // overlong
        {"\xF0\x80\x80\xAF", false},  // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xED\x9F\xBF", true},       // U+D7FF
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xF5\x80\x80\x80", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isWellFormedUtf8(c.bytes), c.wellFormed) << ::testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace rt
