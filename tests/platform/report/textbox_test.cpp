// The text routine behind box text: line breaks, word wrap and alignment in a box.

#include <gtest/gtest.h>

#include "platform/report/devicefont.h"
#include "platform/report/textbox.h"
#include "platform/report/units.h"

namespace {

// Checks report::layoutTextBox against sizes measured with the very font it lays out, so the
// expected breaks and positions follow from the font's metrics and not from fixed pixel counts.
// The font is 10 point Arial at the report's own resolution, built on the first call and then
// shared by the tests. The layouts are compared by the text of their lines, their widths and their
// coordinates: first breaking and wrapping, then splitting one long word, then alignment.
const report::DeviceFont& arial() {
    static const report::DeviceFont font([] {
        report::FontSpec s;
        s.face = "Arial";
        s.height = report::fontHeightForPoints(10, report::kUnitsPerInch);
        return s;
    }());
    return font;
}

std::vector<std::string> texts(const report::TextBoxLayout& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines) out.push_back(line.text);
    return out;
}

TEST(TextBox, BreaksLinesAtLineEndsAndWrapsAtBlanks) {
    const report::DeviceFont& f = arial();
    const int lh = f.metrics().lineHeight();
    const int wordWidth = f.textWidth("Versicherung");
    // Room for one word and a bit, not for two.
    const int width = wordWidth + wordWidth / 2;
    struct Case {
        const char* text;
        bool wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", true, {""}},
        {"Versicherung", true, {"Versicherung"}},
        {"Versicherung Vertrag Kunde", true, {"Versicherung", "Vertrag Kunde"}},
        {"Versicherung Vertrag Kunde", false, {"Versicherung Vertrag Kunde"}},
        {"eins\r\nzwei\ndrei\rvier", false, {"eins", "zwei", "drei", "vier"}},
        {"a\r\n", true, {"a", ""}},
        {"Versicherung   Vertrag", true, {"Versicherung", "Vertrag"}},
    };
    for (const Case& c : cases) {
        const report::TextBoxLayout l =
            report::layoutTextBox(f, c.text, 100, 200, 100 + width, 200 + lh, 0, c.wrap);
        EXPECT_EQ(texts(l), c.lines) << c.text;
        // The box is one line high, yet lines below it are kept and counted: the four lines of
        // "eins" to "vier" give a last line top of 200 + 3 * lh and a bottom of 200 + 4 * lh.
        // Empty text still makes one line.
        EXPECT_EQ(l.lastLineTop, 200 + lh * int(c.lines.size() - 1)) << c.text;
        EXPECT_EQ(l.textBottom, 200 + lh * int(c.lines.size())) << c.text;
        if (c.wrap) {
            for (const auto& line : l.lines) EXPECT_LE(line.width, width) << line.text;
        }
    }
}

TEST(TextBox, AWordWiderThanTheBoxIsBrokenBetweenCharacters) {
    const report::DeviceFont& f = arial();
    const int width = f.textWidth("Haftpf");
    const report::TextBoxLayout l =
        report::layoutTextBox(f, "Haftpflichtversicherung", 0, 0, width, 100, 0, true);
    ASSERT_GE(l.lines.size(), 3u);
    std::string joined;
    for (const auto& line : l.lines) {
        EXPECT_LE(line.width, width);
        // An empty line would leave the joined text unchanged, so it has to be ruled out
        // separately.
        EXPECT_FALSE(line.text.empty());
        joined += line.text;
    }
    EXPECT_EQ(joined, "Haftpflichtversicherung");
}

TEST(TextBox, AlignsLeftCentredRightAndVertically) {
    const report::DeviceFont& f = arial();
    const int lh = f.metrics().lineHeight();
    const int w = f.textWidth("Mitte");
    using namespace report::boxalign;
    const auto left = report::layoutTextBox(f, "Mitte", 1000, 0, 2001, lh, Left, true);
    const auto centre = report::layoutTextBox(f, "Mitte", 1000, 0, 2001, lh, Center, true);
    const auto right = report::layoutTextBox(f, "Mitte", 1000, 0, 2001, lh, Right, true);
    const auto middle = report::layoutTextBox(f, "Mitte", 1000, 0, 2001, 3 * lh, VCenter, true);
    EXPECT_EQ(left.lines[0].x, 1000);
    // The box is 1001 wide, so the free space may be odd and the half is rounded down.
    EXPECT_EQ(centre.lines[0].x, 1000 + (1001 - w) / 2);
    EXPECT_EQ(right.lines[0].x + w, 2001);
    // One line in a box of three: (3 * lh - lh) / 2 leaves exactly one line height above it.
    EXPECT_EQ(middle.lines[0].y, lh);
}

}  // namespace
