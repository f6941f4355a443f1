// Damaged input: truncated files, garbage, absurd numbers and nesting. The reader must not
// crash, the document must lay out, and whatever the reader made of the input must survive
// writing and reading again unchanged.

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QTextDocument>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"
#include "tests/platform/rtf/rtftestsupport.h"

namespace {

// Feeds damaged RTF to the reader and checks that the result can be laid out and written stably.
// The truncation, nasty-input, token and byte tests build strings and pass them to survives(),
// which runs the whole read, write, read, write cycle; the test of the letter cut at a tab
// compares its text directly. Inputs are fixed or come from seeded generators, so a reported round
// number stands for the same input on the next run. A failed check in survives() does not end its
// caller, so three of the loops ask HasFailure() themselves. The function here supplies the sample
// letter's valid picture, a 3x2 PNG as hex digits.
std::string pngHexRtfrobustness() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data.toHex().toStdString();
}

// A letter with most of what the reader knows.
std::string richSample() {
    // The line ends between the pieces are RTF source layout, not text; paragraphs end only at
    // \par. The PNG digits are spliced in whole, so the truncation test also cuts inside picture
    // data, inside \'xx escapes and inside nested groups.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
           "{\\f1\\froman Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}\r\n"
           "{\\header Kopf}{\\*\\generator x;}\\paperw11906\\margl1417\r\n"
           "\\pard\\qc\\li720\\fi-360\\sb120\\sl276\\slmult1 \\b Sehr \\i geehrte\\b0\\i0  "
           "\\'fc\\u8364?\\ul x\\ulnone\\par\r\n"
           "\\pard\\tx1440\\tqr\\tx5000 a\\tab b\\line c{\\field{\\*\\fldinst HYPERLINK "
           "\"http://a.de\"}{\\fldrslt Link}}\\par\r\n"
           "\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw10\\cellx2000\\cellx4000\\pard\\intbl A\\cell "
           "B\\par B2\\cell\\row\r\n"
           "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\li720 eins\\par\r\n"
           "{\\pict\\pngblip\\picwgoal300\\pichgoal200 " +
           pngHexRtfrobustness() +
           "}\\page\r\n{\\pict\\wmetafile8\\picw100\\pich100 0102}\\f1\\cf1 Ende\\par}";
}

// Reads, lays out, writes, reads and writes again; the two writes must agree.
void survives(const std::string& input) {
    QTextDocument doc;
    // The result is ignored on purpose: damaged input may be refused, but whatever is then in the
    // document must still lay out and be written. The second read is asserted, because the
    // writer's own output has to be valid RTF.
    rtf::readRtf(input, doc, nullptr);
    doc.setPageSize(QSizeF(400, 600));
    // Asking for the page count forces a complete layout, so a format value that breaks the layout
    // shows up here and not only when the document is displayed.
    EXPECT_GE(doc.pageCount(), 1);
    const std::string first = rtf::writeRtf(doc);
    QTextDocument again;
    ASSERT_TRUE(rtf::readRtf(first, again, nullptr));
    again.setPageSize(QSizeF(400, 600));
    EXPECT_GE(again.pageCount(), 1);
    const std::string second = rtf::writeRtf(again);
    EXPECT_EQ(first, second) << "input: " << input.substr(0, 300);
    EXPECT_EQ(rtf::test::dump(doc), rtf::test::dump(again)) << "input: " << input.substr(0, 300);
}

TEST(RtfRobustness, EveryTruncationOfALetter) {
    const std::string sample = richSample();
    // Five characters are "{\rtf", the shortest prefix tried; the last round is the whole letter.
    for (std::size_t n = 5; n <= sample.size(); ++n) {
        SCOPED_TRACE(n);
        survives(sample.substr(0, n));
        // Neighbouring prefixes differ by one character and tend to fail alike, so the first
        // failure ends the test.
        if (HasFailure()) return;
    }
}

TEST(RtfRobustness, TruncatedLetterKeepsTheTextReadSoFar) {
    const std::string sample = richSample();
    const std::size_t cut = sample.find("\\tab b");
    QTextDocument doc;
    ASSERT_TRUE(rtf::readRtf(sample.substr(0, cut), doc, nullptr));
    const std::string text = rtf::test::text(doc);
    EXPECT_EQ(text,
              "Sehr geehrte \xC3\xBC\xE2\x82\xAC"
              "x\na");
}

TEST(RtfRobustness, NastyInputs) {
    const std::string deep(100000, '{');
    // Each entry aims at one kind of damage, such as a \bin length far beyond the data, a
    // half-finished \' escape or a table row without edges. The entry with the zero byte passes
    // its length, 13, because a plain C string would end at that byte.
    const std::vector<std::string> inputs = {
        "{\\rtf1" + deep + "x",
        "{\\rtf1 a}" + std::string(1000, '}') + "b",
        "{\\rtf1 a}}}}{{{b",
        "{\\rtf1 \\bin999999999 abc}",
        "{\\rtf1 \\bin-5 abc}",
        "{\\rtf1 \\u-999999999 \\u99999999999999 \\u \\uc-4 x\\uc999\\u65 abc}",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'z1\\'1",
        "{\\rtf1 x\\",
        "{\\rtf1 \\fs999999999 \\fs-5 \\f-3 \\cf99999 \\highlight-1 \\li-2147483648 \\fi2147483647 "
        "a}",
        "{\\rtf1 \\sl-2147483648\\slmult1 \\tx-5\\tx999999999 \\sb-100 a\\par}",
        "{\\rtf1 \\trowd" +
            [] {
                std::string s;
                // The edges climb by 37 from -300 and fall back once: i = 297 gives 10689, i = 298
                // gives -274. The row thus has negative and unsorted edges, and 500 of them for
                // only 300 cells.
                for (int i = 0; i < 500; ++i) s += "\\cellx" + std::to_string(i * 37 % 11000 - 300);
                for (int i = 0; i < 300; ++i) s += "\\pard\\intbl c\\cell";
                return s;
            }() +
            "\\row}",
        "{\\rtf1 \\cell\\cell\\row\\row\\cell x\\intbl\\par\\row\\cell}",
        "{\\rtf1 \\trowd\\cellx1000\\trowd\\cellx500\\cellx400\\pard\\intbl a\\cell b\\cell "
        "c\\cell\\row}",
        "{\\rtf1 {\\pict\\pngblip 89504e470d0a1a0a0000000d49484452ffffffffffffffff}"
        "{\\pict\\jpegblip ffd8ffe0}{\\pict\\dibitmap0 28000000ffffff7fffffff7f01002000}"
        "{\\pict\\dibitmap0 0c000000} {\\pict\\dibitmap 28}{\\pict}{\\pict\\picw999999999\\pich1 0}"
        "{\\pict\\pngblip\\picscalex0\\picscaley99999 abc}{\\pict\\wbitmap0 00}{\\pict\\bin4 "
        "\x89PNG}}",
        "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK}{\\fldrslt a}}{\\field{\\fldrslt b}}"
        "{\\field{\\*\\fldinst {\\field{\\*\\fldinst x}}}}{\\fldrslt c}\\fldinst d}",
        "{\\rtf1 \\*\\*\\* a{\\*}b{\\*\\*}c{\\*{\\b d}}e}",
        std::string("{\\rtf1 a\0b\x01\x7f\xff", 13) + "}",
        "{\\rtf1{\\fonttbl{\\f0;}{\\f1}{;}\\f2 ;\\f-1 x;}{\\colortbl\\red999;;\\blue-4;}\\f1 "
        "x\\cf2 y}",
        "{\\rtf1 {\\*\\pn\\pnlvl99\\pnlvlblt}\\ls-1\\ilvl99 x\\par\\ls5 y\\par}",
        "{\\rtf1 \\page\\page\\page\\sect\\par\\page}",
        "{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz123456789012345678901 x}",
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.substr(0, 120));
        survives(input);
    }
}

TEST(RtfRobustness, RandomTokenSoup) {
    // Fixed seed: the same soups every run.
    std::mt19937 random(20240611);
    // A token ending in a letter takes a number added after it as its parameter: "\fs" and 250
    // make \fs250. After a trailing space the number is text. Both braces are listed twice, which
    // doubles their share and gives more nesting.
    const std::vector<std::string> tokens = {
        "{",
        "}",
        "{",
        "}",
        "\\par ",
        "\\pard",
        "\\b ",
        "\\b0 ",
        "\\i",
        "\\ul",
        "\\fs",
        "\\f",
        "\\cf",
        "\\highlight",
        "\\qc",
        "\\qj",
        "\\li",
        "\\fi-",
        "\\tx",
        "\\tqr",
        "\\tab ",
        "\\line ",
        "\\page ",
        "\\trowd",
        "\\cellx",
        "\\cell ",
        "\\row ",
        "\\intbl ",
        "\\pict",
        "\\pngblip",
        "\\wmetafile8",
        "\\picwgoal",
        "\\field",
        "\\*\\fldinst HYPERLINK \"x\" ",
        "\\fldrslt ",
        "\\*",
        "\\fonttbl",
        "\\colortbl",
        "\\red9;",
        "\\u",
        "\\uc",
        "\\'e4",
        "\\'",
        "\\bin",
        "\\pntext ",
        "\\*\\pn\\pnlvlblt ",
        "\\ls",
        "\\ilvl",
        "\\plain ",
        "\\super ",
        "\\v ",
        "\\header ",
        "text ",
        "\xfc\xe4",
        "0a1b",
        ";",
        "\\~",
        "\\\\",
        "\\{",
        "\\clbrdrt\\brdrs\\brdrw",
        "\\sl",
        "\\slmult1 ",
        "\\pagebb ",
        "\\deff",
        "\\pca ",
    };
    for (int round = 0; round < 300; ++round) {
        std::string input = "{\\rtf1 ";
        const int count = 1 + int(random() % 120);
        for (int i = 0; i < count; ++i) {
            input += tokens[random() % tokens.size()];
            // The numbers run from -100 to 3899, so "\fi-" can also be followed by a second minus
            // sign.
            if (random() % 3 == 0) input += std::to_string(int(random() % 4000) - 100);
        }
        SCOPED_TRACE(round);
        survives(input);
        if (HasFailure()) return;
    }
}

TEST(RtfRobustness, RandomBytes) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // No space follows the 1, so a first random byte that is a digit changes the version
        // number: '5' makes \rtf15. The count can be 0, which leaves the bare header.
        std::string input = "{\\rtf1";
        const int count = int(random() % 400);
        for (int i = 0; i < count; ++i) input += char(random() % 256);
        SCOPED_TRACE(round);
        survives(input);
        if (HasFailure()) return;
    }
}

}  // namespace
