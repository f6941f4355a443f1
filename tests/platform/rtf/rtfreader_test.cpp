// Reading RTF: character and paragraph formats, special characters, destinations, lists,
// tables and pictures, and text as other word processors write it.

#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtf/rtfformat.h"
#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"
#include "tests/platform/rtf/rtftestsupport.h"
#include "platform/folder/folder.h"
#include "platform/folder/heldfolders.h"
#include "tests/support/plantedentries.h"
#include "tests/support/scratchfolder.h"

namespace {

using rtf::test::dump;
using rtf::test::read;
using rtf::test::text;

// Checks the RTF reader by turning small sources into a QTextDocument and comparing what arrived:
// dumped formats, plain text, lists, tables and pictures. Many tests put a body between this
// shared head and a closing brace, so \f0 to \f2 and \cf1 to \cf2 refer to the tables set up here;
// tests of the head itself write the whole source. RTF measures are twips, and the document's are
// pixels at 96 to the inch, so expected lengths are the source's divided by 15. The last tests go
// through files and folders, where a refusal has to name the entry and leave what lies outside
// untouched.
const char* const kRtfreaderHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\froman Times New Roman;}{\\f2\\fmodern Courier New;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n";

// The head leaves its outermost group open, and the brace added here closes it. A body therefore
// has to balance its own groups.
std::string doc(const std::string& body) {
    return kRtfreaderHead + body + "}";
}

// Picture data in a \pict group stands as hexadecimal digits unless \bin announces raw bytes.
std::string hexOf(const QByteArray& bytes) {
    return bytes.toHex().toStdString();
}

// Gives the bytes of a picture file in memory: the buffer writes straight into the array that is
// returned. The format is the name Qt's image writers go by, such as "PNG".
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

// The text holds just a name for each picture; the pixels are a resource of the document under
// that name. A resource that holds no image comes back as a null image.
QImage imageOf(const QTextDocument& d, const QTextImageFormat& f) {
    return d.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
}

// The first picture of the document.
QTextImageFormat firstImage(const QTextDocument& d) {
    // Goes through the blocks and their fragments in document order. A picture is a character
    // whose format is an image format, so no search by character is needed. Without a picture the
    // result is a default-constructed format.
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat();
    return {};
}

// Looks through the direct children of the root frame, so a table nested in a cell is not found.
// For a plain block currentFrame() is null, and the cast passes that on. The table belongs to the
// document and must not be used after it is gone.
QTextTable* firstTable(const QTextDocument& d) {
    for (auto it = d.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) return t;
    return nullptr;
}

struct DumpCase {
    const char* name;
    const char* body;
    // One P line for each paragraph with alignment, margins, first line indent and spacing, then
    // one indented line for each run of equal format with its font and size. Marks such as b, u1
    // or fg appear where the run has them.
    const char* expected;
};

class ReadFormats : public ::testing::TestWithParam<DumpCase> {};

TEST_P(ReadFormats, GivesTheFormatsOfTheFile) {
    const DumpCase& c = GetParam();
    auto d = read(doc(c.body));
    EXPECT_EQ(dump(*d), c.expected) << c.body;
}

// Worked values: \li720 is 720 / 15 = 48 pixels, \fs33 counts half points and gives 16.50, and
// \sl360 with \slmult1 is 360 / 240 = 150 percent. Without \slmult1 a negative \sl is an exact
// height (lh2) and a positive one a minimum (lh3), both 300 / 15 = 20. A font number missing from
// the table, \f7, falls back to the default font. The numbers after a, lh, tab and pb are Qt's
// enum values, so a4 is centred and pb16 a break after the paragraph.
INSTANTIATE_TEST_SUITE_P(
    Rtf, ReadFormats,
    ::testing::Values(
        DumpCase{"toggles", R"(a\b b\b0 \i c\i0 \ul d\ulnone \strike e\strike0 f\par)",
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n"
                 "  \"a\" Arial 12.00\n  \"b\" Arial 12.00 b\n  \"c\" Arial 12.00 i\n"
                 "  \"d\" Arial 12.00 u1\n  \"e\" Arial 12.00 s\n  \"f\" Arial 12.00\n"},
        DumpCase{"fontsAndSizes", R"(\fs20 x\f1\fs33 y\f2 z\f7 w\par)",
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n"
                 "  \"x\" Arial 10.00\n  \"y\" Times New Roman 16.50\n"
                 "  \"z\" Courier New 16.50\n  \"w\" Arial 16.50\n"},
        DumpCase{"colours", R"(\cf1 r\cf2\highlight1 b\cf0\highlight0 n\cb2 c\par)",
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n"
                 "  \"r\" Arial 12.00 fg#ff0000\n  \"b\" Arial 12.00 fg#0000ff bg#ff0000\n"
                 "  \"n\" Arial 12.00\n  \"c\" Arial 12.00 bg#0000ff\n"},
        DumpCase{"superSubPlain", R"(\fs20 x\super 2\nosupersub y\sub 3\b\plain z\par)",
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n"
                 "  \"x\" Arial 10.00\n  \"2\" Arial 10.00 va1\n  \"y\" Arial 10.00\n"
                 "  \"3\" Arial 10.00 va2\n  \"z\" Arial 12.00\n"},
        DumpCase{"groupsRestore", R"({\b\fs40 a{\i b}c}d\par)",
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n"
                 "  \"a\" Arial 20.00 b\n  \"b\" Arial 20.00 b i\n  \"c\" Arial 20.00 b\n"
                 "  \"d\" Arial 12.00\n"},
        DumpCase{"alignmentPersists", R"(\qc a\par b\par\qr c\par\qj d\par\pard e\par)",
                 "P a4 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n  \"a\" Arial 12.00\n"
                 "P a4 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n  \"b\" Arial 12.00\n"
                 "P a2 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n  \"c\" Arial 12.00\n"
                 "P a8 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n  \"d\" Arial 12.00\n"
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n  \"e\" Arial 12.00\n"},
        DumpCase{"indentsAndSpacing", R"(\li720\ri360\fi-360\sb120\sa240 x\par)",
                 "P a1 l48.00 r24.00 fi-24.00 sb8.00 sa16.00\n  \"x\" Arial 12.00\n"},
        DumpCase{"lineSpacing",
                 R"(\sl360\slmult1 x\par\pard\sl-300\slmult0 y\par\pard\sl300\slmult0 z\par)",
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00 lh1/150.00\n  \"x\" Arial 12.00\n"
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00 lh2/20.00\n  \"y\" Arial 12.00\n"
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00 lh3/20.00\n  \"z\" Arial 12.00\n"},
        DumpCase{"tabStops", R"(\tx1440\tqr\tx5040\tqc\tx3000\tqdec\tx6000 a\tab b\par)",
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00 tab0@96.00 tab1@336.00 tab2@200.00 "
                 "tab3@400.00\n  \"a\tb\" Arial 12.00\n"},
        DumpCase{"pageBreaks", R"(a\page b\par\page c\par)",
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00 pb16\n  \"a\" Arial 12.00\n"
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n  \"b\" Arial 12.00\n"
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00 pb1\n  \"c\" Arial 12.00\n"},
        DumpCase{"emptyParagraphKeepsItsSize", R"(a\par\fs16\par b\par)",
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n  \"a\" Arial 12.00\n"
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00 [Arial 8.00]\n"
                 "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n  \"b\" Arial 8.00\n"},
        DumpCase{
            "hyperlinkField",
            R"(see {\field{\*\fldinst {HYPERLINK "https://example.org/a b"}}{\fldrslt {\ul here}}} now\par)",
            "P a1 l0.00 r0.00 fi0.00 sb0.00 sa0.00\n  \"see \" Arial 12.00\n"
            "  \"here\" Arial 12.00 u1 href=https://example.org/a b\n"
            "  \" now\" Arial 12.00\n"}),
    [](const auto& param) { return std::string(param.param.name); });

struct TextCase {
    const char* name;
    const char* body;
    // Paragraphs are separated by a line feed, without one after the last.
    const char* expected;  // UTF-8
};

class ReadText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadText, GivesTheUnicodeText) {
    const TextCase& c = GetParam();
    auto d = read(doc(c.body));
    EXPECT_EQ(text(*d), c.expected) << c.body;
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, ReadText,
    ::testing::Values(
        TextCase{"hexEscapes", R"(Gr\'fc\'dfe \'80\'84x\'93)", "Grüße €„x“"},
        TextCase{"unicodeWithFallback", R"(\u252?ber \u8364?)", "über €"},
        TextCase{"unicodeWithoutFallback", R"(\uc0\u252 ber)", "über"},
        TextCase{"unicodeTwoFallbackBytes", R"({\uc2\u8364\'80\'80} x\u252?)", "€ xü"},
        TextCase{"unicodeFallbackAsWord", R"(\u8220\'93a)", "“a"},
        TextCase{"surrogatePair", R"(\u-10179?\u-8704?!)", "\xF0\x9F\x98\x80!"},
        TextCase{"namedCharacters",
                 R"(\lquote a\rquote \ldblquote b\rdblquote \bullet \endash \emdash)", "‘a’“b”•–—"},
        TextCase{"controlSymbols", R"(a\~b\-c\_d\\e\{f\})",
                 "a\xC2\xA0"
                 "b\xC2\xAD"
                 "c\xE2\x80\x91"
                 "d\\e{f}"},
        TextCase{"lineAndTab", R"(a\line b\tab c)",
                 "a\xE2\x80\xA8"
                 "b\tc"},
        TextCase{"hiddenText", R"(a{\v hidden}b\v x\v0 c)", "abc"},
        TextCase{
            "skippedDestinations",
            R"(a{\*\foo bar}{\header Kopf}{\footer Fuss}{\info{\title T}}{\stylesheet{\s1 Normal;}}b)",
            "ab"},
        TextCase{"footnoteAndComment", R"(a{\footnote Fussnote}{\*\atnid x}b)", "ab"},
        TextCase{"otherField", R"(Seite {\field{\*\fldinst PAGE}{\fldrslt 3}} von 4)",
                 "Seite 3 von 4"},
        TextCase{"binaryData", R"(a{\*\blob\bin3 {}x}b)", "ab"},
        TextCase{"lineEndsInSource", "a\r\nb\nc", "abc"},
        TextCase{"newlineSymbolIsPar", "a\\\nb", "a\nb"}, TextCase{"literalTab", "a\tb", "a\tb"},
        TextCase{"listMarkerNotShown", R"({\pntext\'b7\tab}a{\listtext 1.\tab}b)", "ab"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RtfRead, OemCodePageFiles) {
    // Under \pca the bytes 0x81 and 0xe1 are "ü" and "ß"; read as code page 1252, the second would
    // come out as "á".
    auto d = read(R"({\rtf1\pca Gr\'81n \'e1})");
    EXPECT_EQ(text(*d), "Grün ß");
}

// A byte stands for a character of the code page of its font (\fcharset), else of the
// document's (\ansicpg): a Polish or Russian letter from a word processor comes out as written.
struct CodePageCase {
    const char* name;
    // Comes before the font table, so \deff names a font the reader has not met yet.
    const char* head;  // the document's control words
    std::string body;
    const char* expected;  // UTF-8
};

// GoogleTest finds this overload by the argument's namespace. Without it a case would be printed
// as its raw bytes, including the pointers inside the string, which differ from run to run.
void PrintTo(const CodePageCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadCodePages : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(ReadCodePages, DecodeBytesInTheirCodePage) {
    // f0 Western, f1 Central European (1250), f2 Cyrillic (1251), f3 without charset (the
    // document's code page), f4 symbol, f5 Japanese (932).
    const std::string fonts =
        R"({\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fswiss\fcharset238 Arial CE;})"
        R"({\f2\froman\fcharset204 Times New Roman CYR;}{\f3\fswiss Arial;})"
        R"({\f4\ftech\fcharset2 Symbol;}{\f5\fnil\fcharset128 MS Mincho;}})";
    const CodePageCase& c = GetParam();
    // The order is that of a real document: code page, font table, text. The fonts have to be
    // known before the body switches between them.
    const std::string rtf = std::string("{\\rtf1") + c.head + fonts + c.body + "}";
    EXPECT_EQ(text(*read(rtf)), c.expected) << rtf;
}

// The same bytes change with the font: \'b3\'9c is "łś" in \f1 and "³œ" in \f0. A font without a
// charset takes the document's page. In the Japanese font a character may be a \'xx lead byte
// followed by a plain letter, \'83A, so the lead byte has to be kept until the next byte arrives
// from the text. In the symbol font the byte value itself becomes the character, and an unknown
// page number is read as 1252.
INSTANTIATE_TEST_SUITE_P(
    Rtf, ReadCodePages,
    ::testing::Values(CodePageCase{"fontCharset1250", R"(\ansi\ansicpg1252\deff0)",
                                   R"(\f1 Ma\'b3gorzata \'9cr\'f3d \'bf\'f3\'b3w\f0  \'b3\'9c)",
                                   "Małgorzata śród żółw ³œ"},
                      CodePageCase{"documentCodePage1250", R"(\ansi\ansicpg1250\deff3)",
                                   R"(\'b3\'9c\'bf {\f0 \'b3})", "łśż ³"},
                      CodePageCase{"fontCharset1251InAGroup", R"(\ansi\deff0)",
                                   R"({\f2 \'cf\'f0\'e8\'e2\'e5\'f2} Gr\'fc\'dfe)", "Привет Grüße"},
                      CodePageCase{"plainBytesInTheFontsCodePage", R"(\ansi\deff0)",
                                   "\\f1 \xb3\xf3"
                                   "d\\f2  \xe4",
                                   "łód д"},
                      CodePageCase{"unicodeWithFallbackInTheFontsCodePage", R"(\ansi\deff0)",
                                   R"(\f1 \u322\'b3\u347\'9c!)", "łś!"},
                      CodePageCase{"symbolFontKeepsTheByte", R"(\ansi\deff0)", R"(\f4 \'b7\'80)",
                                   "\xC2\xB7\xC2\x80"},
                      CodePageCase{"doubleByteCharacters", R"(\ansi\deff0)",
                                   R"(\f5 \'82\'a0\'83A{\uc2\u12356\'82\'a2})", "あアい"},
                      CodePageCase{"macintoshDocument", R"(\mac\deff3)", R"(Gr\'9fn \'a7)",
                                   "Grün ß"},
                      CodePageCase{"unknownCodePageReadsAs1252", R"(\ansi\ansicpg4711\deff3)",
                                   R"(Gr\'fc\'dfe \'80)", "Grüße €"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RtfRead, CodePageOfADocumentWithoutFontTable) {
    // With no font to ask, \ansicpg alone decides how the bytes are read.
    EXPECT_EQ(text(*read(R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})")), "Привет");
}

TEST(RtfRead, ParagraphStructure) {
    // A last paragraph without \par is a paragraph; an empty one after the last \par is not.
    EXPECT_EQ(read(doc("a"))->blockCount(), 1);
    // \par ends a paragraph and does not begin one, so this is one block, while a second \par ends
    // an empty paragraph and makes two.
    EXPECT_EQ(read(doc("a\\par"))->blockCount(), 1);
    EXPECT_EQ(read(doc("a\\par\\par"))->blockCount(), 2);
    EXPECT_EQ(read(doc("a\\par b"))->blockCount(), 2);
    // A QTextDocument has at least one block, so an empty body counts as one too.
    EXPECT_EQ(read(doc(""))->blockCount(), 1);
    // The formatting of the last paragraph is the one in force at the closing brace.
    auto d = read(doc("\\qc a"));
    // The mask leaves the horizontal part of the alignment, as the flags may carry others beside
    // it.
    EXPECT_EQ(d->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(RtfRead, FontsMapToInstalledFamilies) {
    auto d = read(doc(R"(a\f1 b\f2 c)"));
    std::vector<QStringList> families;
    // Each change of font begins a new fragment, so the first block gives one fragment for each of
    // the three letters.
    for (auto it = d->begin().begin(); !it.atEnd(); ++it)
        families.push_back(it.fragment().charFormat().fontFamilies().toStringList());
    ASSERT_EQ(families.size(), 3u);
    // The font named in the file comes first and the replacement second, so Qt uses the real one
    // where it is installed and the name is not lost.
    EXPECT_EQ(families[0], (QStringList{"Arial", "Liberation Sans"}));
    EXPECT_EQ(families[1], (QStringList{"Times New Roman", "Liberation Serif"}));
    EXPECT_EQ(families[2], (QStringList{"Courier New", "Liberation Mono"}));
    EXPECT_EQ(d->defaultFont().families().first(), "Arial");
    // Where the Windows fonts are missing, the text is drawn in the Liberation fonts.
    if (QFontDatabase::hasFamily(QStringLiteral("Liberation Serif")) &&
        !QFontDatabase::hasFamily(QStringLiteral("Times New Roman"))) {
        QTextCursor c(d->begin());
        // A cursor reports the format of the character before it, so two steps from the start give
        // the format of "b", the letter in \f1.
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
        EXPECT_EQ(QFontInfo(c.charFormat().font()).family(), QStringLiteral("Liberation Serif"));
    }

    // An unknown font falls back by its family class; the font table may also be written
    // without groups and without the closing semicolon.
    auto other = read(R"({\rtf1{\fonttbl\f0\fswiss Frutiger;\f1\fmodern Consolas}\f1 x})");
    const QStringList f =
        other->begin().begin().fragment().charFormat().fontFamilies().toStringList();
    // \fmodern is the family class that leads to the monospaced replacement. The last font has
    // neither a semicolon nor a group of its own, so the end of the table has to complete it.
    EXPECT_EQ(f, (QStringList{"Consolas", "Liberation Mono"}));
}

TEST(RtfRead, PageSetupFromTheFile) {
    auto d = read(R"({\rtf1\paperw12240\paperh15840\margl1000\margr900\margt800\margb700 x})");
    const rtf::PageSetup p = rtf::pageSetup(*d);
    // The values stay in twips, in the order width, height, left, right, top and bottom margin.
    EXPECT_EQ(p, (rtf::PageSetup{12240, 15840, 1000, 900, 800, 700}));
    // A file that says nothing about its page gets the defaults of PageSetup.
    EXPECT_EQ(rtf::pageSetup(*read(R"({\rtf1 x})")), rtf::PageSetup{});
}

TEST(RtfRead, Lists) {
    // The word processor's own bullets, numbers of the \pn kind, and a list of the newer
    // kind whose marker text tells numbers from bullets.
    auto d = read(doc(
        R"(\pard{\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}\fi-360\li720 one\par)"
        R"({\pntext\f1\'B7\tab}two\par)"
        R"(\pard plain\par)"
        R"(\pard{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec\pnstart1{\pntxta .}}\li720 first\par)"
        R"({\pntext 2.\tab}second\par)"
        R"(\pard{\listtext\pard\plain 1.\tab}\ls1\li720 w1\par)"
        R"({\listtext\pard\plain 2.\tab}w2\par)"
        R"(\pard{\listtext\pard\plain\f1 \'b7\tab}\ls2\ilvl1\li1440 sub\par)"));
    // Zero is free to stand for "no list", since Qt's list styles are negative numbers, and -1 for
    // "no number", since items count from zero.
    std::vector<std::pair<int, int>> items;  // style, number in its list
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        QTextList* l = b.textList();
        items.emplace_back(l ? int(l->format().style()) : 0, l ? l->itemNumber(b) : -1);
    }
    // The numbers start again at "w1" because \ls1 is a list of its own, though its style equals
    // that of the list before. \ilvl1 puts "sub" on the second level, where the bullet is a
    // circle. Paragraphs without a \pard between them continue the list, so "two" is its second
    // item.
    const std::vector<std::pair<int, int>> expected = {{QTextListFormat::ListDisc, 0},
                                                       {QTextListFormat::ListDisc, 1},
                                                       {0, -1},
                                                       {QTextListFormat::ListDecimal, 0},
                                                       {QTextListFormat::ListDecimal, 1},
                                                       {QTextListFormat::ListDecimal, 0},
                                                       {QTextListFormat::ListDecimal, 1},
                                                       {QTextListFormat::ListCircle, 0}};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(text(*d), "one\ntwo\nplain\nfirst\nsecond\nw1\nw2\nsub");
    // The list's own indent is taken from the paragraph's, so the text stays where it was.
    QTextBlock first = d->begin();
    // \li720 is 48 pixels in all. A list adds one indent width on its own, so the block's margin
    // has to be smaller by that much: at an indent width of 40 it would be 8.
    EXPECT_DOUBLE_EQ(first.blockFormat().leftMargin() + d->indentWidth(), 48.0);
}

TEST(RtfRead, TableTwoByTwo) {
    // \cellx gives the right edge of a cell and not its width: edges at 1500 and 4500 twips make
    // columns of 1500 and 3000, that is 100 and 200 pixels. The second row repeats the edges but
    // has no borders.
    auto d = read(doc(R"(before\par
\trowd\trgaph108\trleft0\clbrdrt\brdrs\brdrw15\clbrdrl\brdrs\brdrw15\clbrdrb\brdrs\brdrw15\clbrdrr\brdrs\brdrw15\cellx1500\clbrdrt\brdrs\brdrw15\cellx4500
\pard\intbl A1\cell\pard\intbl\qr B1\par second line\cell\row
\trowd\trgaph108\trleft0\cellx1500\cellx4500
\pard\intbl{\b A2}\cell B2\cell\row
\pard after\par)"));
    QTextTable* t = firstTable(*d);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    const QTextTableFormat tf = t->format();
    ASSERT_EQ(tf.columnWidthConstraints().size(), 2);
    EXPECT_DOUBLE_EQ(tf.columnWidthConstraints()[0].rawValue(), 100.0);
    EXPECT_DOUBLE_EQ(tf.columnWidthConstraints()[1].rawValue(), 200.0);
    EXPECT_DOUBLE_EQ(tf.border(), 1.0);
    // \trgaph108 becomes the padding of the whole table: 108 / 15 = 7.2 pixels.
    EXPECT_DOUBLE_EQ(tf.cellPadding(), 7.2);
    // Selects from the first to the last position inside the cell. Qt marks a paragraph end in
    // selected text with U+2029, which is shown as a slash to keep the expectations readable.
    auto cellText = [&](int r, int c) {
        const QTextTableCell cell = t->cellAt(r, c);
        QTextCursor cur = cell.firstCursorPosition();
        cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cur.selectedText().replace(QChar(0x2029), QLatin1Char('/')).toStdString();
    };
    EXPECT_EQ(cellText(0, 0), "A1");
    EXPECT_EQ(cellText(0, 1), "B1/second line");
    EXPECT_EQ(cellText(1, 0), "A2");
    EXPECT_EQ(cellText(1, 1), "B2");
    EXPECT_EQ(
        t->cellAt(0, 1).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignRight);
    EXPECT_EQ(
        t->cellAt(1, 0).firstCursorPosition().block().begin().fragment().charFormat().fontWeight(),
        QFont::Bold);
    const std::string all = text(*d);
    // Checks that the text around the table stayed outside it and in its place.
    EXPECT_EQ(all.substr(0, 7), "before\n");
    EXPECT_EQ(all.substr(all.size() - 5), "after");
}

TEST(RtfRead, TableCellsSpanColumnsOfOtherRows) {
    // Rows as a word processor writes them: the row definition again at the end of the row,
    // inside a group; a second row with one cell over both columns.
    auto d = read(doc(R"(\pard\intbl a\cell b\cell{\trowd\trgaph70\cellx2000\cellx4000\row}
\pard\intbl wide\cell{\trowd\trgaph70\cellx4000\row}\pard x\par)"));
    // The columns come from the edges of both rows together. The first row has edges at 2000 and
    // 4000, the second at 4000 alone, so its cell covers both columns. The definition arrives
    // after the cells it describes, so their content has to wait for it.
    QTextTable* t = firstTable(*d);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    EXPECT_EQ(t->cellAt(1, 0).columnSpan(), 2);
    // No \clbrdr word in the rows, so the table gets no border instead of Qt's default one.
    EXPECT_DOUBLE_EQ(t->format().border(), 0.0);
    // The table is the document's first item; the empty block Qt keeps before it is marked.
    EXPECT_TRUE(d->begin().blockFormat().boolProperty(rtf::detail::kImplicitBlock));
}

TEST(RtfRead, TableCellPaddings) {
    // The row's paddings count only with the unit 3 (twips); a cell's own override them, its
    // left padding written as \clpadt and its top one as \clpadl. A padding equal to the
    // table's (\trgaph) is not kept on the cell.
    auto d =
        read(doc(R"(\trowd\trgaph108\trpaddl108\trpaddr288\trpaddfl3\trpaddfr3\trpaddt60)"
                 R"(\cellx2000\clpadt0\clpadft3\clpadl144\clpadfl3\clpadb72\clpadfb3\cellx4000)"
                 R"(\pard\intbl a\cell b\cell\row)"));
    QTextTable* t = firstTable(*d);
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->format().cellPadding(), 7.2);
    // The left padding of 108 equals \trgaph and is left out. \trpaddt60 has no unit word beside
    // it and is ignored, so the top one is missing too. The right one, 288 / 15 = 19.2, differs
    // from the table's and is kept.
    const QTextTableCellFormat first = t->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_FALSE(first.hasProperty(QTextFormat::TableCellLeftPadding));
    EXPECT_FALSE(first.hasProperty(QTextFormat::TableCellTopPadding));
    EXPECT_DOUBLE_EQ(first.rightPadding(), 19.2);
    // Left and top are exchanged in the file's words: \clpadt0 gives the left 0 and \clpadl144 the
    // top 9.6. The right padding is not set on the cell and comes from the row. A left padding of
    // 0 is a value of its own and must not be taken for "not set".
    const QTextTableCellFormat second = t->cellAt(0, 1).format().toTableCellFormat();
    EXPECT_DOUBLE_EQ(second.leftPadding(), 0.0);
    EXPECT_DOUBLE_EQ(second.topPadding(), 9.6);
    EXPECT_DOUBLE_EQ(second.rightPadding(), 19.2);
    EXPECT_DOUBLE_EQ(second.bottomPadding(), 4.8);
}

// How many pixels of the image are dark.
int darkPixels(const QImage& image, QRect area) {
    int n = 0;
    // bottom() and right() of a QRect are the last row and column inside it, hence the comparison
    // with "less or equal". The area has to lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

TEST(RtfRead, ThinTableBordersAreDrawn) {
    // Borders of 0.5 pt (the common default) and thinner: drawn at least one pixel wide, and
    // written back with the file's width.
    for (const int width : {1, 5, 10, 15}) {
        // Names the width in a failure message, as the checks below are the same for each pass.
        SCOPED_TRACE(width);
        // The width is in twips: 15 make one pixel, so 1, 5 and 10 would be drawn at a fraction of
        // a pixel if they were taken as they are.
        const std::string border = "\\brdrs\\brdrw" + std::to_string(width);
        std::string body = "\\trowd";
        for (const char* edge : {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"})
            body.append(edge).append(border);
        body += "\\cellx1500\\pard\\intbl\\cell\\row\\pard\\par";
        auto d = read(doc(body));
        QTextTable* t = firstTable(*d);
        ASSERT_NE(t, nullptr);
        EXPECT_GE(t->format().border(), 1.0);
        // Fixes where the table is drawn: with a margin of 10 and a cell of 1500 / 15 = 100 pixels
        // it lies about between x = 10 and x = 110, well inside the image.
        d->setPageSize(QSizeF(300, 200));
        d->setDocumentMargin(10);
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter lives in a block of its own so that it has finished with the image
            // before the pixels are read.
            QPainter painter(&image);
            d->drawContents(&painter);
        }
        // The cell is 100 pixels wide: its top and bottom edges are long dark lines, its left
        // and right ones dark in every row between them.
        std::vector<int> longRows;
        // The 80 pixels from x = 20 on lie within the cell and clear of its side borders, so a
        // fully dark row can only be a horizontal edge.
        for (int y = 0; y < image.height(); ++y)
            if (darkPixels(image, QRect(20, y, 80, 1)) == 80) longRows.push_back(y);
        ASSERT_GE(longRows.size(), 2u);
        // A strip one pixel wide between the top and the bottom edge, both left out. It is moved
        // across the image column by column, and a column dark over its whole height is a vertical
        // edge.
        const QRect inside(0, longRows.front() + 1, 1, longRows.back() - longRows.front() - 1);
        // With too few rows between the edges a stray dark pixel could pass for a vertical line,
        // and the test would prove nothing.
        ASSERT_GE(inside.height(), 5);
        int darkColumns = 0;
        for (int x = 0; x < image.width(); ++x)
            if (darkPixels(image, inside.translated(x, 0)) == inside.height()) ++darkColumns;
        EXPECT_GE(darkColumns, 2);
        const std::string written = rtf::writeRtf(*d);
        EXPECT_NE(written.find(border), std::string::npos) << written;
    }
}

TEST(RtfRead, TableWithoutRowEndKeepsItsCells) {
    // The source stops without the last \cell and without \row. Both the open cell and the open
    // row have to be completed at the end of the document, or "b" would be lost.
    auto d = read(doc(R"(\trowd\cellx1000\cellx2000\pard\intbl a\cell b)"));
    QTextTable* t = firstTable(*d);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns(), 2);
    EXPECT_EQ(t->cellAt(0, 1).firstCursorPosition().block().text(), "b");
}

TEST(RtfRead, PngAndJpegPictures) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    image.setPixelColor(1, 2, QColor(0, 0, 255));
    for (const char* kind : {"png", "jpeg"}) {
        SCOPED_TRACE(kind);
        // The goal size is in twips and decides the size shown: 600 and 450 become 40 and 30
        // pixels, although the image itself has 4 by 3. The line end before the digits must not
        // disturb them.
        const std::string rtf = doc(
            std::string("x{\\pict\\") + kind + "blip\\picw4\\pich3\\picwgoal600\\pichgoal450\r\n" +
            hexOf(encoded(image, kind == std::string("png") ? "PNG" : "JPEG")) + "}y");
        auto d = read(rtf);
        const QTextImageFormat f = firstImage(*d);
        ASSERT_TRUE(f.isValid());
        EXPECT_DOUBLE_EQ(f.width(), 40.0);
        EXPECT_DOUBLE_EQ(f.height(), 30.0);
        const QImage shown = imageOf(*d, f);
        ASSERT_EQ(shown.size(), QSize(4, 3));
        // PNG keeps each pixel exactly. JPEG does not, so there it is enough that the red is
        // clearly present.
        if (kind == std::string("png")) {
            EXPECT_EQ(shown.pixelColor(1, 2), QColor(0, 0, 255));
        } else {
            EXPECT_GT(shown.pixelColor(0, 0).red(), 150);
        }
        // In the text a picture is the one character U+FFFC, here between the x and the y.
        EXPECT_EQ(text(*d), "x\xEF\xBF\xBCy");
    }
}

TEST(RtfRead, ScaledPictureWithoutGoalSize) {
    QImage image(10, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    auto d = read(
        doc("{\\pict\\pngblip\\picscalex50\\picscaley200 " + hexOf(encoded(image, "PNG")) + "}"));
    const QTextImageFormat f = firstImage(*d);
    // With no goal size the scale applies to the image's own pixels: 10 at 50 percent is 5, and 20
    // at 200 percent is 40.
    EXPECT_DOUBLE_EQ(f.width(), 5.0);
    EXPECT_DOUBLE_EQ(f.height(), 40.0);
}

TEST(RtfRead, DeviceIndependentBitmap) {
    // 2 x 2 pixels, 24 bits, bottom-up rows padded to four bytes.
    const std::string dib =
        "28000000"
        "02000000"
        "02000000"
        "0100"
        "1800"
        "00000000"
        "10000000"
        "130b0000"
        "130b0000"
        "00000000"
        "00000000"
        "0000ff"
        "00ff00"
        "0000"  // bottom row: red, green
        "ff0000"
        "ffffff"
        "0000";  // top row: blue, white
    auto d = read(doc("{\\pict\\dibitmap0\\picw2\\pich2 " + dib + "}"));
    const QImage shown = imageOf(*d, firstImage(*d));
    ASSERT_EQ(shown.size(), QSize(2, 2));
    // The rows are stored from the bottom up, so the first one in the data is y = 1. A reader that
    // took them from the top would show blue here.
    EXPECT_EQ(shown.pixelColor(0, 1), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(0, 255, 0));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 255));
}

TEST(RtfRead, MetafileBecomesPlaceholderAndKeepsItsBytes) {
    // \picw and \pich contradict the goal size on purpose of the check: 1440 by 720 twips win and
    // give 96 by 48 pixels.
    auto d = read(doc(R"({\pict\wmetafile8\picw2540\pich1270\picwgoal1440\pichgoal720 0102ab})"));
    const QTextImageFormat f = firstImage(*d);
    ASSERT_TRUE(f.isValid());
    EXPECT_DOUBLE_EQ(f.width(), 96.0);
    EXPECT_DOUBLE_EQ(f.height(), 48.0);
    EXPECT_FALSE(imageOf(*d, f).isNull());  // the grey box with the cross
    // The image shown is just a placeholder, so the kind, the number behind \wmetafile and the
    // original bytes are kept as properties of the picture's format. Without them the metafile
    // could not be recovered from the document.
    EXPECT_EQ(f.stringProperty(rtf::detail::kPictureKind), "wmetafile");
    EXPECT_EQ(f.intProperty(rtf::detail::kPictureKindParam), 8);
    EXPECT_EQ(f.property(rtf::detail::kPictureData).toByteArray(), QByteArray("\x01\x02\xab", 3));

    // Without a goal size the metafile's own extent (hundredths of a millimetre) counts.
    auto e = read(doc(R"({\pict\emfblip\picw2540\pich2540 00})"));
    // 2540 hundredths of a millimetre are 25.4 mm, one inch, and so 96 pixels.
    EXPECT_DOUBLE_EQ(firstImage(*e).width(), 96.0);
}

TEST(RtfRead, PicturesInAlternativeGroups) {
    // A word processor writes the picture twice: the newer form behind \*\shppict, a metafile
    // for older readers in \nonshppict. Only the first is shown.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    auto d = read(doc("{\\*\\shppict{\\pict\\pngblip " + hexOf(encoded(image, "PNG")) +
                      "}}{\\nonshppict{\\pict\\wmetafile8 0102}}"));
    // Counts characters and not fragments, because pictures next to each other with an equal
    // format share one fragment; its length is then their number.
    int pictures = 0;
    for (auto it = d->begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) pictures += it.fragment().length();
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(firstImage(*d).stringProperty(rtf::detail::kPictureKind), "pngblip");
}

TEST(RtfRead, TextOfOtherWordProcessors) {
    struct Sample {
        const char* name;
        const char* rtf;
        const char* text;
    };
    // The samples differ in what has to be passed over or understood: a generator note and words
    // the reader need not know, a font name with a nested group for its alternative, and
    // paragraphs ended by a backslash before the line end. In each the last paragraph end is
    // followed by nothing but the closing brace and must not leave an empty paragraph.
    const Sample samples[] = {
        {"simple editor",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1031{\\fonttbl{"
         "\\f0\\fnil\\fcharset0 "
         "Calibri;}}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 "
         "\r\n\\pard\\sa200\\sl276\\slmult1"
         "\\f0\\fs22\\lang7 Sehr geehrte Damen und Herren,\\par\r\n\\b fett\\b0  "
         "normal\\par\r\n}\r\n",
         "Sehr geehrte Damen und Herren,\nfett normal"},
        {"office suite",
         "{\\rtf1\\ansi\\deff4\\adeflang1025\r\n{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times "
         "New Roman;}"
         "{\\f4\\fswiss\\fprq2\\fcharset0 Liberation Sans{\\*\\falt Arial};}}\r\n"
         "{\\colortbl;\\red0\\green0\\blue0;\\red128\\green128\\blue128;}\r\n"
         "{\\stylesheet{\\s0\\snext0\\hich\\af6\\dbch\\af8\\loch\\f4\\fs24 Normal;}}"
         "{\\*\\generator LibreOffice/7.0}{\\info{\\creatim\\yr2021\\mo1\\dy1}}"
         "{\\*\\userprops{\\propname x}\\proptype30{\\staticval y}}\r\n"
         "\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\margrsxn1134"
         "{\\*\\ftnsep\\chftnsep}\\pgndec\\pard\\plain \\s0\\rtlch\\af6\\afs24\\ltrch\\hich\\af4"
         "\\loch\\f4\\fs24{\\rtlch \\ltrch\\loch Zeile mit \\u252\\'fc }{\\b\\rtlch\\ab "
         "\\ltrch\\loch\\cf2 "
         "fett}\r\n\\par }",
         "Zeile mit ü fett"},
        {"cocoa editor",
         "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2580\r\n\\cocoatextscaling0\\cocoaplatform0"
         "{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;\\f1\\fswiss\\fcharset0 Helvetica-Bold;}\r\n"
         "{\\colortbl;\\red255\\green255\\blue255;}\r\n{\\*\\expandedcolortbl;;}\r\n"
         "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520\\viewh8400\\viewkind0\r\n"
         "\\pard\\tx566\\tx1133\\pardirnatural\\partightenfactor0\r\n\r\n\\f0\\fs24 \\cf0 "
         "Erste\\\r\n"
         "\\f1\\b Zweite\\\r\n}",
         "Erste\nZweite"},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        auto d = read(s.rtf);
        EXPECT_EQ(text(*d), s.text);
    }
    // Formatting arrives as well: bold in the second paragraph of the first sample, the size
    // and the line spacing of its paragraphs.
    auto d = read(samples[0].rtf);
    const QTextBlock second = d->begin().next();
    EXPECT_EQ(second.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    // \fs22 is given in half points, so 11 points. It was set in the first paragraph and still
    // holds in the second.
    EXPECT_DOUBLE_EQ(second.begin().fragment().charFormat().fontPointSize(), 11.0);
    EXPECT_EQ(second.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
    // \sl276 with \slmult1 counts in 240ths of a line: 276 / 240 = 115 percent. No \pard follows,
    // so the second paragraph keeps it.
    EXPECT_DOUBLE_EQ(second.blockFormat().lineHeight(), 115.0);
}

TEST(RtfRead, RefusesWhatIsNotRtf) {
    QTextDocument d;
    // Old content makes it visible that a refused text leaves the document empty and not as it was
    // before.
    d.setPlainText("old");
    std::string error;
    EXPECT_FALSE(rtf::readRtf("Hallo {\\rtf1 x}", d, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(d.isEmpty());
    // The error text is optional; a caller may pass null for it.
    EXPECT_FALSE(rtf::readRtf("", d, nullptr));
    // A byte order mark and white space before the opening brace are accepted, while the word in
    // the first case is not.
    EXPECT_TRUE(rtf::readRtf("\xEF\xBB\xBF \r\n{\\rtf1 x}", d, nullptr));
    EXPECT_EQ(text(d), "x");
}

TEST(RtfRead, Files) {
    const testsupport::ScratchFolder dir("rtf");
    const std::string path = dir.file("Brief.rtf");
    {
        // The stream is closed at the end of its block, so the bytes are in the file before it is
        // read.
        std::ofstream out(path, std::ios::binary);
        out << "{\\rtf1\\ansi Gr\\'fc\\'dfe}";
    }
    QTextDocument d;
    std::string error;
    ASSERT_TRUE(rtf::readRtfFile(path, d, &error)) << error;
    EXPECT_EQ(text(d), "Grüße");

    EXPECT_FALSE(rtf::readRtfFile(dir.file("fehlt.rtf"), d, &error));
    // The message has to name the file, since the person reading it may have asked for several
    // letters.
    EXPECT_NE(error.find("fehlt.rtf"), std::string::npos);
    {
        std::ofstream out(dir.file("text.rtf"), std::ios::binary);
        out << "kein RTF";
    }
    EXPECT_FALSE(rtf::readRtfFile(dir.file("text.rtf"), d, &error));
    // This file can be opened, so the refusal comes from its content and says so, unlike the one
    // for a missing file.
    EXPECT_NE(error.find("kein RTF-Dokument"), std::string::npos);
}

// A letter read through its folder held open: a link, a second name, a FIFO, a socket or a
// folder at its name is refused in words, never read through or waited on.
TEST(RtfRead, APlantedEntryAtALettersNameIsRefusedInWords) {
    const testsupport::ScratchFolder dir("rtf");
    const testsupport::ScratchFolder outsideFolder("outside");
    // Stands for what lies beyond the folder; the planted entries may lead to it, and its state is
    // compared at the end.
    const testsupport::Outside outside(outsideFolder.path());
    const std::optional<os::Folder> folder = os::Folder::open(dir.string());
    ASSERT_TRUE(folder);
    for (const testsupport::PlantedKind kind : testsupport::kEveryPlantedKind) {
        SCOPED_TRACE(testsupport::plantedKindName(kind));
        // Each kind gets a name of its own, so an entry does not meet the one planted before it.
        const std::string name = "Brief" + std::to_string(static_cast<int>(kind)) + ".rtf";
        testsupport::plant(kind, dir.path() / name, outside);
        QTextDocument d;
        std::string error;
        // The name is looked up in the open folder. Opening a FIFO for reading in the ordinary way
        // would wait for a writer, so a wrong order of checks would show here as a test that
        // hangs.
        EXPECT_FALSE(rtf::readRtfFile(*folder, name, d, &error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_TRUE(d.isEmpty());
    }
    EXPECT_TRUE(outside.unchanged());
}

// A letter named by its path in a folder of the office held for the run, the folder exchanged
// for a link afterwards: read from and written into the folder held, never where the link leads;
// a folder below a held one that is a link is not entered.
TEST(RtfRead, ALetterNamedByItsPathGoesThroughTheFolderHeld) {
    namespace fs = std::filesystem;
    const testsupport::ScratchFolder office("rtf");
    const testsupport::ScratchFolder outsideFolder("outside");
    // The letter lies two levels down, so the path below the held folder has a folder of its own
    // to pass through.
    fs::create_directories(office.path() / "Texte" / "Kunden");
    {
        std::ofstream out(office.file("Texte/Kunden/Brief.rtf"), std::ios::binary);
        out << "{\\rtf1\\ansi Im Ordner}";
    }
    const testsupport::Outside outside(outsideFolder.path());
    // Opens the folder now and keeps it open through the shared pointer. The path is just the name
    // it is found by later. The folder has to exist, as the result of open() is used without a
    // test.
    const auto held = [](const std::string& path) {
        return os::HeldFolder{path, std::make_shared<const os::Folder>(*os::Folder::open(path))};
    };
    // The held folders are shared by the whole process, and holdFolders() hands back those held
    // before. The destructor restores them even when an ASSERT leaves the test early. As the last
    // of these locals it is destroyed first, before the scratch folders go.
    struct Release {
        std::vector<os::HeldFolder> previous;
        ~Release() { os::holdFolders(std::move(previous)); }
    } release{os::holdFolders({held(office.string()), held(office.file("Texte"))})};
    // Has to come after the folders are held: the open folder stays the same one under its new
    // name, while the old path now leads through a link to the outside.
    fs::rename(office.path() / "Texte", office.path() / "Texte.alt");
    fs::create_directory_symlink(outside.folder(), office.path() / "Texte");
    fs::create_directory_symlink(outside.folder(), office.path() / "Vorlagen");

    QTextDocument d;
    std::string error;
    // "Texte" is held itself, and so is the office above it. The letter is found only if the
    // nearer one is used, because from the office the name "Texte" is now a link.
    ASSERT_TRUE(rtf::readRtfFile(office.file("Texte/Kunden/Brief.rtf"), d, &error)) << error;
    EXPECT_EQ(text(d), "Im Ordner");
    d.setPlainText("Neu");
    ASSERT_TRUE(rtf::writeRtfFile(d, office.file("Texte/Kunden/Neu.rtf"), &error)) << error;
    // The new letter lies in the renamed folder, which proves that writing followed the held
    // folder and not the path.
    EXPECT_TRUE(fs::is_regular_file(office.path() / "Texte.alt" / "Kunden" / "Neu.rtf"));

    // "Vorlagen" is not held itself; it is reached from the held office, where its name turns out
    // to be a link, so both reading and writing stop there.
    EXPECT_FALSE(rtf::readRtfFile(office.file("Vorlagen/Brief.rtf"), d, &error));
    EXPECT_NE(error.find("Vorlagen"), std::string::npos) << error;
    EXPECT_FALSE(rtf::writeRtfFile(d, office.file("Vorlagen/Neu.rtf"), &error));
    EXPECT_NE(error.find("Vorlagen/Neu.rtf"), std::string::npos) << error;
    // Covers the reads and writes above together: nothing was created or changed where the two
    // links lead.
    EXPECT_TRUE(outside.unchanged());
}

}  // namespace
