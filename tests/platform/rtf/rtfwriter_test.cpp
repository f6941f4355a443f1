// Writing RTF: what comes out for the formats, characters, tables and pictures of a document,
// the line length, and that reading and writing again changes nothing.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"
#include "tests/platform/rtf/rtftestsupport.h"
#include "tests/support/scratchfolder.h"

namespace {

using rtf::test::dump;
using rtf::test::read;
using rtf::test::text;

// Checks the RTF writer from two sides. The RoundTrip cases start from RTF snippets and compare
// the document and the bytes after reading and writing again; the RtfWrite tests mostly search the
// written text for exact control words, some for documents built with a QTextCursor, and then read
// it back. Comparisons go through dump() and text() of the shared helpers, so a format those do
// not show has to be checked here explicitly. Output is matched as plain substrings, which makes
// the exact spelling and order of control words part of the tests. The function here gives a 3x2
// one-colour PNG as hex digits for a \pict group.
std::string pngHex(QColor colour) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data.toHex().toStdString();
}

// The search goes on one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t count(const std::string& s, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

std::size_t longestLine(const std::string& s) {
    std::size_t longest = 0;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) {
        // Lines end in CR LF and getline removes only the LF. Without this the CR would count
        // towards the length limit.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        longest = std::max(longest, line.size());
    }
    return longest;
}

// The outermost group stays open, so a user of this head has to append the closing brace. Snippets
// may use \f0 to \f2 and \cf0 to \cf2; the lone ";" at the start of the colour table is entry 0,
// the automatic colour, so \cf1 is red and \cf2 blue.
const char* const kRtfwriterHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\froman Times New Roman;}{\\f2\\fmodern Courier New;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n";

// The name becomes the last part of the test's name, so it must be unique and consist of letters,
// digits or underscores.
struct Snippet {
    const char* name;
    std::string body;
};

class RoundTrip : public ::testing::TestWithParam<Snippet> {};

// Read, write, read: the same document; write again: the same bytes.
TEST_P(RoundTrip, KeepsTheDocumentAndIsStable) {
    const std::string input = kRtfwriterHead + GetParam().body + "}";
    auto first = read(input);
    const std::string written = rtf::writeRtf(*first);
    auto second = read(written);
    // The dump finds formats lost or changed by the first write. The byte comparison below finds
    // values that drift with each cycle, such as a measure rounded differently on its way in and
    // out.
    EXPECT_EQ(dump(*first), dump(*second)) << written;
    EXPECT_EQ(rtf::writeRtf(*second), written);
    EXPECT_LE(longestLine(written), 250u);
}

// Some cases depend on details that are easy to lose when editing. A tab kind applies to the next
// \tx, so \tqr\tx5040 is a right tab. In "tableWithSpanAtStart" the second row has only the edge
// 6000, so its single cell covers both columns of the first row. In "lists" the plain paragraph
// separates the lists, and the second numbered paragraph group has to come back as it was read.
INSTANTIATE_TEST_SUITE_P(
    Rtf, RoundTrip,
    ::testing::Values(
        Snippet{
            "characterFormats",
            R"(a\b b\b0 \i c\i0 \ul d\ulnone \uld e\uldash f\ulwave g\ulnone \strike h\strike0 )"
            R"(\super i\sub j\nosupersub \fs16 k\f1 l\f2\fs40 m\par)"},
        Snippet{"colours", R"(\cf1 red\cf2\highlight1 blue on red\cf0\highlight0 plain\par)"},
        Snippet{
            "alignmentIndentSpacing",
            R"(\qc\li720\ri360\fi-360\sb120\sa240 a\par\pard\qr b\par\pard\qj\sl360\slmult1 c\par)"
            R"(\pard\sl-300\slmult0 d\par\pard\sl280\slmult0 e\par)"},
        Snippet{"tabs", R"(\tx1440\tqr\tx5040\tqc\tx3000\tqdec\tx6000 a\tab b\tab c\par)"},
        Snippet{
            "umlautsAndUnicode",
            R"(Gr\'fc\'dfe \u252?ber \'80 \u321?\u-10179?\u-8704? \lquote x\rquote  a\~b\-c\_d\par)"},
        Snippet{"escapedCharacters", R"(\\ \{ \} {\b a}\line b\par)"},
        Snippet{"emptyParagraphs", R"(a\par\fs16\par\par\fs24 b\par\par)"},
        Snippet{"pageBreaks", R"(a\page b\par\page c\par\pagebb d\par)"},
        Snippet{
            "hyperlink",
            R"(see {\field{\*\fldinst HYPERLINK "https://example.org/?q=\{1\}"}{\fldrslt {\b here}}} now\par)"
            R"({\field{\*\fldinst HYPERLINK \\l "Anker"}{\fldrslt intern}}\par)"},
        Snippet{"lists",
                R"(\pard{\*\pn\pnlvlblt{\pntxtb\'b7}}\li720\fi-360 one\par two\par\pard plain\par)"
                R"(\pard{\*\pn\pnlvlbody\pndec}\li720 first\par second\par)"
                R"(\pard{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec}\li720 again\par)"
                R"(\pard{\*\pn\pnlvlbody\pnucrm}\li1440 roman\par)"},
        Snippet{
            "tableTwoByTwo",
            R"(before\par\trowd\trgaph108\trleft-108\clbrdrt\brdrs\brdrw10\cellx2000\cellx4000)"
            R"(\pard\intbl A1\cell\pard\intbl\qc B1\par more\cell\row)"
            R"(\trowd\trgaph108\trleft-108\cellx2000\cellx4000\pard\intbl{\b A2}\cell B2\cell\row)"
            R"(\pard after\par)"},
        Snippet{"tableWithSpanAtStart",
                R"(\trowd\trqc\cellx3000\cellx6000\pard\intbl a\cell b\cell\row)"
                R"(\trowd\trqc\cellx6000\pard\intbl wide\cell\row)"},
        Snippet{
            "tablePaddingsAndThinBorder",
            R"(\trowd\trgaph0\trpaddl100\trpaddr100\trpaddfl3\trpaddfr3\clbrdrt\brdrs\brdrw5)"
            R"(\cellx2000\clpadt30\clpadft3\clpadl45\clpadfl3\cellx4000\pard\intbl a\cell b\cell\row)"},
        Snippet{"tableAtEnd", R"(x\par\trowd\cellx3000\pard\intbl a\cell\row)"},
        Snippet{"pngPicture", "x{\\pict\\pngblip\\picw3\\pich2\\picwgoal450\\pichgoal300 " +
                                  pngHex(Qt::red) + "}y\\par"},
        Snippet{"metafilePicture",
                R"({\pict\wmetafile8\picw2540\pich1270\picwgoal1440\pichgoal720 0102ab}\par)"},
        Snippet{"pageSetup",
                R"(\paperw12240\paperh15840\margl1000\margr900\margt800\margb700 x\par)"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RtfWrite, CharactersAndEscapes) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QString::fromUtf8("a\\b{c}d \u00fc\u20ac\u0141\U0001F600\tx\u2028y\u00a0z"));
    const std::string out = rtf::writeRtf(doc);
    EXPECT_NE(out.find("a\\\\b\\{c\\}d \\'fc\\'80\\u321?\\u-10179?\\u-8704?\\tab x\\line y\\~z"),
              std::string::npos)
        << out;
    // Plain 7-bit text.
    for (char c : out) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    EXPECT_EQ(text(*read(out)), "a\\b{c}d \u00fc\u20ac\u0141\U0001F600\tx\u2028y\u00a0z");
}

// Text in a font of another code page is read back in that code page: what 1252 would write
// as \'e4 must not come back as the Cyrillic letter of that byte.
TEST(RtfWrite, TextInFontsOfOtherCodePagesReadsBack) {
    auto doc =
        read(R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;})"
             R"({\f1\fswiss\fcharset238 Arial CE;}{\f2\froman\fcharset204 Times New Roman CYR;}})"
             R"(\f1 \'b3\u228?\u8364?\f2  \'cf\u228?\u322?\f0  \'e4})");
    // The same escape means a different letter in each font: B3 is ł under charset 238, CF is П
    // under charset 204 and E4 is ä under charset 0. Of the two spaces after \f2 and \f0 the first
    // ends the control word and the second is text.
    const std::string expected = "łä€ Пäł ä";
    ASSERT_EQ(text(*doc), expected);
    const std::string out = rtf::writeRtf(*doc);
    EXPECT_EQ(text(*read(out)), expected) << out;
    // Unicode with the font's own byte for older readers; 1252 text as before.
    EXPECT_NE(out.find(R"(\u322\'b3\u228\'e4\u8364\'80)"), std::string::npos) << out;
    // The Cyrillic code page has a byte for П but none for ä and ł, so those two get "?" as their
    // substitute.
    EXPECT_NE(out.find(R"(\u1055\'cf\u228?\u322?)"), std::string::npos) << out;
    EXPECT_NE(out.find(R"( \'e4)"), std::string::npos) << out;
    EXPECT_EQ(rtf::writeRtf(*read(out)), out);
}

TEST(RtfWrite, HeaderAndFontTable) {
    auto doc = read(std::string(kRtfwriterHead) + R"(a\f1 b\f2 c\par})");
    const std::string out = rtf::writeRtf(*doc);
    // rfind() with start 0 can only match at the very beginning, so this is a "starts with" test.
    EXPECT_EQ(out.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0", 0), 0u) << out;
    EXPECT_NE(out.find("{\\f0\\fswiss\\fcharset0 Arial;}"), std::string::npos) << out;
    // The input names no charset for this font; the writer adds \fcharset0.
    EXPECT_NE(out.find("{\\f1\\froman\\fcharset0 Times New Roman;}"), std::string::npos) << out;
    EXPECT_NE(out.find("{\\f2\\fmodern\\fcharset0 Courier New;}"), std::string::npos) << out;
    // Template fill-in takes the first ";}}" as the end of the preamble: it must be the end
    // of the font table.
    const std::size_t seam = out.find(";}}");
    ASSERT_NE(seam, std::string::npos);
    // The seam is three characters long, which leaves exactly two between the font table and the
    // colour table: room for one CR LF and nothing else.
    EXPECT_EQ(out.find("{\\colortbl"), seam + 5) << out;
    EXPECT_EQ(out.substr(out.size() - 3), "}\r\n");
}

TEST(RtfWrite, DocumentMadeInTheEditor) {
    // What a user of the editor makes: formats set piecemeal, a list, a table with a merged
    // cell, a picture as image resource.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({QStringLiteral("Arial")});
    bold.setFontPointSize(14);
    cursor.insertText(QStringLiteral("Titel"), bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The empty character format stops the bold 14 point font of the title from carrying over into
    // this paragraph.
    cursor.insertBlock(centred, QTextCharFormat());
    cursor.insertText(QStringLiteral("Mitte"));
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.createList(bullets);
    cursor.insertText(QStringLiteral("Punkt 1"));
    // Without arguments the new block takes over the format of the current one and so stays in the
    // list. The insertBlock() below passes a fresh block format, which leaves the list before the
    // table is inserted.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Punkt 2"));
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextTableFormat tf;
    tf.setBorder(1);
    // One column of each kind of width: fixed, percentage and variable. After reading back only
    // the fixed one is compared, as 100.
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                  QTextLength(QTextLength::PercentageLength, 25),
                                  QTextLength(QTextLength::VariableLength, 0)});
    QTextTable* table = cursor.insertTable(2, 3, tf);
    // Merges columns 1 and 2 of the first row only, so the second row still has three cells.
    table->mergeCells(0, 1, 1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("a"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("bc"));
    table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("z"));
    // The last position of the table is still inside its last cell; the step to the next block
    // reaches the paragraph Qt keeps after a table, where the picture goes.
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    // The image format holds only a name; the pixels are found through the resource registered
    // under it.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:bild")), image);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("mem:bild"));
    picture.setWidth(40);
    picture.setHeight(20);
    cursor.insertImage(picture);

    const std::string out = rtf::writeRtf(doc);
    EXPECT_NE(out.find("\\b Titel"), std::string::npos) << out;
    // \fs counts half points, so 14 points become 28.
    EXPECT_NE(out.find("\\fs28"), std::string::npos) << out;
    EXPECT_NE(out.find("\\qc"), std::string::npos) << out;
    // Each of the two list paragraphs carries its own bullet definition. The same number for \row
    // below stands for the two table rows; \trowd does not match it, since there the backslash is
    // followed by "t".
    EXPECT_EQ(count(out, "\\pnlvlblt"), 2u) << out;
    EXPECT_EQ(count(out, "\\row"), 2u) << out;
    EXPECT_EQ(count(out, "\\pngblip"), 1u) << out;
    // A pixel is 15 twips, so 40 x 20 becomes 600 x 300. This is the display size; the PNG keeps
    // its own 4 x 4 pixels, which is checked after reading.
    EXPECT_NE(out.find("\\picwgoal600\\pichgoal300"), std::string::npos) << out;
    EXPECT_LE(longestLine(out), 250u);

    auto back = read(out);
    EXPECT_EQ(text(*back), text(doc));
    const QTextBlock title = back->begin();
    EXPECT_EQ(title.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(title.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    ASSERT_NE(title.next().next().textList(), nullptr);
    EXPECT_EQ(title.next().next().textList()->count(), 2);
    QTextTable* t = nullptr;
    // Only direct children of the root frame are searched, which is enough for a table that is not
    // nested.
    for (auto it = back->rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* found = qobject_cast<QTextTable*>(it.currentFrame())) t = found;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns(), 3);
    EXPECT_EQ(t->cellAt(0, 1).columnSpan(), 2);
    EXPECT_DOUBLE_EQ(t->format().columnWidthConstraints()[0].rawValue(), 100.0);
    QTextImageFormat img;
    for (auto it = back->lastBlock().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            img = it.fragment().charFormat().toImageFormat();
    ASSERT_TRUE(img.isValid());
    EXPECT_DOUBLE_EQ(img.width(), 40.0);
    // The lookup uses the name found in the document read back, since the reader need not keep
    // "mem:bild".
    const QImage shown =
        back->resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>();
    ASSERT_EQ(shown.size(), QSize(4, 4));
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(0, 128, 0));
    // Our own output is stable from the first write on.
    EXPECT_EQ(rtf::writeRtf(*back), out);
}

TEST(RtfWrite, LinesStayShortAndWordsWhole) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QString paragraph;
    for (int i = 0; i < 100; ++i) paragraph += QStringLiteral("\"ANREDE\" Gr\u00fc\u00dfe ");
    cursor.insertText(paragraph);
    cursor.insertBlock();
    // A run without any space: at 250 characters a line it needs at least 20 lines, so the writer
    // has to break inside it. The text comparison at the end shows that these breaks do not come
    // back as characters.
    cursor.insertText(QString(5000, QLatin1Char('x')));
    const std::string out = rtf::writeRtf(doc);
    EXPECT_LE(longestLine(out), 250u);
    // A placeholder is never cut by a line break.
    EXPECT_EQ(count(out, "\"ANREDE\""), 100u);
    EXPECT_EQ(text(*read(out)), text(doc));
}

TEST(RtfWrite, TableAtTheStartGetsNoEmptyParagraph) {
    auto doc = read(R"({\rtf1\trowd\cellx2000\pard\intbl a\cell\row\pard b\par})");
    const std::string out = rtf::writeRtf(*doc);
    const std::size_t table = out.find("\\trowd");
    ASSERT_NE(table, std::string::npos);
    // "\par" also matches the start of "\pard". The first match in the whole output must be the
    // first one after \trowd, so neither a paragraph end nor a paragraph reset may come before the
    // table.
    EXPECT_EQ(out.find("\\par"), out.find("\\par", table)) << out;
}

TEST(RtfWrite, EmptyDocument) {
    QTextDocument doc;
    const std::string out = rtf::writeRtf(doc);
    auto back = read(out);
    // An empty QTextDocument still has one block. A second one would mean that the end of the file
    // was read as an additional paragraph.
    EXPECT_EQ(back->blockCount(), 1);
    EXPECT_TRUE(back->isEmpty());
    EXPECT_EQ(rtf::writeRtf(*back), out);
}

TEST(RtfWrite, Files) {
    const testsupport::ScratchFolder dir("rtf");
    auto doc = read(R"({\rtf1 Gr\'fc\'dfe})");
    const std::string path = dir.file("Brief.rtf");
    std::string error;
    ASSERT_TRUE(rtf::writeRtfFile(*doc, path, &error)) << error;
    QFile file(QString::fromStdString(path));
    // Opened without QIODevice::Text, so the bytes are compared as they are on disk, line ends
    // included.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), rtf::writeRtf(*doc));

    // The folder "fehlt" is never created, so the file cannot be written; the message has to name
    // the path.
    const std::string missing = dir.file("fehlt/Brief.rtf");
    EXPECT_FALSE(rtf::writeRtfFile(*doc, missing, &error));
    EXPECT_NE(error.find("fehlt/Brief.rtf"), std::string::npos) << error;

    // A link planted at the document's name is replaced by the document, never written through.
    const testsupport::ScratchFolder outside("outside");
    const std::string elsewhere = outside.file("Fremd.rtf");
    // The temporary stream is closed at the end of the statement, so the content is on file before
    // the link to it is used.
    std::ofstream(elsewhere) << "fremd";
    const std::string linked = dir.file("Verweis.rtf");
    std::filesystem::create_symlink(elsewhere, linked);
    ASSERT_TRUE(rtf::writeRtfFile(*doc, linked, &error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(linked));
    // The link being gone does not prove enough by itself; the old content at its target shows
    // that nothing was written there first.
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "fremd");
}

}  // namespace
