// The three ways of drawing a bitmap: unscaled at a point, stretched, centred.

#include "framework/bitmapdrawing.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);

// A 4 x 2 bitmap whose every pixel has its own colour: red = 10 + x, green = 20 + y.
QPixmap sample() {
    QImage image(4, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) image.setPixel(x, y, qRgb(10 + x, 20 + y, 0));
    return QPixmap::fromImage(image);
}
QRgb at(int x, int y) {
    return qRgb(10 + x, 20 + y, 0);
}

QImage canvas() {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

TEST(DRAWBITMAP, CopiesUnscaledAtThePoint) {
    QImage image = canvas();
    {
        QPainter p(&image);
        EXPECT_TRUE(fw::DRAWBITMAP(p, sample(), {5, 6}));
    }
    EXPECT_EQ(image.pixel(5, 6), at(0, 0));
    EXPECT_EQ(image.pixel(8, 7), at(3, 1));
    EXPECT_EQ(image.pixel(9, 6), kWhite);
    EXPECT_EQ(image.pixel(5, 8), kWhite);
    EXPECT_EQ(image.pixel(4, 6), kWhite);
}

TEST(DRAWBITMAP, StaysUnscaledOnAScaledPainter) {
    QImage image = canvas();
    {
        QPainter p(&image);
        p.scale(2, 2);
        EXPECT_TRUE(fw::DRAWBITMAP(p, sample(), {5, 6}));  // device pixel 10, 12
    }
    EXPECT_EQ(image.pixel(10, 12), at(0, 0));
    EXPECT_EQ(image.pixel(13, 13), at(3, 1));
    EXPECT_EQ(image.pixel(14, 12), kWhite);
    EXPECT_EQ(image.pixel(10, 14), kWhite);
}

TEST(DRAWBITMAP, RefusesWithoutPainterOrBitmap) {
    QImage image = canvas();
    QPainter inactive;
    EXPECT_FALSE(fw::DRAWBITMAP(inactive, sample(), {0, 0}));
    QPainter p(&image);
    EXPECT_FALSE(fw::DRAWBITMAP(p, QPixmap(), {0, 0}));
    p.end();
    EXPECT_EQ(image.pixel(0, 0), kWhite);
}

TEST(_STRETCHBITMAP, FillsTheRectangle) {
    QImage image = canvas();
    {
        QPainter p(&image);
        fw::_STRETCHBITMAP(p, sample(), {2, 3, 8, 4});  // every pixel becomes 2 x 2
    }
    EXPECT_EQ(image.pixel(2, 3), at(0, 0));
    EXPECT_EQ(image.pixel(3, 4), at(0, 0));
    EXPECT_EQ(image.pixel(9, 6), at(3, 1));
    EXPECT_EQ(image.pixel(4, 5), at(1, 1));
    EXPECT_EQ(image.pixel(10, 3), kWhite);
    EXPECT_EQ(image.pixel(2, 7), kWhite);
}

TEST(CENTERBITMAP, CentresWhatFitsAndStretchesWhatDoesNot) {
    struct Case {
        const char* what;
        gui::Rect target;
        std::uint16_t width;
        std::uint16_t height;
        QPoint firstPixel;  // where pixel (0,0) of the bitmap lands
        QPoint lastPixel;   // where the bitmap's last drawn pixel lands
        QPoint lastSource;  // which pixel that is
        QPoint outside;     // a pixel left white
    };
    const Case cases[] = {
        {"centred", {10, 10, 10, 6}, 4, 2, {13, 12}, {16, 13}, {3, 1}, {12, 12}},
        {"odd room rounds down", {10, 10, 9, 5}, 4, 2, {12, 11}, {15, 12}, {3, 1}, {16, 11}},
        {"exact fit", {10, 10, 4, 2}, 4, 2, {10, 10}, {13, 11}, {3, 1}, {14, 10}},
        {"part of the bitmap", {10, 10, 6, 6}, 2, 2, {12, 12}, {13, 13}, {1, 1}, {14, 12}},
        // Narrower than the width given: the whole bitmap stretched over the rectangle
        // (4 x 2 onto 4 x 4).
        {"too narrow", {10, 10, 4, 4}, 5, 2, {10, 10}, {13, 13}, {3, 1}, {14, 10}},
        // Lower than the height given while wide enough: stretched as well (4 x 2 onto 8 x 2).
        {"too low", {10, 10, 8, 2}, 4, 3, {10, 10}, {17, 11}, {3, 1}, {10, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image = canvas();
        {
            QPainter p(&image);
            fw::CENTERBITMAP(p, sample(), c.width, c.height, c.target);
        }
        EXPECT_EQ(image.pixel(c.firstPixel), at(0, 0));
        EXPECT_EQ(image.pixel(c.lastPixel), at(c.lastSource.x(), c.lastSource.y()));
        EXPECT_EQ(image.pixel(c.outside), kWhite);
    }
}

}  // namespace
