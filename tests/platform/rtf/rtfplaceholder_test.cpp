// Values into RTF text, and placeholders found in it even where the formatting splits them.

#include <QTextDocument>

#include <string>

#include <gtest/gtest.h>

#include "platform/rtf/rtfplaceholder.h"
#include "platform/rtf/rtfreader.h"
#include "tests/platform/rtf/rtftestsupport.h"

namespace {

using rtf::test::read;
using rtf::test::text;

// Checks the way a value takes into an RTF text: it is escaped, the token it stands for is found
// in the source, and the matched bytes are exchanged for it while the formatting among them is
// kept. Matches are byte ranges of the source, although the token is compared with the text those
// bytes stand for in the code page in force. Most replacements are checked twice, as exact RTF and
// as the text the reader makes of it. Framed tokens, recoding to another code page and the test
// for a text that was cut short build on the same reading of groups, control words and binary
// data.
struct EscapeCase {
    const char* name;
    const char* value;  // UTF-8
    const char* rtf;
};

class EscapeText : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeText, GivesSafeAsciiRtf) {
    const EscapeCase& c = GetParam();
    const std::string out = rtf::escapeText(c.value);
    EXPECT_EQ(out, c.rtf);
    // The cast matters where char is signed: a raw byte such as 0xFC would be negative there and
    // pass the comparison.
    for (char ch : out) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, EscapeText,
    ::testing::Values(EscapeCase{"plain", "Herrn Dr. Meier", "Herrn Dr. Meier"},
                      EscapeCase{"braces", "a{b}c\\d", "a\\{b\\}c\\\\d"},
                      EscapeCase{"controlWordLookalike", "\\par {\\b x}", "\\\\par \\{\\\\b x\\}"},
                      EscapeCase{"umlauts",
                                 "M\xC3\xBCller Stra\xC3\x9F"
                                 "e",
                                 "M\\'fcller Stra\\'dfe"},
                      EscapeCase{"euroAndQuotes", "\xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9C",
                                 "\\'80 \\'84x\\'93"},
                      EscapeCase{"outside1252",
                                 "\xC5\x81\xC3\xB3"
                                 "d\xC5\xBA",
                                 "\\u321?\\'f3d\\u378?"},
                      EscapeCase{"beyondBmp", "\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},
                      EscapeCase{"lineBreaks", "a\r\nb\nc\rd", "a\\par b\\par c\\par d"},
                      EscapeCase{"tabAndControls",
                                 "a\tb\x01\x7f"
                                 "c",
                                 "a\\tab b"
                                 "c"},
                      EscapeCase{"empty", "", ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RtfEscape, ValueReadsBackAsWritten) {
    const std::string value = "Dr. {Ma\\ier} M\xC3\xBCller \xE2\x82\xAC\xC5\x81\tx";
    // The exclamation mark stands directly behind the value, so an escape that swallowed the
    // character after it would show in the text read back.
    const std::string rtf = "{\\rtf1\\ansi Sehr geehrter " + rtf::escapeText(value) + "!}";
    EXPECT_EQ(text(*read(rtf)), "Sehr geehrter " + value + "!");
    // The line break travels as \par, so it comes back as a second paragraph, which text() joins
    // with a line feed.
    auto two = read("{\\rtf1 " + rtf::escapeText("Zeile 1\nZeile 2") + "}");
    EXPECT_EQ(text(*two), "Zeile 1\nZeile 2");
}

struct FindCase {
    const char* name;
    const char* rtf;
    const char* token;
    bool found;
    // Compared only when a match is expected; the cases without one leave it empty.
    const char* matched;  // the bytes of the match
    // The control words, group braces and source line ends inside the match, in their order; a
    // replacement has to keep them or the formatting behind the token would change.
    const char* formatting;
};

class FindToken : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindToken, FindsTheTextOfTheDocument) {
    const FindCase& c = GetParam();
    const auto m = rtf::findToken(c.rtf, c.token);
    ASSERT_EQ(m.has_value(), c.found) << c.rtf;
    if (!m) return;
    // The match is the half-open byte range from begin to end, so its length counts source bytes
    // and not characters: "F\'dcHRER" with its quotes is 11 bytes for 8 characters.
    EXPECT_EQ(std::string(c.rtf).substr(m->begin, m->end - m->begin), c.matched);
    EXPECT_EQ(m->formatting, c.formatting);
}

// In "AN\b RE\b0 DE" the match runs from quote to quote, and the blanks after \b and \b0 belong to
// the control words, not to the token. A source line end is no text either, but \par is a break
// and ends a match. Font tables, field instructions and picture data are not searched; \bin3 makes
// the three bytes ORT data. The quotes are part of the token, which is why "ANREDETEXT" does not
// match.
INSTANTIATE_TEST_SUITE_P(
    Rtf, FindToken,
    ::testing::Values(
        FindCase{"plain", R"({\rtf1 Sehr "ANREDE" x})", "\"ANREDE\"", true, "\"ANREDE\"", ""},
        FindCase{"splitByControlWord", R"({\rtf1 "AN\b RE\b0 DE"})", "\"ANREDE\"", true,
                 R"("AN\b RE\b0 DE")", R"(\b \b0 )"},
        FindCase{"splitByGroups", R"({\rtf1 {\f1 "ANR}{\f1\lang1031 EDE"}})", "\"ANREDE\"", true,
                 R"("ANR}{\f1\lang1031 EDE")", R"(}{\f1\lang1031 )"},
        FindCase{"splitByLineBreakOfTheSource", "{\\rtf1 \"ANRE\r\nDE\"}", "\"ANREDE\"", true,
                 "\"ANRE\r\nDE\"", "\r\n"},
        FindCase{"splitByBookmark", R"({\rtf1 "AN{\*\bkmkstart x}REDE"})", "\"ANREDE\"", true,
                 R"("AN{\*\bkmkstart x}REDE")", R"({\*\bkmkstart x})"},
        FindCase{"escapedCharacter", R"({\rtf1 "F\'dcHRER"})", "\"F\xC3\x9CHRER\"", true,
                 R"("F\'dcHRER")", ""},
        FindCase{"paragraphBreakEndsMatch", R"({\rtf1 "ANRE\par DE"})", "\"ANREDE\"", false, "",
                 ""},
        FindCase{"longerWordDoesNotMatch", R"({\rtf1 "ANREDETEXT"})", "\"ANREDE\"", false, "", ""},
        FindCase{"notInFontTable", R"({\rtf1{\fonttbl{\f0 ORT;}} x})", "ORT", false, "", ""},
        FindCase{"notInFieldInstruction",
                 R"({\rtf1{\field{\*\fldinst HYPERLINK "ORT"}{\fldrslt x}}})", "ORT", false, "",
                 ""},
        FindCase{"notInPicture", R"({\rtf1{\pict\pngblip\bin3 ORT}})", "ORT", false, "", ""},
        FindCase{"fallbackOfUnicodeSkipped", R"({\rtf1 \u8364?\u8364?})",
                 "\xE2\x82\xAC\xE2\x82\xAC", true, R"(\u8364?\u8364?)", ""},
        // A byte of text is a character of its font's code page: \'d8 is "Ø" in 1252 but
        // "Ř" in the Central European page 1250 (\fcharset238).
        FindCase{"byteInTheFontsCodePage",
                 R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}}\f1 "\'d8EZ"})",
                 "\"\xC5\x98"
                 "EZ\"",
                 true, R"("\'d8EZ")", ""},
        FindCase{"byteOfTheFontTableFontNotAnsi",
                 R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}}\f1 "\'d8EZ"})",
                 "\"\xC3\x98"
                 "EZ\"",
                 false, "", ""},
        FindCase{"documentCodePage", R"({\rtf1\ansi\ansicpg1251 "\'c4"})", "\"\xD0\x94\"", true,
                 R"("\'c4")", ""},
        FindCase{"groupEndRestoresTheFont",
                 R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}}{\f1 x}"\'d8"})",
                 "\"\xC3\x98\"", true, R"("\'d8")", ""},
        // \pc: the document is in the DOS code page 437, where \'81 is "ü".
        FindCase{"pcDocument", R"({\rtf1\pc "Gr\'81n"})", "\"Gr\xC3\xBCn\"", true, R"("Gr\'81n")",
                 ""},
        // Two stand-ins after each \uN (\uc2) go with their character.
        FindCase{"twoFallbacksOfUnicode", R"({\rtf1\uc2 "\u8364??"})", "\"\xE2\x82\xAC\"", true,
                 R"("\u8364??")", ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RtfPlaceholder, ValueInAFontOfAnotherCodePageGoesAsUnicode) {
    const std::string rtf =
        R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}}\f1 "NAMEN"})";
    const auto m = rtf::findToken(rtf, "\"NAMEN\"");
    ASSERT_TRUE(m);
    // The code page is that of the font in force at the token, \f1 with its charset 238, and not
    // that of the document.
    EXPECT_EQ(m->codePage, 1250);
    EXPECT_EQ(rtf::escapeText("M\xC3\xBCller", m->codePage), "M\\u252?ller");
    EXPECT_EQ(rtf::escapeText("M\xC3\xBCller"), "M\\'fcller");
    std::string filled = rtf;
    rtf::replaceToken(filled, "\"NAMEN\"", rtf::escapeText("M\xC3\xBCller", m->codePage), false);
    EXPECT_EQ(text(*read(filled)), "M\xC3\xBCller");
}

TEST(RtfPlaceholder, FindFromAPosition) {
    const std::string rtf = R"({\rtf1 "ORT" und "ORT"})";
    const auto first = rtf::findToken(rtf, "\"ORT\"");
    ASSERT_TRUE(first);
    // Searching on from the end of a match is what lets a caller walk through the occurrences
    // without meeting the same one again.
    const auto second = rtf::findToken(rtf, "\"ORT\"", first->end);
    ASSERT_TRUE(second);
    EXPECT_GT(second->begin, first->begin);
    EXPECT_FALSE(rtf::findToken(rtf, "\"ORT\"", second->end));
    // An empty token finds nothing, so it cannot match at every position.
    EXPECT_FALSE(rtf::findToken(rtf, ""));
}

TEST(RtfPlaceholder, ReplaceKeepsTheFormattingAfterTheValue) {
    // The token is split by a switch to bold that goes on after it.
    std::string rtf = R"({\rtf1 An "AN\b REDE" weiter\b0  normal})";
    EXPECT_EQ(rtf::replaceToken(rtf, "\"ANREDE\"", rtf::escapeText("Herrn"), false), 1u);
    // The value comes first and the collected \b after it, so "Herrn" takes the format the token
    // began with and " weiter" stays bold. Of the two blanks after \b, the first ends the control
    // word and the second is the text's own.
    EXPECT_EQ(rtf, R"({\rtf1 An Herrn\b  weiter\b0  normal})");
    auto doc = read(rtf);
    EXPECT_EQ(text(*doc), "An Herrn weiter normal");
}

TEST(RtfPlaceholder, ReplaceEveryOrFirstOccurrence) {
    // The second occurrence is split by the end of its group; its closing brace has to survive the
    // replacement, or the groups would no longer balance.
    const std::string templ = R"({\rtf1 "NAME", {\b "NA}ME" und "NAME"})";
    std::string all = templ;
    EXPECT_EQ(rtf::replaceToken(all, "\"NAME\"", rtf::escapeText("M\xC3\xBCller {GmbH}"), true),
              3u);
    EXPECT_EQ(text(*read(all)),
              "M\xC3\xBCller {GmbH}, M\xC3\xBCller {GmbH} und M\xC3\xBCller {GmbH}");
    std::string first = templ;
    EXPECT_EQ(rtf::replaceToken(first, "\"NAME\"", "X", false), 1u);
    EXPECT_EQ(text(*read(first)), "X, \"NAME\" und \"NAME\"");
    std::string none = templ;
    // Without a match the count is zero and the text stays byte for byte as it was.
    EXPECT_EQ(rtf::replaceToken(none, "\"FEHLT\"", "X", true), 0u);
    EXPECT_EQ(none, templ);
    // A value that contains the token is not replaced again.
    std::string self = R"({\rtf1 "A"})";
    // The search has to go on behind the inserted value; starting again inside it would find the
    // token without end.
    EXPECT_EQ(rtf::replaceToken(self, "\"A\"", "\"A\"\"A\"", true), 1u);
}

TEST(RtfPlaceholder, ControlWordBeforeTheTokenKeepsItsEnd) {
    // "\par" ended by the quote itself: the value must not run into the word.
    std::string rtf = R"({\rtf1 x\par"ORT"})";
    rtf::replaceToken(rtf, "\"ORT\"", "Berlin", true);
    // The quote ended \par before. Without the added blank the reader would see one control word
    // \parBerlin and lose both the break and the value.
    EXPECT_EQ(rtf, R"({\rtf1 x\par Berlin})");
    EXPECT_EQ(text(*read(rtf)), "x\nBerlin");
    std::string escaped = R"({\rtf1 x\\par"ORT"})";
    rtf::replaceToken(escaped, "\"ORT\"", "Berlin", true);
    EXPECT_EQ(escaped, R"({\rtf1 x\\parBerlin})");
}

// A word together with the characters that frame it, which are taken out along with the word.
struct FramedCase {
    const char* name;
    const char* rtf;
    int before;
    int after;
    const char* filled;  // with the value "X"
};

class FramedToken : public ::testing::TestWithParam<FramedCase> {};

TEST_P(FramedToken, FrameGoesWithTheToken) {
    const FramedCase& c = GetParam();
    std::string rtf = c.rtf;
    const auto m = rtf::findFramedToken(rtf, "ORT", c.before, c.after);
    ASSERT_TRUE(m);
    // The match's prefix goes along so that the value lands between the formatting of the two
    // frame sides: for {\b [}ORT{\i ]]} the first closing brace stays before X and the opening {\i
    // after it.
    rtf::replaceMatch(rtf, *m, "X", m->prefix);
    EXPECT_EQ(rtf, c.filled);
    // Exact bytes alone would not show broken groups in the expected text itself, so the result
    // must also be readable.
    EXPECT_TRUE(read(rtf)) << rtf;
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, FramedToken,
    ::testing::Values(
        FramedCase{"plain", R"({\rtf1 a[ORT]] b})", 1, 2, R"({\rtf1 aX b})"},
        FramedCase{"escapedFrame", R"({\rtf1 a\'abORT\'bb, b})", 1, 1, R"({\rtf1 aX, b})"},
        // The value takes the formatting of the word; the frame's groups stay, emptied.
        FramedCase{"formattingInsideTheFrameStays", R"({\rtf1 a{\b [}ORT{\i ]]} b})", 1, 2,
                   R"({\rtf1 a{\b }X{\i } b})"},
        FramedCase{"breakEndsTheFrame", R"({\rtf1 a\par ORT]\par b})", 1, 2,
                   R"({\rtf1 a\par X\par b})"},
        FramedCase{"controlWordBeforeKeepsItsEnd", R"({\rtf1 \b[ORT]])", 1, 2, R"({\rtf1 \b X)"},
        FramedCase{"unicodeFrameWithFallback", R"({\rtf1 \u171?ORT\u187?x})", 1, 1,
                   R"({\rtf1 Xx})"}),
    [](const auto& param) { return std::string(param.param.name); });

// A framed word is a word of its own: the same letters at the end or the start of a longer
// placeholder are not it, also where formatting stands between them.
TEST(FramedToken, OnlyWhereTheWordStandsWhole) {
    // The neighbour is judged as text, across group braces: in [LIZENZ{\b ORT}]] the letter before
    // ORT is Z, so there is no match. A digit behind the word rules it out as well. A rejected
    // place does not end the search, as the case with both [LIZENZORT]] and [ORT]] shows.
    const struct {
        const char* rtf;
        const char* filled;  // nullptr: not found
    } cases[] = {
        {R"({\rtf1 [LIZENZORT]]})", nullptr},
        {R"({\rtf1 [ORTSTEIL]]})", nullptr},
        {R"({\rtf1 [LIZENZ{\b ORT}]]})", nullptr},
        {R"({\rtf1 [ORT2]]})", nullptr},
        {R"({\rtf1 [LIZENZORT]] [ORT]] b})", R"({\rtf1 [LIZENZORT]] X b})"},
        {R"({\rtf1 SPORT [ORT]]})", R"({\rtf1 SPORT X})"},
        {R"({\rtf1 \u171?ORT\u187?})", R"({\rtf1 X})"},
    };
    for (const auto& c : cases) {
        std::string rtf = c.rtf;
        const auto m = rtf::findFramedToken(rtf, "ORT", 1, 2);
        ASSERT_EQ(m.has_value(), c.filled != nullptr) << c.rtf;
        if (!m) continue;
        rtf::replaceMatch(rtf, *m, "X", m->prefix);
        EXPECT_EQ(rtf, c.filled);
    }
}

// A part of one document made fit for another of code page 1252: the bytes of its own code
// page go as \uN with the stand-ins of their group, and read alike wherever they stand.
TEST(RecodeText, BytesOfAnotherCodePageGoAsUnicode) {
    const struct {
        const char* name;
        const char* rtf;
        const char* recoded;
        const char* text;  // as our reader reads the recoded text in a 1252 document
    } cases[] = {
        {"sameCodePage", R"({\rtf1\ansi Gr\'fc\'dfe})", R"({\rtf1\ansi Gr\'fc\'dfe})", "Grüße"},
        {"pc", R"({\rtf1\pc Gr\'81\'e1e})", R"({\rtf1\pc Gr\u252?\u223?e})", "Grüße"},
        {"plainByte", "{\\rtf1\\pc Gr\x81n}", R"({\rtf1\pc Gr\u252?n})", "Grün"},
        {"cyrillic", R"({\rtf1\ansicpg1251 \'cf\'f0\'e8})",
         R"({\rtf1\ansicpg1251 \u1055?\u1088?\u1080?})", "При"},
        {"noStandIns", R"({\rtf1\pc\uc0 \'81x})", R"({\rtf1\pc\uc0 \u252 x})", "üx"},
        {"symbolFontStays", R"({\rtf1\pc{\fonttbl{\f1\fcharset2 Symbol;}}\f1 \'b7})",
         R"({\rtf1\pc{\fonttbl{\f1\fcharset2 Symbol;}}\f1 \'b7})", ""},
        {"unicodeStays", R"({\rtf1\pc \u8364?})", R"({\rtf1\pc \u8364?})", "€"},
        {"binaryDataStays", "{\\rtf1\\pc {\\*\\blob\\bin2 \x81\x81}\\'81}",
         "{\\rtf1\\pc {\\*\\blob\\bin2 \x81\x81}\\u252?}", "ü"},
    };
    for (const auto& c : cases) {
        const std::string out = rtf::recodeText(c.rtf, 1252);
        EXPECT_EQ(out, c.recoded) << c.name;
        // An empty expectation means the text is not read back; the comparison of the bytes above
        // still holds.
        if (std::string_view(c.text).empty()) continue;
        // Without the words of its own code page, as it stands in the other document.
        std::string alone = out;
        // With its code page word gone, a byte left unconverted would be read in another page and
        // give a different letter: \'81 stands for "ü" only under \pc. Of each word the first
        // occurrence is erased, which is enough as the cases hold it once.
        for (const char* word : {"\\pc", "\\ansicpg1251"})
            if (const std::size_t at = alone.find(word); at != std::string::npos)
                alone.erase(at, std::string_view(word).size());
        EXPECT_EQ(text(*read(alone)), c.text) << c.name << ": " << alone;
    }
}

TEST(RtfPlaceholder, ATextCutShortEndsInsideItsGroup) {
    const struct {
        const char* name;
        std::string rtf;
        bool inside;
    } cases[] = {
        {"whole", R"({\rtf1 Text {\b fett}})", false},
        {"lastBraceMissing", R"({\rtf1 Text {\b fett})", true},
        {"cutInTheMiddle", R"({\rtf1 Text {\b fe)", true},
        {"escapedBraceIsText", R"({\rtf1 Text \})", true},
        {"braceInBinaryData", "{\\rtf1 {\\*\\blob\\bin1 }}}", false},
        {"binaryRunningPastTheEnd", "{\\rtf1 {\\*\\blob\\bin50 }}", true},
        {"textAfterTheEnd", R"({\rtf1 Text} mehr)", false},
    };
    // The answer depends on the groups still open at the end. After \bin1 one brace is data and
    // the next two close both groups; \bin50 promises more bytes than are left, so both braces are
    // swallowed and the text ends inside. An escaped brace closes nothing, and text behind the
    // last group does not count as inside.
    for (const auto& c : cases) EXPECT_EQ(rtf::endsInsideGroup(c.rtf), c.inside) << c.name;
}

}  // namespace
