// The painter of the main window's client area, rendered into images.

#include "framework/commission/fwctlbackground.h"
#include "framework/commission/fwctlresources.h"
#include "tests/support/screenshot.h"

#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Grabbing paints the widget into a pixmap without showing it on the screen. The conversion gives
// all tests the same pixel format, so colours can be compared exactly.
QImage render(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Returns the shade of one row from a single pixel and fails if that pixel is coloured. The
// default column lies near the left edge; another can be given to check the width.
int greyOfRow(const QImage& image, int y, int x = 3) {
    const QColor c = image.pixelColor(x, y);
    EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << "row " << y;
    return c.red();
}

TEST(CommissionBackground, RgbPacksTheComponentsModulo256) {
    EXPECT_EQ(fwc::RGB(255, 0, 0), 255u);
    // Red is the lowest byte and blue the third: 147 * 65536 = 9633792.
    EXPECT_EQ(fwc::RGB(0, 0, 147), 9633792u);
    EXPECT_EQ(fwc::RGB(256 + 1, 2, 512 + 3), fwc::RGB(1, 2, 3));
}

TEST(CommissionBackground, TheGradientRunsFromNearlyWhiteToBlackRowByRow) {
    QWidget area;
    // With 255 rows each row has a shade of its own, 254 - y, so row 0 is 254 and row 254 is
    // black. The caption is empty, as its pixels would disturb the reading.
    area.resize(40, 255);
    fwc::SUBCLASSWINDOW(&area)->GRADIENTCAPTION("");
    QImage image = render(area);
    for (int y = 0; y < 255; ++y) EXPECT_EQ(greyOfRow(image, y), 254 - y) << "row " << y;
    EXPECT_EQ(greyOfRow(image, 100, 39), 154) << "across the whole width";

    // With twice the height each shade covers two rows, shifted by one. From row 1 on the values
    // fit 254 - (y - 1) / 2 in whole numbers: row 2 gives 254, row 3 gives 253, row 509 gives 0.
    area.resize(40, 510);
    image = render(area);
    EXPECT_EQ(greyOfRow(image, 0), 254);
    EXPECT_EQ(greyOfRow(image, 1), 254);
    EXPECT_EQ(greyOfRow(image, 2), 254);
    EXPECT_EQ(greyOfRow(image, 3), 253);
    EXPECT_EQ(greyOfRow(image, 4), 253);
    EXPECT_EQ(greyOfRow(image, 508), 1);
    EXPECT_EQ(greyOfRow(image, 509), 0) << "the last row alone is black";
}

TEST(CommissionBackground, TheCaptionIsDrawnWhiteOverItsShadow) {
    QWidget area;
    area.resize(600, 200);
    fwc::MdiClientPainter* painter = fwc::SUBCLASSWINDOW(&area);
    painter->GRADIENTCAPTION("Quessa");
    EXPECT_EQ(painter->mode(), fwc::MdiClientPainter::Mode::GradientCaption);
    const QImage image = render(area);
    // Pure white can only come from the caption, because the gradient starts at 254. Black also
    // occurs in the gradient's last row, so row 199 is left out when the shadow is counted.
    int white = 0;
    int black = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 600; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == QColor(255, 255, 255)) ++white;
            if (c == QColor(0, 0, 0) && y < 199) ++black;
        }
    EXPECT_GT(white, 200) << "the caption";
    EXPECT_GT(black, 200) << "its shadow";
    // A second call for the same widget returns the painter already there, so a caller may ask for
    // it again without painting twice.
    EXPECT_EQ(fwc::SUBCLASSWINDOW(&area), painter) << "installed once";
}

TEST(CommissionBackground, ABitmapIsTiledOverTheWholeArea) {
    // The tile is red on its left half and blue on its right, so a pixel shows where in the tile
    // it lies.
    QPixmap tile(100, 50);
    tile.fill(Qt::red);
    {
        QPainter p(&tile);
        p.fillRect(50, 0, 50, 50, Qt::blue);
    }
    QImage target(250, 120, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter p(&target);
    // Cells that are only partly visible count too: 250 / 100 needs three columns and 120 / 50
    // three rows, which makes 9.
    EXPECT_EQ(fwc::DRAWSHELLBITMAP(p, target.rect(), tile), 9) << "columns 0-2, rows 0-2";
    // Painting is ended before the pixels are read from the image.
    p.end();
    EXPECT_EQ(target.pixelColor(205, 105), QColor(Qt::red)) << "the partly visible last cell";
    // x = 150 is 50 pixels into the second tile, the first blue column; x = 249 is 49 pixels into
    // the third and still red.
    EXPECT_EQ(target.pixelColor(150, 60), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(249, 119), QColor(Qt::red));

    QWidget area;
    area.resize(250, 120);
    fwc::MdiClientPainter* painter = fwc::SUBCLASSWINDOW(&area);
    painter->TILEDBITMAP(tile);
    painter->TILEDCAPTION("");
    EXPECT_EQ(painter->mode(), fwc::MdiClientPainter::Mode::TiledBitmap);
    EXPECT_EQ(render(area).pixelColor(60, 110), QColor(Qt::blue));

    QImage none(20, 20, QImage::Format_RGB32);
    QPainter q(&none);
    EXPECT_EQ(fwc::DRAWSHELLBITMAP(q, none.rect(), QPixmap()), 0) << "no bitmap, nothing tiled";
}

TEST(CommissionBackground, ACentredBitmapIsStretchedWhenItIsLargerInOneDirection) {
    QPixmap small(40, 20);
    small.fill(Qt::green);
    QMdiArea mdi;
    mdi.setBackground(QColor(10, 20, 30));
    mdi.resize(200, 100);
    // A QMdiArea paints its background in its viewport, so the painter is installed there and not
    // on the area itself.
    QWidget* client = mdi.viewport();
    fwc::MdiClientPainter* painter = fwc::SUBCLASSWINDOW(client);
    painter->CENTREDBITMAP(small);
    QImage image = render(mdi);
    // The picture is taken of the whole area, while the painter works in viewport coordinates.
    // This offset translates between the two.
    const QPoint origin = client->mapTo(&mdi, QPoint(0, 0));
    const int cw = client->width();
    const int ch = client->height();
    const QPoint centre = origin + QPoint(cw / 2, ch / 2);
    EXPECT_EQ(image.pixelColor(centre), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(origin + QPoint(2, 2)), QColor(10, 20, 30))
        << "the standard background around it";
    // The upper left pixel of the centred bitmap is green, so a bitmap that fits keeps its own
    // size.
    EXPECT_EQ(image.pixelColor(origin + QPoint((cw - 40) / 2, (ch - 20) / 2)), QColor(Qt::green));

    // Only the width exceeds the area; the height of 10 would fit. The corners checked below are
    // covered only if both directions are stretched.
    QPixmap wide(cw + 50, 10);  // larger across only
    wide.fill(Qt::magenta);
    painter->CENTREDBITMAP(wide);
    image = render(mdi);
    EXPECT_EQ(image.pixelColor(origin + QPoint(1, 1)), QColor(Qt::magenta));
    EXPECT_EQ(image.pixelColor(origin + QPoint(cw - 2, ch - 2)), QColor(Qt::magenta))
        << "stretched onto the whole area in both directions";
}

TEST(CommissionBackground, ModeNoneKeepsTheStandardBackground) {
    QWidget area;
    area.resize(50, 50);
    // The widget gets a known background of its own, so anything the painter adds or leaves behind
    // would show as another colour.
    area.setAutoFillBackground(true);
    QPalette pal = area.palette();
    pal.setColor(QPalette::Window, QColor(1, 2, 3));
    area.setPalette(pal);
    fwc::MdiClientPainter* painter = fwc::SUBCLASSWINDOW(&area);
    // A painter that was just installed and given no background changes nothing.
    EXPECT_EQ(render(area).pixelColor(25, 25), QColor(1, 2, 3));

    // A tiled background whose bitmap could not be loaded: the caption on the standard
    // background, nothing left over from before.
    painter->TILEDCAPTION("");
    EXPECT_EQ(painter->mode(), fwc::MdiClientPainter::Mode::TiledBitmap);
    EXPECT_EQ(render(area).pixelColor(25, 25), QColor(1, 2, 3));
}

// Both backgrounds as a whole area draws them, also kept as
// build/screenshots/fwctl_background_*.png: the gradient runs through many shades, the tiles start
// with the tile's first pixels.
TEST(CommissionBackground, TheGradientShadesAndTheTilesRepeatTheTile) {
    QMdiArea mdi;
    mdi.resize(640, 400);
    fwc::MdiClientPainter* painter = fwc::SUBCLASSWINDOW(mdi.viewport());
    painter->GRADIENTCAPTION("Quessa");
    const QImage gradient = render(mdi);
    // The count of colours guards against an empty or single-coloured picture, which saving a
    // screenshot would not notice.
    EXPECT_GE(testsupport::colourCount(gradient), 32) << "no gradient drawn";
    EXPECT_TRUE(testsupport::saveScreenshot(gradient, "fwctl_background_gradient"));
    painter->TILEDBITMAP(fwc::programPicture("bmpBackground"));
    painter->TILEDCAPTION("Quessa");
    const QImage tiled = render(mdi);
    EXPECT_TRUE(testsupport::saveScreenshot(tiled, "fwctl_background_tiled"));
    // The viewport's pixel (1, 1) must equal the tile's own pixel (1, 1), so tiling starts at the
    // viewport's corner and does not scale the picture.
    EXPECT_EQ(tiled.pixelColor(mdi.viewport()->mapTo(&mdi, QPoint(1, 1))),
              fwc::programPicture("bmpBackground").toImage().pixelColor(1, 1));
}

}  // namespace
