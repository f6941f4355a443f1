// The letter fill-in: placeholders of both styles, the salutation line, the data the letters
// take from the tables, text blocks, and what the letter looks like to an RTF reader.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "main/documents/rtfreplace.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "tests/main/documents/wordtest.h"

namespace {

using doctest::bracesBalance;
using doctest::plainText;
using documents::FramedStep;
using documents::QuotedValue;

// One row for ANREDETEXT: its three arguments in call order and the line it has to return.
struct SalutationCase {
    const char* anrede;
    const char* titel;
    const char* nname;
    const char* expected;
};

// The rows fix how the arguments are joined. Blanks at the end of name and title are cut, so
// "Prof. " and "Kühn" give one blank between them, and an empty title leaves no double blank. For
// "Eheleute" the name appears twice but the title goes to the man alone. "Firma" and "An" drop
// title and name. A word that is not known, such as "Herrn", and an empty one give an empty line,
// not a general greeting.
TEST(Anredetext, EverySalutationWord) {
    const SalutationCase cases[] = {
        {"Herr", "Dr.", "Müller   ", "Sehr geehrter Herr Dr. Müller"},
        {"Herr", "", "Müller", "Sehr geehrter Herr Müller"},
        {"Frau", "Prof. ", "Kühn", "Sehr geehrte Frau Prof. Kühn"},
        {"Eheleute", "Dr.", "Berg", "Sehr geehrte Frau Berg, sehr geehrter Herr Dr. Berg"},
        {"Firma", "Dr.", "Berg", "Sehr geehrte Damen und Herren"},
        {"An", "", "", "Sehr geehrte Damen und Herren"},
        {"Fräulein", "", "Roth", "Sehr geehrtes Fräulein Roth"},
        {"Herrn", "", "Roth", ""},
        {"", "", "Roth", ""},
    };
    // The salutation word is the failure message. Two rows share "Herr", so there the compared
    // texts tell which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(documents::ANREDETEXT(c.anrede, c.titel, c.nname), c.expected) << c.anrede;
}

// One row for fillQuoted: the template, the value for NAMEN, and the text a reader must see. The
// name serves just to label a failure.
struct QuotedCase {
    const char* name;
    const char* rtf;
    const char* value;
    const char* text;  // the letter's text afterwards
};

// A placeholder is found by the characters it reads as, not by its bytes: \'41 is an A, so
// N\'41MEN counts as NAMEN, and a word spread over a bold and an italic group is still one word.
// The closing quotation mark belongs to the match, so "NAMENX" is a different word. In the value,
// braces and backslashes must come out as characters, and a line break must become a paragraph.
TEST(FillQuoted, ValuesGoInAsText) {
    const QuotedCase cases[] = {
        {"everyOccurrence", R"({\rtf1 "NAMEN" und "NAMEN"})", "Jörg", "Jörg und Jörg"},
        {"splitByFormatting", R"({\rtf1 {\b "NA}{\i MEN"} x})", "Kühn", "Kühn x"},
        {"escapedInTheTemplate", R"({\rtf1 "N\'41MEN"!})", "A", "A!"},
        {"rtfSpecialsInTheValue", R"({\rtf1 "NAMEN"})", "a{b}\\c", "a{b}\\c"},
        {"lineBreakBecomesParagraph", R"({\rtf1 "NAMEN"})", "Zeile 1\nZeile 2", "Zeile 1\nZeile 2"},
        {"longerWordUntouched", R"({\rtf1 "NAMENX" "NAMEN"})", "B", "\"NAMENX\" B"},
        {"missingPlaceholder", R"({\rtf1 nichts})", "B", "nichts"},
        {"afterControlWord", R"({\rtf1 \par"NAMEN"})", "Ärger", "\nÄrger"},
        // The value changes nothing after it: its characters as the text around reads them.
        {"dosDocument", R"({\rtf1\pc "NAMEN" Gr\'81n})", "Müller", "Müller Grün"},
        {"twoStandInsAfterUnicode", R"({\rtf1\uc2 "NAMEN"xy})", "Ř", "Řxy"},
        {"noStandInsAfterUnicode", R"({\rtf1\uc0 "NAMEN"xy})", "Ř", "Řxy"},
    };
    for (const auto& c : cases) {
        // Each template is filled with the one pair for NAMEN; where the word does not occur, as
        // in "nichts", the text has to stay as it is.
        const std::string out = documents::fillQuoted(c.rtf, {{"NAMEN", c.value}});
        // The comparison is made on what the reader sees, because the same text can be written in
        // RTF in several ways. The raw RTF goes into the message, where a wrong escape can be
        // seen.
        EXPECT_EQ(plainText(out), c.text) << c.name << ": " << out;
        // In the row split by formatting, the placeholder spans the end of one group and the start
        // of the next. Removing it with the braces in between would still read well here but leave
        // the groups uneven.
        EXPECT_TRUE(bracesBalance(out)) << c.name;
    }
}

// Font 1 has charset 238, the Eastern European one, where the byte d8 is Ř; in the Western code
// page it would be Ø. The ü put in before it must read as ü in that font and must not change how
// the following byte is read.
TEST(FillQuoted, UmlautInAFontOfAnotherCodePage) {
    const char* rtf =
        R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}}\f1 "NAMEN" \'d8})";
    const std::string out = documents::fillQuoted(rtf, {{"NAMEN", "Müller"}});
    EXPECT_EQ(plainText(out), "Müller Ř");
}

// The value for NAMEN itself contains "ORT" in quotation marks, and ORT has a value too. Filling
// the names one after another over the whole text would turn it into Bonn. The expected text keeps
// the quoted word in both places where NAMEN stood, while the template's own "ORT" becomes Bonn.
TEST(FillQuoted, SeveralPlaceholdersAreFilledAndWhatIsPutInStaysAsTyped) {
    const std::string out = documents::fillQuoted(
        R"({\rtf1 "ANREDE" "NAMEN", "ORT" - "NAMEN"})",
        {{"ANREDE", "Herrn"}, {"NAMEN", "Hans \"ORT\" Kurz"}, {"ORT", "Bonn"}});
    EXPECT_EQ(plainText(out), "Herrn Hans \"ORT\" Kurz, Bonn - Hans \"ORT\" Kurz");
}

// Font numbers are the risky part of a merge, since a block's fonts get new numbers behind the
// letter's. 99999999999 does not fit a 32-bit int, and 2147483647 is its largest value, so adding
// even 1 to it would overflow. The other rows have text that merely resembles a font table: after
// \{ there is a literal brace and no group, and \fonttblc is a different control word.
TEST(MergeTextBlock, ABlockWithOddControlWordsKeepsItsText) {
    const std::string letter = R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 Anfang "VORLAGE" Ende})";
    const struct {
        const char* name;
        const char* block;
    } cases[] = {
        {"fontNumberBeyondInt", R"({\rtf1{\fonttbl{\f99999999999 X;}}\f99999999999 Mitte})"},
        {"fontNumberAtTheEndOfInt", R"({\rtf1{\fonttbl{\f2147483647 X;}}\f2147483647 Mitte})"},
        {"escapedBraceBeforeFontTableWord", R"({\rtf1 Klammer \{\fonttbl\} Mitte})"},
        // Another word that begins like the font table's is no font table: its text stays.
        {"wordBeginningLikeTheFontTable", R"({\rtf1{\fonttblc Mitte} Rest})"},
    };
    // The letter already has a font 0, so a block's font cannot simply keep its number by luck.
    for (const auto& c : cases) {
        // The expected middle part comes from reading the block alone with the same reader, so the
        // rows need no text of their own.
        const std::string out = documents::mergeTextBlock(letter, c.block);
        // The block reads in the letter as it reads alone.
        EXPECT_EQ(plainText(out), "Anfang " + plainText(c.block) + " Ende")
            << c.name << ": " << out;
        // Guards the comparison above: were the block to read as nothing, a merge that lost its
        // text would still match.
        EXPECT_FALSE(plainText(c.block).empty()) << c.name;
        EXPECT_TRUE(bracesBalance(out)) << c.name;
    }
}

// A text block as word processors write it: its own default font, a bulleted list defined in
// the header (the bullet from a symbol font) and paragraphs that go back to the default font
// with \plain alone.
const char* const kBlockWithList =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\froman\\fcharset0 Times New "
    "Roman;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;}\r\n"
    "{\\*\\defchp \\fs24}\\noqfpromote {\\stylesheet{\\ql \\f0\\fs24 Normal;}}\r\n"
    "{\\*\\listtable{\\list\\listtemplateid7\\listhybrid{\\listlevel\\levelnfc23\\levelnfcn23"
    "\\leveljc0\\levelfollow0\\levelstartat1{\\leveltext\\leveltemplateid9\\'01\\u-3913 ?;}"
    "{\\levelnumbers;}\\f1\\fi-360\\li720\\lin720 }{\\listname ;}\\listid100}}\r\n"
    "{\\*\\listoverridetable{\\listoverride\\listid100\\listoverridecount0\\ls1}}\r\n"
    "\\pard\\plain \\ql\\f0\\fs24 Einleitung\\par\r\n"
    "{\\listtext\\pard\\plain \\f1\\fs24 \\'b7\\tab}\\pard\\plain \\fi-360\\li720\\ls1\\ilvl0 "
    "Erster Punkt\\par\r\n"
    "{\\listtext\\pard\\plain \\f1\\fs24 \\'b7\\tab}\\pard\\plain \\fi-360\\li720\\ls1\\ilvl0 "
    "Zweiter Punkt\\par\r\n}";

// Lists hang together by numbers: a paragraph's \ls names an override, the override's \listid
// names a list, and the list level's \f names a font. A merge that renumbers one of them has to
// carry the change through to the places that refer to it. The two letters show the case with
// nothing to clash and the case where both numbers are already taken.
TEST(MergeTextBlock, TheBlockKeepsItsListsAndItsDefaultFont) {
    const struct {
        const char* name;
        const char* letter;
        // In the second row the block's list, template id 7, stands directly behind the letter's,
        // which ends in \listid100.
        const char* lists;      // the letter's list table after the merge
        // In the second row the letter keeps id 100 and override 1, and the block's list gets id 1
        // and override 2.
        const char* overrides;  // and its override table
        // The backslash at the end belongs to the search text; without it \ls1 would also match a
        // number such as \ls10.
        const char* listWord;   // what the block's paragraphs refer to
    } cases[] = {
        {"letterWithoutLists",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
         "\\f0 Anfang\\par \"VORLAGE\"\\par Ende}",
         "{\\*\\listtable{\\list\\listtemplateid7\\listhybrid{\\listlevel\\levelnfc23",
         "{\\*\\listoverridetable{\\listoverride\\listid100\\listoverridecount0\\ls1}}", "\\ls1\\"},
        // The letter's own list has the block's list id and override number: the block's get
        // other ones.
        {"letterWithAListOfTheSameId",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
         "{\\*\\listtable{\\list\\listtemplateid3{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}"
         "{\\levelnumbers\\'01;}}\\listid100}}"
         "{\\*\\listoverridetable{\\listoverride\\listid100\\listoverridecount0\\ls1}}"
         "\\f0 {\\listtext 1.\\tab}\\pard\\ls1 Anfang\\par \"VORLAGE\"\\par Ende}",
         "\\listid100}{\\list\\listtemplateid7",
         "\\ls1}{\\listoverride\\listid1\\listoverridecount0\\ls2}}", "\\ls2\\"},
    };
    // The same checks hold for both letters, because each has exactly one font, so the block's
    // fonts 0 and 1 become 1 and 2 in both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = documents::mergeTextBlock(c.letter, kBlockWithList);
        EXPECT_TRUE(bracesBalance(out)) << out;
        // Seven characters are the word and its line break. In the second letter a \listtext group
        // stands before the word, so this holds only if the reader leaves that group out of the
        // text.
        EXPECT_EQ(plainText(out).substr(0, 7), "Anfang\n") << out;
        // The block's first paragraph must end in a break of its own and not run into the first
        // list item.
        EXPECT_NE(plainText(out).find("Einleitung\n"), std::string::npos) << out;
        // The block's fonts follow the letter's; the bullet's font in the list moves with them.
        EXPECT_NE(
            out.find("{\\f1\\froman\\fcharset0 Times New Roman;}{\\f2\\fnil\\fcharset2 Symbol;}"),
            std::string::npos)
            << out;
        EXPECT_NE(out.find(c.lists), std::string::npos) << out;
        // This is the bullet's font inside the list level. It was \f1, the symbol font, in the
        // block; left at 1 it would now mean Times New Roman and the bullet would turn into some
        // other character.
        EXPECT_NE(out.find("{\\levelnumbers;}\\f2\\fi-360"), std::string::npos) << out;
        EXPECT_NE(out.find(c.overrides), std::string::npos) << out;
        // First and last hit at the same place means the word does not occur twice. A second list
        // table would be the sign that the block's header was put in whole instead of being joined
        // with the letter's.
        EXPECT_EQ(out.find("listtable"), out.rfind("listtable")) << out;
        // The same for the overrides. The word "listoverridetable" does not contain "listtable",
        // so the two checks do not disturb each other.
        EXPECT_EQ(out.find("listoverridetable"), out.rfind("listoverridetable")) << out;
        // Lists come before the text.
        EXPECT_LT(out.find("listoverridetable"), out.find("Anfang")) << out;
        // Every paragraph of the block is in its own default font, also after \plain alone.
        EXPECT_NE(out.find(std::string(c.listWord) + "ilvl0 Zweiter"), std::string::npos) << out;
        // \plain goes back to the document's default font, which in the letter is Arial. The
        // block's default was its font 0, now number 1, so \f1 has to follow \plain. The block has
        // no font word in this paragraph, which makes it the one that shows the addition.
        EXPECT_NE(out.find("\\pard\\plain\\f1 \\fi-360\\li720" + std::string(c.listWord) +
                           "ilvl0 Zweiter"),
                  std::string::npos)
            << out;
        // Neither letter has a style sheet, so a hit could come from the block's header alone.
        EXPECT_EQ(out.find("stylesheet"), std::string::npos) << out;
    }
}

// Colour words are positions in the table, with entry 0 before the first semicolon. In the first
// letter blue is 1, so the block's red moves from 1 to 2. The second letter uses colour 2 without
// a table: entries 1 and 2 are filled with black to keep that number free, and red becomes 3.
// Without this filling, the letter's own \cf2 would suddenly take a colour of the block.
TEST(MergeTextBlock, TheBlockKeepsItsColours) {
    // The block's red is its colour 1, its automatic colour 0; the letter's table has its own
    // entries, or none while its text refers to colour 2. No entry but the first is empty: other
    // word processors would not count it.
    const char* const block =
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\pard{\\cf1\\highlight0 rot}\\par}";
    const struct {
        const char* name;
        const char* letter;
        // The whole table as it must stand in the merged letter; in the second row the font tables
        // before it also fix its place in the header.
        const char* table;
        // The block's red text with its new number. \highlight0 stays 0, because the automatic
        // colour is entry 0 in either table and is not shifted.
        const char* red;
    } cases[] = {
        {"letterWithColours",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue255;}\\cf1 \"VORLAGE\"}",
         "{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}",
         "{\\cf2\\highlight0 rot}"},
        {"letterReferringToColoursWithoutTable",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\cf2 \"VORLAGE\"}",
         "{\\fonttbl{\\f0 Arial;}{\\f1 "
         "Arial;}}{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue0;"
         "\\red255\\green0\\blue0;}",
         "{\\cf3\\highlight0 rot}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = documents::mergeTextBlock(c.letter, block);
        EXPECT_TRUE(bracesBalance(out)) << out;
        EXPECT_NE(out.find(c.table), std::string::npos) << out;
        // One table only: a second one would make the positions counted above meaningless.
        EXPECT_EQ(out.find("colortbl"), out.rfind("colortbl")) << out;
        EXPECT_NE(out.find(c.red), std::string::npos) << out;
    }
}

// One row for fillFramed. A step holds the word, its value, how many characters to take away
// behind the word and, where given, how many before it; the rows without the last number lose one
// character in front.
struct FramedCase {
    const char* name;
    const char* rtf;
    std::vector<FramedStep> steps;
    const char* text;
};

// What a block brings that works on the whole document stays inside the block: its code page
// (the letter around it keeps reading "Grüße" as Grüße, and the block's own bytes their
// characters) and its binary data (a count that runs past the block never takes the letter's
// end, a brace inside the data neither ends nor opens a group). The letter is read by our RTF
// reader as the word processor reads it.
TEST(MergeTextBlock, TheBlocksCodePageAndBinaryDataStayInsideIt) {
    // The letter's text behind the placeholder is written in bytes of code page 1252, fc for ü and
    // df for ß. If a code page of the block leaked out, these two would be the first to read
    // differently.
    const std::string letter =
        R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}}\f0 Anfang "VORLAGE" Gr\'fc\'dfe})";
    const struct {
        const char* name;
        const char* block;
        const char* text;  // the block's text in the letter
    } cases[] = {
        {"pcInTheBody", R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\pc Gr\'81\'e1e aus DOS})",
         "Grüße aus DOS"},
        {"ansicpgInTheBody", R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\ansicpg437 Gr\'81\'e1e})", "Grüße"},
        {"otherCodePageInTheHeader",
         R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0 Arial;}}\f0 \'cf\'f0\'e8})", "При"},
        {"macInTheHeaderWithoutFontTable", R"({\rtf1\mac Gr\'9fe})", "Grüe"},
        {"fallbackCountOfTheBlock",
         R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\pc\uc2 \u8364\'80\'80 \'81})", "€ ü"},
        {"braceInBinaryData", R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 A{\*\blob\bin3 }{x}B})", "AB"},
        {"binaryRunningPastTheBlock", R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 A{\*\blob\bin500 xy}})",
         "A"},
    };
    for (const auto& c : cases) {
        // Each block is merged into the same unchanged letter, so the rows do not influence one
        // another.
        const std::string out = documents::mergeTextBlock(letter, c.block);
        // The text after the block is part of the comparison in each row; that is where a code
        // page or a binary count running on would do its harm.
        EXPECT_EQ(plainText(out), std::string("Anfang ") + c.text + " Grüße")
            << c.name << ": " << out;
    }
}

// A letter holding a picture as binary data keeps it byte for byte when a block with colours
// and lists is merged, however the data read as RTF.
TEST(MergeTextBlock, TheLettersBinaryDataIsLeftAlone) {
    // The data is chosen to mislead a search through the raw text: it contains a colour table, a
    // colour word that renumbering would touch, and braces that do not pair up.
    const std::string data = "{\\colortbl;}\\cf9 }{";
    // The count behind \bin is taken from the data, 19 bytes here. It has to be exact, since a
    // reader goes by this number and not by the closing brace.
    const std::string letter = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\*\\blob\\bin" +
                               std::to_string(data.size()) + " " + data +
                               "}Anfang \"VORLAGE\" Gr\\'fc\\'dfe}";
    // This block brings a colour table and lists, so the merge has to work on the letter's header
    // and look through its text, past the picture.
    const std::string out = documents::mergeTextBlock(letter, kBlockWithList);
    // Count, data and the brace that closes the group are searched as one piece, so a changed byte
    // or a changed count makes this fail.
    EXPECT_NE(out.find("\\bin" + std::to_string(data.size()) + " " + data + "}Anfang"),
              std::string::npos)
        << out;
    const std::string text = plainText(out);
    EXPECT_EQ(text.substr(0, 7), "Anfang ") << text;
    // The end is compared by the size of the string in bytes, which keeps the umlauts whole. It
    // shows that the reader found its way out of the binary data and that the letter's tail is
    // still there.
    const std::string end = "Grüße";
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
}

// Each step fills one place and the steps run in order, which is why a word that occurs twice
// needs two steps. A frame is counted in characters as read: \'bb is four bytes in the file but
// one guillemet. A word counts only if it stands alone, so STRASSE is not found in LIZENZSTRASSE.
// Text put in by an earlier step is not searched: the ORT in "SPORT GmbH" stays, the first ORT
// step fills the real place, and the second finds nothing.
TEST(FillFramed, FrameAndWordGiveWayToTheValue) {
    const FramedCase cases[] = {
        {"oneAfter",
         R"({\rtf1 [ANREDETEXT],\par x})",
         {{"ANREDETEXT", "Sehr geehrte Frau A", 1}},
         "Sehr geehrte Frau A,\nx"},
        {"twoAfter", R"({\rtf1 [NAMEN]] x})", {{"NAMEN", "Hans Kühn", 2}}, "Hans Kühn x"},
        {"firstOccurrenceOnly", R"({\rtf1 [ORT]]/[ORT]]})", {{"ORT", "Bonn", 2}}, "Bonn/[ORT]]"},
        {"twoStepsForTwoWords",
         R"({\rtf1 [ORT]]/[ORT]]})",
         {{"ORT", "Bonn", 2}, {"ORT", "Köln", 2}},
         "Bonn/Köln"},
        {"shorterWordFirst",
         R"({\rtf1 [ANREDE]] [ANREDETEXT],})",
         {{"ANREDE", "Herrn", 2}, {"ANREDETEXT", "Sehr geehrter Herr B", 1}},
         "Herrn Sehr geehrter Herr B,"},
        {"guillemetFrame",
         R"({\rtf1 \'abDATUM\'bb\'bb x})",
         {{"DATUM", "17.03.2026", 2}},
         "17.03.2026 x"},
        {"removedWithTwoBefore", R"({\rtf1 a--VORLAGE b})", {{"VORLAGE", "", 0, 2}}, "a b"},
        {"missingWord", R"({\rtf1 x})", {{"NAMEN", "B", 2}}, "x"},
        {"caseSensitive", R"({\rtf1 [namen]]})", {{"NAMEN", "B", 2}}, "[namen]]"},
        {"notInsideALongerWord",
         R"({\rtf1 [LIZENZSTRASSE]]|[STRASSE]]})",
         {{"STRASSE", "Weg 2", 2}},
         "[LIZENZSTRASSE]]|Weg 2"},
        {"longerWordAlone",
         R"({\rtf1 [LIZENZSTRASSE]]})",
         {{"STRASSE", "Weg 2", 2}},
         "[LIZENZSTRASSE]]"},
        {"notInAFilledValue",
         R"({\rtf1 [LIZENZNEHMER]|[ORT]]})",
         {{"LIZENZNEHMER", "SPORT GmbH", 1}, {"ORT", "Bonn", 2}, {"ORT", "Köln", 2}},
         "SPORT GmbH|Bonn"},
    };
    for (const auto& c : cases) {
        // A step whose word is missing is passed over without an error, so a form may leave out
        // places that the code offers to fill.
        const std::string out = documents::fillFramed(c.rtf, c.steps);
        EXPECT_EQ(plainText(out), c.text) << c.name << ": " << out;
        EXPECT_TRUE(bracesBalance(out)) << c.name;
    }
}

// Fixture for the tests that run a whole letter: tables and templates are written to the test's
// folders, a letter function is called, and the written file is read back. The tests compare
// mostly its plain text, and the raw RTF where formatting or numbers matter.
class LetterFill : public doctest::DocumentTest {
protected:
    // An override replaces the base's SetUp, so it has to be called by name; the tables are built
    // after it.
    void SetUp() override {
        DocumentTest::SetUp();
        buildTables();
    }
    // Adds a broker whose title and name are the same in each call, so that tests vary the number,
    // the salutation and the two telephones. A failed assertion in here ends this helper but not
    // the test that called it.
    void addBroker(const char* number, const char* anrede, const char* telc, const char* teld) {
        dbf::DbServer db;
        ASSERT_TRUE(db.open(file("Vermitt.dbf")));
        // In xBase tables an index takes up a new key while it is open, so it is set before the
        // append.
        ASSERT_TRUE(db.setIndex(file("Vermitt.ntx")));
        ASSERT_TRUE(db.append());
        db.fieldPut("VERMITTNR", rt::Value(number));
        db.fieldPut("ANREDE", rt::Value(anrede));
        db.fieldPut("TITEL", rt::Value("Dr."));
        db.fieldPut("VNAME", rt::Value("Jörg"));
        db.fieldPut("NNAME", rt::Value("Weiß"));
        db.fieldPut("TELEFONC", rt::Value(telc));
        db.fieldPut("TELEFOND", rt::Value(teld));
        db.commit();
        db.close();
    }
    // A mandate of the template BMakler.rtf for a private customer, valid nationwide.
    static documents::MandateLetter mandateOfEvaRoth() {
        documents::MandateLetter l;
        l.templateName = "BMakler.rtf";
        l.address.vname = "Eva";
        l.address.nname = "Roth";
        l.address.strasse = "Weg 2";
        l.address.plz = "10115";
        l.address.ort = "Berlin";
        // The blank at the end is on purpose: the expected letters show "privat |", so this value
        // goes in as given, unlike street and name, whose blanks are cut. No country is set
        // either, which is why the place reads "10115 Berlin" without a letter in front.
        l.privatGewerblich = "privat ";
        l.national = "bundesweit";
        return l;
    }
    // The newest letter this process filled (each fill writes a file of its own).
    std::string letter() const {
        namespace fs = std::filesystem;
        // The process number keeps letters of test processes running at the same time apart, as
        // they share the folder.
        const std::string mine = "Brief-" + std::to_string(::getpid()) + "-";
        fs::path newest;
        fs::file_time_type when{};
        for (const auto& e : fs::directory_iterator(documents::lettersFolder())) {
            // A search from the end limited to position 0 can match at the start alone, so this
            // skips names that do not begin with the prefix.
            if (e.path().filename().string().rfind(mine, 0) != 0) continue;
            // The first match is taken by the empty check and not by its time: where the file
            // clock begins is up to the library, so the default value of "when" need not lie
            // before a real file time.
            if (newest.empty() || e.last_write_time() >= when) {
                newest = e.path();
                when = e.last_write_time();
            }
        }
        // Without a letter the result is empty text, so a test that expected one fails in its
        // comparison and not in reading a file.
        return newest.empty() ? std::string() : readText(newest.string());
    }
};

constexpr const char* kGeneralTemplate =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
    "\\f0\\fs22 \"ANREDE\"\\par \"NAMEN\"\\par \"STRASSE\"\\par \"ORT\"\\par "
    "Datum: \"DATUM\" Kd.-Nr. \"KUNDENNUMMER\"\\par \"ANREDETEXT\",\\par "
    "{\\b \"VORLAGE\"}\\par \"ANSPRECHPARTNER\"\\par \"LIZENZNEHMER\"\\par "
    "\"GESCHAEFTSFUEHRER\"\\par \"ANREDE\"}";

// The shared starting point for general letters; tests change single fields of their copy. Title
// and street end in blanks, as fields of fixed width deliver them. No managing director, firm line
// or text block is set.
documents::GeneralLetter generalLetter() {
    documents::GeneralLetter l;
    l.templateName = "Brief1.rtf";
    l.customerNumber = "200001";
    l.anrede = "Herr";
    l.address.titel = "Dr.                      ";
    l.address.vname = "Hans";
    l.address.nname = "Müller";
    l.address.strasse = "Hauptstr. 5 ";
    l.address.land = "D";
    l.address.plz = "53111";
    l.address.ort = "Bonn";
    l.vermittNr = "V100";
    return l;
}

// Follows one letter from the data to the text. "Herr" becomes "Herrn" in the address, both at the
// start and at the end of the template, but stays "Herr" in the salutation line and for the
// broker. The missing text block and firm line each leave an empty paragraph, and the place for
// the managing director, who is not set, stays as it stands.
TEST_F(LetterFill, GeneralLetterFillsEveryPlaceholder) {
    writeText(texts("Brief1.rtf"), kGeneralTemplate);
    addBroker("V100", "Herr ", "0228 1234", "0171 555");
    // The letter's customer refers to broker V100, so the broker has to be in the table before
    // this call.
    ASSERT_TRUE(documents::RTFREPLACE(nullptr, generalLetter()));
    const std::string out = letter();
    EXPECT_TRUE(bracesBalance(out));
    EXPECT_EQ(plainText(out),
              "Herrn\nDr. Hans Müller\nHauptstr. 5\nD 53111 Bonn\n"
              "Datum: 17.03.2026 Kd.-Nr. 200001\nSehr geehrter Herr Dr. Müller,\n\n"
              "Ihr Ansprechpartner: Herr Dr. Jörg Weiß, Tel.:0228 1234, Tel.:0171 555\n\n"
              "\"GESCHAEFTSFUEHRER\"\nHerrn");
    // The template is never changed.
    EXPECT_EQ(readText(texts("Brief1.rtf")), kGeneralTemplate);
}

// V100 has just the second telephone and gets no line at all. V101 has just the first, and its
// line ends there without a comma or an empty "Tel.:". A number that is not in the table and an
// empty number give an empty text, too.
TEST_F(LetterFill, ContactLineNeedsTheFirstTelephone) {
    addBroker("V100", "Frau ", "", "0171 555");
    addBroker("V101", "Frau ", "0228 1", "");
    EXPECT_EQ(documents::contactLine(folder_, "V100"), "");
    EXPECT_EQ(documents::contactLine(folder_, "V101"),
              "Ihr Ansprechpartner: Frau Dr. Jörg Weiß, Tel.:0228 1");
    EXPECT_EQ(documents::contactLine(folder_, "V999"), "");
    EXPECT_EQ(documents::contactLine(folder_, ""), "");
}

// The managing director's "Herr" is changed to "Herrn" as in an address. The firm line loses its
// trailing blanks, and its braces must come out as characters, since unescaped they would open a
// group and vanish from the text.
TEST_F(LetterFill, ManagingDirectorAndFirmLine) {
    writeText(texts("Brief1GF.rtf"), "{\\rtf1 \"GESCHAEFTSFUEHRER\"/\"LIZENZNEHMER\"}");
    auto l = generalLetter();
    l.templateName = "Brief1GF.rtf";
    l.geschaeftsfuehrer = "Herr Ernst Roth";
    l.lizenznehmer = "Makler & Söhne {GmbH}   ";
    ASSERT_TRUE(documents::RTFREPLACE(nullptr, l));
    EXPECT_EQ(plainText(letter()), "Herrn Ernst Roth/Makler & Söhne {GmbH}");
}

// Failure has two sides here: the function reports it, and no file is left behind. The name must
// be one the program has no template for, because its own templates are written into the folder
// when they are missing.
TEST_F(LetterFill, MissingTemplateWritesNothing) {
    // Only this process's letters: tests in other processes fill the same folder meanwhile.
    auto count = [] {
        const std::string mine = "Brief-" + std::to_string(::getpid()) + "-";
        std::size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(documents::lettersFolder()))
            n += e.path().filename().string().rfind(mine, 0) == 0 ? 1 : 0;
        return n;
    };
    // Earlier tests of the same process may have left letters, so the number is compared with this
    // one and not with zero.
    const std::size_t before = count();
    auto l = generalLetter();
    l.templateName = "Fehlt.rtf";
    // A FilledLetter without a path counts as false; the employer letter below has to behave the
    // same way.
    EXPECT_FALSE(documents::RTFREPLACE(nullptr, l));
    documents::EmployerLetterValues b;
    b.templateName = "Fehlt.rtf";
    EXPECT_FALSE(documents::RTFREPLACEBETRIEB(nullptr, b));
    EXPECT_EQ(count(), before);
}

// Both letters use the same template and differ in the surname alone, so each file can be
// recognised by its content.
TEST_F(LetterFill, EveryLetterGetsAFileOfItsOwnOutsideTheSharedTextsFolder) {
    writeText(texts("Brief1.rtf"), "{\\rtf1 \"NAMEN\"}");
    auto first = generalLetter();
    first.templateName = "Brief1.rtf";
    first.address.nname = "Erster";
    auto second = first;
    second.address.nname = "Zweiter";
    const documents::FilledLetter a = documents::RTFREPLACE(nullptr, first);
    const documents::FilledLetter b = documents::RTFREPLACE(nullptr, second);
    // The paths are read through * below, so the test has to stop here if one of them is missing.
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    // The first file is read after the second letter was written; with a shared file it would now
    // hold "Zweiter".
    EXPECT_NE(readText(*a).find("Erster"), std::string::npos) << "the first letter stays as it was";
    EXPECT_NE(readText(*b).find("Zweiter"), std::string::npos);
    EXPECT_EQ(a->rfind(documents::lettersFolder(), 0), 0u);
    // Filling must not leave a working copy beside the templates, in a folder that others use.
    EXPECT_FALSE(std::filesystem::exists(texts("Temp.rtf")));
    // The mask keeps the rights of users who are neither owner nor in the group, and none may be
    // set: letters hold customer data. The group's rights are not checked.
    EXPECT_EQ(std::filesystem::status(documents::lettersFolder()).permissions() &
                  std::filesystem::perms::others_all,
              std::filesystem::perms::none);
}

// The letter has fonts 0 and 1, so the block's 0 and 1 become 2 and 3. The last byte, d8, reads as
// Ř only while its text still refers to the font with charset 238, so the plain text also proves
// the renumbering.
TEST_F(LetterFill, TextBlockBringsItsFontsAndKeepsItsPlaceholders) {
    writeText(texts("Brief1.rtf"),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}\n"
              "\\f0 \"NAMEN\"\\par \"VORLAGE\"\\par Ende}");
    writeText(file("Block.rtf"),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
              "{\\f1\\fcharset238 Arial CE;}}{\\colortbl;\\red255\\green0\\blue0;}"
              "\\paperw11906\\margl1000 \\f0 Block \\cf1 \"NAMEN\"\\par {\\f1 \\'d8}}");
    auto l = generalLetter();
    // The "NAMEN" inside this block stays as typed, while the same word in the template is filled.
    l.textBlock = file("Block.rtf");
    ASSERT_TRUE(documents::RTFREPLACE(nullptr, l));
    const std::string out = letter();
    EXPECT_TRUE(bracesBalance(out)) << out;
    EXPECT_EQ(plainText(out), "Dr. Hans Müller\nBlock \"NAMEN\"\nŘ\nEnde");
    // The block's fonts follow the letter's under new numbers; its page stays out.
    EXPECT_NE(out.find("{\\f2\\froman Times New Roman;}{\\f3\\fcharset238 Arial CE;}}"),
              std::string::npos)
        << out;
    // The letter names no paper size itself, so a hit would be the block's.
    EXPECT_EQ(out.find("\\paperw"), std::string::npos);
    // Its colours go into the letter's header, its red text still refers to red.
    EXPECT_NE(out.find("}}{\\colortbl;\\red255\\green0\\blue0;}"), std::string::npos) << out;
    // The letter had no colour table and uses no colour, so the block's red can keep number 1.
    EXPECT_NE(out.find("\\cf1 \"NAMEN\""), std::string::npos) << out;
}

// A block's font table may carry code page words (\ansicpg, \pc) in an entry or behind the
// table's own word: they belong to the block and never become the letter's. In a template whose
// fonts name no \fcharset, the letter's own text after the block keeps its umlauts, and the
// block's fonts keep their names.
TEST_F(LetterFill, CodePageWordsInABlocksFontTableStayOutOfTheLetter) {
    // The font has no \fcharset, so the bytes fc and df are read by the document's code page. That
    // makes this text sensitive to a code page word that slips into the header.
    writeText(texts("Brief1.rtf"),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
              "\\f0 \"VORLAGE\"\\par Gr\\'fc\\'dfe}");
    const struct {
        const char* name;
        const char* block;
        // The entry has its new number 1 and has lost the code page word, but still has its family
        // word where there was one, and its name.
        const char* font;  // the block's font as the letter's font table names it
    } cases[] = {
        {"ansicpgInAnEntry",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\ansicpg1253 Arial Greek;}}\\f0 Block}",
         "{\\f1\\fnil Arial Greek;}"},
        {"pcInAnEntry", "{\\rtf1\\ansi{\\fonttbl{\\f0\\pc Courier;}}\\f0 Block}",
         "{\\f1 Courier;}"},
        {"pcBehindTheTableWord", "{\\rtf1\\ansi{\\fonttbl\\pc{\\f0 Courier;}}\\f0 Block}",
         "{\\f1 Courier;}"},
    };
    // The template stays the same for the rounds, while Block.rtf is written anew in each.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(file("Block.rtf"), c.block);
        auto l = generalLetter();
        l.textBlock = file("Block.rtf");
        ASSERT_TRUE(documents::RTFREPLACE(nullptr, l));
        const std::string out = letter();
        EXPECT_TRUE(bracesBalance(out)) << out;
        EXPECT_EQ(plainText(out), "Block\nGrüße") << out;
        EXPECT_NE(out.find(c.font), std::string::npos) << out;
        // The template contains neither word, so a hit here or in the next check would come from
        // the block.
        EXPECT_EQ(out.find("ansicpg"), std::string::npos) << out;
        EXPECT_EQ(out.find("\\pc"), std::string::npos) << out;
    }
}

// A template or text block that ends before its last group is closed (cut short, or binary data
// running past its end) is told by name before the letter is shown; a whole one is not. The
// letter is still written, as long as the template is.
TEST_F(LetterFill, ATemplateOrBlockCutShortIsTold) {
    // The complete template, from which the damaged ones are made, so that they differ from it
    // just in their end.
    const std::string whole =
        R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 "NAMEN"\par "VORLAGE"\par Ende})";
    const struct {
        const char* name;
        // A string and not a pointer, because some rows build their template from "whole" at run
        // time.
        std::string letterTemplate;
        std::string block;  // empty: none
        const char* told;   // nullptr: nothing
    } cases[] = {
        {"whole", whole, R"({\rtf1 Block})", nullptr},
        {"templateCutShort", whole.substr(0, whole.size() - 1), "",
         "Die Vorlage Brief1.rtf ist unvollständig"},
        {"binaryRunningPastTheTemplate", whole.substr(0, whole.size() - 1) + "{\\*\\blob\\bin99 }}",
         "", "Die Vorlage Brief1.rtf ist unvollständig"},
        {"blockCutShort", whole, R"({\rtf1 Block {\b fe)", "Die Textvorlage Block.rtf ist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(texts("Brief1.rtf"), c.letterTemplate);
        auto l = generalLetter();
        if (!c.block.empty()) {
            writeText(file("Block.rtf"), c.block);
            l.textBlock = file("Block.rtf");
        }
        // The answer is set up before the letter is filled, because the box appears while
        // RTFREPLACE runs and waits for it.
        gui::test::ModalScript script;
        // The message names the file without its folder, even for the block, which is passed with
        // its path.
        if (c.told != nullptr) script.expectBox(gui::BoxAnswer::Ok, c.told);
        ASSERT_TRUE(documents::RTFREPLACE(nullptr, l));
        // Only the start is compared, since the ends differ from row to row; it shows that the
        // letter was written and filled despite the message.
        EXPECT_EQ(plainText(letter()).rfind("Dr. Hans Müller", 0), 0u);
    }
}

// Compares the raw file and not the plain text: with no block to merge, the header must come
// through unchanged, and "VORLAGE" goes with its quotation marks, leaving "ab".
TEST_F(LetterFill, WithoutTextBlockTheTemplateKeepsItsHeader) {
    writeText(texts("Brief1.rtf"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 a\"VORLAGE\"b}");
    ASSERT_TRUE(documents::RTFREPLACE(nullptr, generalLetter()));
    EXPECT_EQ(letter(), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ab}");
}

// The block is plain text, so its braces must be escaped on the way in; taken as RTF, {roh} would
// be a group and read as roh without braces.
TEST_F(LetterFill, TextBlockThatIsNotRtfGoesInAsText) {
    writeText(texts("Brief1.rtf"), "{\\rtf1 \"VORLAGE\"}");
    writeText(file("Block.txt"), "Text {roh}\r\n");
    auto l = generalLetter();
    l.textBlock = file("Block.txt");
    ASSERT_TRUE(documents::RTFREPLACE(nullptr, l));
    EXPECT_EQ(plainText(letter()), "Text {roh}");
}

// The firm's data comes from Steuer.dbf and the customer's from the letter, and their words
// overlap: STRASSE and ORT are also the ends of LIZENZSTRASSE and LIZENZORT. The customer's places
// stand at both ends of the form, with the firm's between them, so a step that took the wrong
// place would show in the text.
TEST_F(LetterFill, MandateTakesTheLetterheadAndCountsTheFirmLines) {
    {
        dbf::DbServer db;
        ASSERT_TRUE(db.open(file("Steuer.dbf")));
        // The fields go into the record the table already has, so there is no append. The block
        // closes the table before the letter functions read it.
        db.fieldPut("ZEILE1", rt::Value("Kühn Makler"));
        db.fieldPut("ZEILE2", rt::Value("GmbH"));
        db.fieldPut("STRASSE", rt::Value("Ring 1"));
        db.fieldPut("LKZ", rt::Value("D"));
        db.fieldPut("PLZ", rt::Value("50667"));
        db.fieldPut("ORT", rt::Value("Köln"));
        db.fieldPut("GERICHT", rt::Value("AG Köln"));
        db.commit();
        db.close();
    }
    std::string body = "{\\rtf1 [NAMEN]]|[STRASSE]]|[ORT]]|[PRIVATGEWERBLICH]]|";
    // Seventeen places are more than either function fills, so the text shows where each one
    // stops: fifteen for RTFREPLACEMAKLER, sixteen for RTFREPLACEMAKLER2.
    for (int i = 0; i < 17; ++i) body += "[LIZENZNEHMER]";
    body +=
        "|[LIZENZZEILE2]|[LIZENZSTRASSE]]|[LIZENZORT]]|[NATIONAL]]|[GERICHT]]|[HAFTUNG]]|"
        "[HAFTUNGTEXT]]|[NAMEN]]|[STRASSE]]|[ORT]]}";
    writeText(texts("BMakler.rtf"), body);
    documents::MandateLetter l = mandateOfEvaRoth();
    l.haftung = "1 Mio";
    l.haftungText = "eine Million";
    std::string firm15;
    for (int i = 0; i < 15; ++i) firm15 += "Kühn Makler";
    ASSERT_TRUE(documents::RTFREPLACEMAKLER(nullptr, l));
    // The two functions differ at the customer's first place: here one bracket remains behind
    // "10115 Berlin", while RTFREPLACEMAKLER2 takes both. HAFTUNGTEXT is put in parentheses by the
    // functions; the value has none. The firm's place is joined from country, postcode and town.
    EXPECT_EQ(plainText(letter()), "Eva Roth|Weg 2|10115 Berlin]|privat |" + firm15 +
                                       "[LIZENZNEHMER][LIZENZNEHMER]|GmbH|Ring 1|D 50667 Köln|"
                                       "bundesweit|AG Köln|1 Mio|(eine Million)|Eva Roth|Weg 2|"
                                       "10115 Berlin");
    writeText(texts("BMakler.rtf"), body);
    ASSERT_TRUE(documents::RTFREPLACEMAKLER2(nullptr, l));
    // Fifteen names plus one more, so a single placeholder of the seventeen remains.
    EXPECT_EQ(plainText(letter()), "Eva Roth|Weg 2|10115 Berlin|privat |" + firm15 +
                                       "Kühn Makler[LIZENZNEHMER]|GmbH|Ring 1|D 50667 Köln|"
                                       "bundesweit|AG Köln|1 Mio|(eine Million)|Eva Roth|Weg 2|"
                                       "10115 Berlin");
}

// A mandate form without the customer's street or place: the firm's street and place are not
// taken for them, and the firm's name is not searched for the customer's place.
TEST_F(LetterFill, MandateFillsTheFirmsPlaceholdersWhereTheCustomersAreMissing) {
    dbf::DbServer firm;
    ASSERT_TRUE(firm.open(file("Steuer.dbf")));
    // The first pair spells out its type so that the rest can be given as plain braces. LKZ is not
    // among them, and the expected place accordingly starts with the postcode.
    for (const auto& [field, value] : {std::pair{"ZEILE1", "SPORTVERSICHERUNG"},
                                       {"STRASSE", "Ring 1"},
                                       {"PLZ", "50667"},
                                       {"ORT", "Köln"}})
        firm.fieldPut(field, rt::Value(value));
    ASSERT_TRUE(firm.commit());
    firm.close();
    writeText(texts("BMakler.rtf"),
              "{\\rtf1 [NAMEN]]|[LIZENZNEHMER]|[LIZENZSTRASSE]]|[LIZENZORT]]|[NAMEN]]}");
    ASSERT_TRUE(documents::RTFREPLACEMAKLER(nullptr, mandateOfEvaRoth()));
    EXPECT_EQ(plainText(letter()), "Eva Roth|SPORTVERSICHERUNG|Ring 1|50667 Köln|Eva Roth");
}

// The mandate names the firm of the settings the program reads everywhere: those of the
// address-data folder, not a Steuer.dbf left in the program folder.
TEST_F(LetterFill, MandateTakesTheFirmOfTheAddressDataFolder) {
    // The slash at the end is needed, because file names are simply appended to the folder.
    const std::string data = folder_ + "Daten/";
    std::filesystem::create_directories(data);
    // A copy gives the second table the same fields and record as the first, ready to be filled.
    std::filesystem::copy_file(file("Steuer.dbf"), data + "Steuer.dbf");
    const auto firm = [](const std::string& path, const char* name, const char* street,
                         const char* court) {
        dbf::DbServer db;
        ASSERT_TRUE(db.open(path));
        db.fieldPut("ZEILE1", rt::Value(name));
        db.fieldPut("ZEILE2", rt::Value("GmbH"));
        db.fieldPut("STRASSE", rt::Value(street));
        db.fieldPut("LKZ", rt::Value("D"));
        db.fieldPut("PLZ", rt::Value("50667"));
        db.fieldPut("ORT", rt::Value("Köln"));
        db.fieldPut("GERICHT", rt::Value(court));
        ASSERT_TRUE(db.commit());
        db.close();
    };
    // The values that matter, name, street and court, differ between the two tables, so the text
    // shows which one was read.
    firm(file("Steuer.dbf"), "Alte Firma", "Altweg 9", "AG Alt");
    firm(data + "Steuer.dbf", "Kühn Makler", "Ring 1", "AG Köln");
    // Set once both tables are written and before the letter is filled, which is when the folder
    // is looked up.
    DATENPFAD = data;
    std::string body = "{\\rtf1 [NAMEN]]|[STRASSE]]|[ORT]]|[PRIVATGEWERBLICH]]|";
    std::string firm15;
    // The mandate fills the firm's name into its first fifteen places, as its form has them.
    for (int i = 0; i < 17; ++i) body += "[LIZENZNEHMER]";
    for (int i = 0; i < 15; ++i) firm15 += "Kühn Makler";
    writeText(texts("BMakler.rtf"),
              body + "|[LIZENZZEILE2]|[LIZENZSTRASSE]]|[LIZENZORT]]|[NATIONAL]]|[GERICHT]]}");
    documents::MandateLetter l = mandateOfEvaRoth();
    ASSERT_TRUE(documents::RTFREPLACEMAKLER(nullptr, l));
    // The name, street and court are those written under the address-data folder; a single "Alte
    // Firma", "Altweg 9" or "AG Alt" would make the comparison fail.
    EXPECT_EQ(plainText(letter()), "Eva Roth|Weg 2|10115 Berlin]|privat |" + firm15 +
                                       "[LIZENZNEHMER][LIZENZNEHMER]|GmbH|Ring 1|D 50667 Köln|"
                                       "bundesweit|AG Köln");
}

// The values come ready from the caller: "Frau" and the place go in as they are. The date has no
// value set here and is supplied by the function. ANREDETEXT has a single closing bracket, so the
// comma behind it has to survive.
TEST_F(LetterFill, EmployerLetter) {
    writeText(texts("BriefB.rtf"),
              "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 [BETRIEB]]\\par z.H. [ANSPRECHPARTNER]]"
              "\\par [STRASSE]]\\par [ORT]]\\par [DATUM]]\\par [ANREDE]] [NAMEN]]\\par "
              "{\\b [ANREDETEXT]},}");
    documents::EmployerLetterValues l;
    l.templateName = "BriefB.rtf";
    l.anrede = "Frau";
    l.namen = "Eva Groß";
    l.betrieb = "Bäckerei Groß & Co";
    l.ansprechpartner = "Herr Kern";
    l.strasse = "Markt 1";
    l.ort = "99084 Erfurt";
    l.anredeText = "Sehr geehrte Frau Groß";
    ASSERT_TRUE(documents::RTFREPLACEBETRIEB(nullptr, l));
    const std::string out = letter();
    EXPECT_TRUE(bracesBalance(out));
    EXPECT_EQ(plainText(out),
              "Bäckerei Groß & Co\nz.H. Herr Kern\nMarkt 1\n99084 Erfurt\n17.03.2026\n"
              "Frau Eva Groß\nSehr geehrte Frau Groß,");
}

// The first field stands in a bold group, and the raw RTF must still have the value inside that
// group. ..VORLAGE is framed by two dots in front and nothing behind; no text is given for it, so
// word and dots disappear.
TEST_F(LetterFill, InsurerLetterKeepsItsFormatting) {
    writeText(texts("BGes_VS.rtf"),
              "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b [FELD1]]}\\par [FELD2]]\\par "
              "[STRASSE]]\\par [ORT]]\\par [DATUM]]\\par [ANREDETEXT],\\par ..VORLAGE}");
    documents::InsurerLetter l;
    l.templateName = "BGes_VS.rtf";
    l.feld1 = "Allgemeine Vers. AG";
    l.feld2 = "Verwaltung";
    l.strasse = "Allee 9";
    l.ort = "80331 München";
    l.anredeText = "Sehr geehrte Damen und Herren";
    ASSERT_TRUE(documents::RTFREPLACEGESELL(nullptr, l));
    const std::string out = letter();
    EXPECT_NE(out.find("{\\b Allgemeine Vers. AG}"), std::string::npos) << out;
    EXPECT_EQ(plainText(out),
              "Allgemeine Vers. AG\nVerwaltung\nAllee 9\n80331 München\n17.03.2026\n"
              "Sehr geehrte Damen und Herren,");
}

// The program's own templates, written into an empty texts folder by the first letter that
// needs them: every placeholder filled, the RTF whole.
TEST_F(LetterFill, TheProgramsOwnTemplatesFillCompletely) {
    {
        dbf::DbServer db;
        ASSERT_TRUE(db.open(file("Steuer.dbf")));
        db.fieldPut("ZEILE1", rt::Value("Kühn Makler"));
        db.fieldPut("GERICHT", rt::Value("AG Köln"));
        db.commit();
        db.close();
    }
    addBroker("V100", "Herr ", "0228 1234", "");
    // Longer words are covered by their beginnings: ANREDE also finds ANREDETEXT, and LIZENZ the
    // firm's words. The brackets and the quotation mark catch a frame left behind after its word
    // was filled. The search minds capitals, so the values used below must not contain these words
    // in capitals or such marks.
    const std::string placeholders[] = {"ANREDE",
                                        "NAMEN",
                                        "STRASSE",
                                        "ORT",
                                        "DATUM",
                                        "KUNDENNUMMER",
                                        "ANSPRECHPARTNER",
                                        "LIZENZ",
                                        "ABSENDER",
                                        "GESCHAEFTSFUEHRER",
                                        "VORLAGE",
                                        "BETRIEB",
                                        "PRIVATGEWERBLICH",
                                        "NATIONAL",
                                        "GERICHT",
                                        "HAFTUNG",
                                        "FELD1",
                                        "FELD2",
                                        "[",
                                        "]",
                                        "\""};
    // Shared check for a finished letter. The template must exist by now, which shows that the
    // letter function wrote it, as this test has not. A failed ASSERT leaves just this lambda, so
    // the remaining templates are still tried.
    auto check = [&](const char* name, const documents::FilledLetter& written,
                     const std::string& expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(written);
        EXPECT_TRUE(std::filesystem::exists(texts(name)));
        const std::string out = readText(*written);
        EXPECT_TRUE(bracesBalance(out));
        const std::string text = plainText(out);
        for (const std::string& p : placeholders)
            EXPECT_EQ(text.find(p), std::string::npos) << p << " in\n" << text;
        EXPECT_NE(text.find(expected), std::string::npos) << text;
    };
    for (const char* name : {"Brief1.rtf", "Brief1GF.rtf", "BProtok1.rtf"}) {
        auto l = generalLetter();
        l.templateName = name;
        // The managing director is set here, because without one the placeholder would stay in the
        // letter and the check would report it.
        l.geschaeftsfuehrer = "Herr Ernst Roth";
        l.lizenznehmer = "Kühn Makler";
        l.vermittNr = "V100";
        check(name, documents::RTFREPLACE(nullptr, l), "Sehr geehrter Herr Dr. Müller,");
    }
    // Run twice with different firm tables. Each form goes with its own function, BMakler.rtf with
    // RTFREPLACEMAKLER and BMaklerQ.rtf with RTFREPLACEMAKLER2. The line break after the court
    // belongs to the expected text: with an empty court it proves that nothing follows
    // "Gerichtsstand: ".
    const auto mandates = [&](const std::string& court) {
        for (const char* name : {"BMakler.rtf", "BMaklerQ.rtf"}) {
            documents::MandateLetter l;
            l.templateName = name;
            l.address = generalLetter().address;
            l.privatGewerblich = "privat";
            l.national = "bundesweit";
            l.haftung = "1 Mio EUR";
            l.haftungText = "eine Million";
            const documents::FilledLetter written = std::string(name) == "BMakler.rtf"
                                                        ? documents::RTFREPLACEMAKLER(nullptr, l)
                                                        : documents::RTFREPLACEMAKLER2(nullptr, l);
            check(name, written, "1 Mio EUR (eine Million).\nGerichtsstand: " + court + "\n");
        }
    };
    mandates("AG Köln");
    {
        // A firm table of the structure before the court existed: the court prints empty.
        SCOPED_TRACE("Steuer.dbf ohne GERICHT");
        // Creates the table anew without a GERICHT field, so the letter must cope with a field
        // that does not exist and not just with an empty one.
        ASSERT_TRUE(dbf::DbServer::create(file("Steuer.dbf"), {{"ZEILE1", 'C', 50},
                                                               {"ZEILE2", 'C', 50},
                                                               {"STRASSE", 'C', 35},
                                                               {"LKZ", 'C', 3},
                                                               {"PLZ", 'C', 5},
                                                               {"ORT", 'C', 30}}));
        dbf::DbServer db;
        ASSERT_TRUE(db.open(file("Steuer.dbf")));
        // The new table has no record yet, so one is needed before a field can be put.
        ASSERT_TRUE(db.append());
        db.fieldPut("ZEILE1", rt::Value("Kühn Makler"));
        db.close();
        mandates("");
    }
    documents::EmployerLetterValues b;
    b.templateName = "BriefB.rtf";
    b.anrede = "Herrn";
    b.namen = "Hans Müller";
    b.betrieb = "Korn KG";
    b.ansprechpartner = "Frau Lang";
    b.strasse = "Ring 1";
    b.ort = "50667 Köln";
    b.anredeText = "Sehr geehrte Damen und Herren";
    check("BriefB.rtf", documents::RTFREPLACEBETRIEB(nullptr, b),
          "Ihr Mitarbeiter: Herrn Hans Müller");
    // The three insurer forms are filled with the same values and must each contain the salutation
    // line followed by its comma.
    for (const char* name : {"BGes_VS.rtf", "BGes_Ber.rtf", "BGes_HV.rtf"}) {
        documents::InsurerLetter g;
        g.templateName = name;
        g.feld1 = "Allgemeine Vers. AG";
        g.feld2 = "Verwaltung";
        g.strasse = "Allee 9";
        g.ort = "80331 München";
        g.anredeText = "Sehr geehrte Damen und Herren";
        check(name, documents::RTFREPLACEGESELL(nullptr, g), "Sehr geehrte Damen und Herren,");
    }
    // A template of the user's own is never replaced.
    writeText(texts("Brief1.rtf"), "{\\rtf1 eigene \"NAMEN\"}");
    // Brief1.rtf was written by the program earlier in this test and has just been overwritten.
    // The letter must use the text now in the file, which shows that a template is written only
    // where none exists.
    ASSERT_TRUE(documents::RTFREPLACE(nullptr, generalLetter()));
    EXPECT_EQ(plainText(letter()), "eigene Dr. Hans Müller");
}

}  // namespace
