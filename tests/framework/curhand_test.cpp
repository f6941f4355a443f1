// CURHAND and AATARVIK: the hand pointer with its hot spot at the fingertip and the
// application icon, 32 x 32 pictures of at most 16 colours.

#include "framework/curhand.h"

#include <QImage>
#include <QSet>
#include <QWidget>

#include "framework/aatarvik.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/window.h"

#include <gtest/gtest.h>

namespace {

// Counts distinct pixel values with alpha included, so a transparent background uses up one of the
// 16 colours the tests allow.
int colours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
    return int(seen.size());
}

TEST(PointerAndIconTest, HandCursorHasItsHotSpotOnTheFingertip) {
    const fw::CURHAND hand;
    const QImage image = hand.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // Stops the test on a wrong size, since the reads below, down to row 31, would otherwise fall
    // outside the picture.
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(hand.cursor().hotSpot(), QPoint(12, 1));
    EXPECT_EQ(qAlpha(image.pixel(12, 1)), 255);  // the tip is on the picture
    EXPECT_EQ(qAlpha(image.pixel(12, 0)), 0);    // nothing above it
    // A corner far from the finger must be see-through, or the pointer would drag an opaque box
    // along.
    EXPECT_EQ(qAlpha(image.pixel(0, 31)), 0);
    EXPECT_LE(colours(image), 16);
    EXPECT_FALSE(gui::bitmap("curhand").isNull());

    gui::Window window(nullptr);
    hand.applyTo(window);
    // Qt reports BitmapCursor for a cursor made from a picture; a stock shape such as
    // PointingHandCursor would fail here.
    EXPECT_EQ(window.surface()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(window.surface()->cursor().hotSpot(), QPoint(12, 1));
}

TEST(PointerAndIconTest, ApplicationIconIsSetOnTheWindow) {
    const fw::AATARVIK icon;
    const QImage image = icon.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_LE(colours(image), 16);
    EXPECT_FALSE(gui::bitmap("AATARVIK").isNull());

    gui::Window window(nullptr);
    icon.applyTo(window);
    EXPECT_FALSE(window.frameWidget()->windowIcon().isNull());
    // QImage equality also depends on the pixel format, so both sides are converted to ARGB32
    // before their pixels are compared.
    EXPECT_EQ(window.frameWidget()->windowIcon().pixmap(32, 32).toImage().convertToFormat(
                  QImage::Format_ARGB32),
              image);
}

}  // namespace
