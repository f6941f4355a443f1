// Fonts at the device's fixed resolution: the metrics the reports lay out with must be those
// of the fonts the reports were written for, whatever screen or printer is present.

#include <gtest/gtest.h>

#include "platform/report/devicefont.h"
#include "platform/report/units.h"

namespace {

report::FontSpec spec(const char* face, double points, bool bold = false) {
    report::FontSpec s;
    s.face = face;
    s.pointSize = points;
    s.height = report::fontHeightForPoints(points, report::kUnitsPerInch);
    s.bold = bold;
    return s;
}

TEST(FontHeight, PointsBecomeNegativeWholeHeights) {
    struct Case {
        double points;
        int height;
    };
    const Case cases[] = {{12, -100}, {10, -83},  {8, -67},       {14, -117},
                          {0, 0},     {-12, 100}, {1.0e6, -32768}};
    for (const Case& c : cases)
        EXPECT_EQ(report::fontHeightForPoints(c.points, 600), c.height) << c.points;
}

TEST(DeviceFont, MetricsMatchTheFontsTheReportsWereWrittenFor) {
    // Arial at 12 points and 600 units per inch, as the desktop reports it: ascent 91,
    // descent 21, external leading 3, average width 44 (the weighted lower-case average).
    const report::DeviceFont arial(spec("Arial", 12));
    EXPECT_EQ(arial.metrics().ascent, 91);
    EXPECT_EQ(arial.metrics().descent, 21);
    EXPECT_EQ(arial.metrics().externalLeading, 3);
    EXPECT_EQ(arial.metrics().lineHeight(), 115);
    EXPECT_EQ(arial.metrics().averageCharWidth, 44);
    EXPECT_FALSE(arial.metrics().fixedPitch);
    EXPECT_EQ(arial.familyUsed(), "Liberation Sans");

    const report::DeviceFont courier(spec("Courier New", 10));
    EXPECT_TRUE(courier.metrics().fixedPitch);
    EXPECT_EQ(courier.metrics().averageCharWidth, 50);  // 1229 / 2048 × 83
    EXPECT_EQ(courier.familyUsed(), "Liberation Mono");
    // Every character of a fixed-pitch font is as wide as the average.
    EXPECT_EQ(courier.textWidth("iiiii"), courier.textWidth("MMMMM"));

    const report::DeviceFont times(spec("times new roman", 12));  // any case
    EXPECT_EQ(times.familyUsed(), "Liberation Serif");
    EXPECT_EQ(times.metrics().averageCharWidth, 40);
}

TEST(DeviceFont, TextWidthsFollowSizeAndWeight) {
    const report::DeviceFont normal(spec("Arial", 12));
    const report::DeviceFont bold(spec("Arial", 12, true));
    const report::DeviceFont big(spec("Arial", 24));
    EXPECT_EQ(normal.textWidth(""), 0);
    EXPECT_EQ(normal.textWidth("Hallo Welt"), 456);
    EXPECT_GT(bold.textWidth("Hallo Welt"), normal.textWidth("Hallo Welt"));
    EXPECT_NEAR(big.textWidth("Hallo Welt"), 2 * normal.textWidth("Hallo Welt"), 2);
    // Umlauts are measured as the characters they are, not as bytes.
    EXPECT_EQ(normal.textWidth("ä"), normal.textWidth("a"));
}

TEST(DeviceFont, PositiveHeightAsksForTheCellHeight) {
    report::FontSpec s = spec("Arial", 12);
    s.height = 112;  // ascent + descent of 12-point Arial
    const report::DeviceFont byCell(s);
    EXPECT_EQ(byCell.metrics().height(), 112);
    EXPECT_EQ(byCell.qfont().pixelSize(), 100);
}

}  // namespace
