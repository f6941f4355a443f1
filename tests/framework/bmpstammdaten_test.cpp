// The program's bitmap classes load the pictures the framework draws, in the sizes the forms
// were laid out for, and the window layer finds the same pictures by name.

#include "framework/bmpstammdaten.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/bmptoolbar.h"
#include "platform/gui/bitmaps.h"

namespace {

// One row of the table: a bitmap class, how to make it, and the resource name and pixel size its
// object must report.
struct BitmapCase {
    const char* className;
    // Holds a factory and not a finished object, because the table is built before main runs,
    // while a QPixmap may only be made once the Qt application object exists.
    std::function<std::unique_ptr<fw::ResourceBitmap>()> make;
    const char* resource;
    int width;
    int height;
};

// B must derive from ResourceBitmap and have a default constructor; the unique_ptr to B is
// converted to one to the base when the function returns.
template <class B>
std::function<std::unique_ptr<fw::ResourceBitmap>()> maker() {
    return [] { return std::make_unique<B>(); };
}

// Names are compared exactly as spelled here, including the lower-case first letters of verwKal1,
// oben, unten and bmpToolbar. The six VERWPF1 classes share the one picture VerwPf, so a change to
// it affects them all.
const BitmapCase kCases[] = {
    {"SDVERGLEICH", maker<fw::SDVERGLEICH>(), "SDVergleich", 39, 28},
    {"SDINFO", maker<fw::SDINFO>(), "SDInfo", 14, 28},
    {"SUBON", maker<fw::SUBON>(), "SubOn", 20, 20},
    {"SUBOFF", maker<fw::SUBOFF>(), "SubOff", 20, 20},
    {"HAK1", maker<fw::HAK1>(), "Hak1", 28, 25},
    {"VERWLIN1", maker<fw::VERWLIN1>(), "VerwLin1", 28, 28},
    {"VERWLIN2", maker<fw::VERWLIN2>(), "VerwLin2", 28, 28},
    {"VERWOP1", maker<fw::VERWOP1>(), "VerwOp1", 26, 26},
    {"VERWOP2", maker<fw::VERWOP2>(), "VerwOp2", 26, 26},
    {"VERWTEL1A", maker<fw::VERWTEL1A>(), "VerwTel1a", 36, 36},
    {"VERWTEL1B", maker<fw::VERWTEL1B>(), "VerwTel1b", 36, 36},
    {"VERWTEL1C", maker<fw::VERWTEL1C>(), "VerwTel1c", 36, 36},
    {"VERWTEL2A", maker<fw::VERWTEL2A>(), "VerwTel2a", 36, 36},
    {"VERWTEL2B", maker<fw::VERWTEL2B>(), "VerwTel2b", 36, 36},
    {"VERWTEL2C", maker<fw::VERWTEL2C>(), "VerwTel2c", 36, 36},
    {"VERWFAX1", maker<fw::VERWFAX1>(), "VerwFax1", 36, 29},
    {"VERWFAX2", maker<fw::VERWFAX2>(), "VerwFax2", 36, 29},
    {"VERWMAIL1", maker<fw::VERWMAIL1>(), "VerwMail1", 36, 36},
    {"VERWMAIL2", maker<fw::VERWMAIL2>(), "VerwMail2", 36, 36},
    {"VERWINT1", maker<fw::VERWINT1>(), "VerwInt1", 31, 33},
    {"VERWINT2", maker<fw::VERWINT2>(), "VerwInt2", 31, 33},
    {"VERWDRU1", maker<fw::VERWDRU1>(), "VerwDru1", 26, 26},
    {"VERWSPR1A", maker<fw::VERWSPR1A>(), "VerwSpr1a", 28, 20},
    {"VERWSPR2A", maker<fw::VERWSPR2A>(), "VerwSpr2a", 28, 20},
    {"VERWSPR1B", maker<fw::VERWSPR1B>(), "VerwSpr1b", 28, 20},
    {"VERWSPR2B", maker<fw::VERWSPR2B>(), "VerwSpr2b", 28, 20},
    {"VERWSPR1C", maker<fw::VERWSPR1C>(), "VerwSpr1c", 28, 20},
    {"VERWSPR1D", maker<fw::VERWSPR1D>(), "VerwSpr1d", 28, 20},
    {"VERWSPR2C", maker<fw::VERWSPR2C>(), "VerwSpr2c", 28, 20},
    {"VERWSPR2D", maker<fw::VERWSPR2D>(), "VerwSpr2d", 28, 20},
    {"VERWINF1", maker<fw::VERWINF1>(), "VerwInf1", 36, 36},
    {"VERWINF2", maker<fw::VERWINF2>(), "VerwInf2", 36, 36},
    {"VERWVGL", maker<fw::VERWVGL>(), "VerwVgl", 40, 33},
    {"VERWKAL1", maker<fw::VERWKAL1>(), "verwKal1", 34, 30},
    {"VERWPF1A", maker<fw::VERWPF1A>(), "VerwPf", 11, 6},
    {"VERWPF1B", maker<fw::VERWPF1B>(), "VerwPf", 11, 6},
    {"VERWPF1C", maker<fw::VERWPF1C>(), "VerwPf", 11, 6},
    {"VERWPF1D", maker<fw::VERWPF1D>(), "VerwPf", 11, 6},
    {"VERWPF1E", maker<fw::VERWPF1E>(), "VerwPf", 11, 6},
    {"VERWPF1F", maker<fw::VERWPF1F>(), "VerwPf", 11, 6},
    {"EIGEN2", maker<fw::EIGEN2>(), "Eigen2", 28, 25},
    {"FREMD2", maker<fw::FREMD2>(), "Fremd2", 31, 33},
    {"OBEN", maker<fw::OBEN>(), "oben", 20, 20},
    {"UNTEN", maker<fw::UNTEN>(), "unten", 20, 20},
    {"BMPTOOLBAR", maker<fw::BMPTOOLBAR>(), "bmpToolbar", 551, 16},
};

// Pixels that are not fully transparent inside a rectangle of the image.
int paintedPixels(const QImage& image, const QRect& area) {
    int n = 0;
    // QRect's bottom and right are the last row and column inside it, hence <=. QRect(540, 0, 11,
    // 16) covers columns 540 to 550. The area must lie within the image, since pixel() has no
    // defined result outside it.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) ++n;
    return n;
}

// Grey means that red, green and blue are equal. Alpha is not looked at, so a pixel with all
// channels 0 counts as grey, and an image without pixels returns true.
bool allGrey(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)) return false;
        }
    return true;
}

TEST(ResourceBitmap, EveryClassLoadsItsPictureInItsSize) {
    for (const BitmapCase& c : kCases) {
        SCOPED_TRACE(c.className);
        const std::unique_ptr<fw::ResourceBitmap> b = c.make();
        EXPECT_EQ(b->resourceName(), c.resource);
        // ASSERT leaves the whole test here, so later rows go unchecked once a picture is missing;
        // the pixel count below needs an image of the full size.
        ASSERT_FALSE(b->isNull());
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(b->size(), (gui::Size{c.width, c.height}));
        EXPECT_GT(paintedPixels(b->pixmap().toImage(), QRect(0, 0, c.width, c.height)), 0);
        // Forms name the pictures in any case.
        const QPixmap byName = gui::bitmap(QString::fromLatin1(c.resource).toUpper().toStdString());
        // The upper-case name must find the picture too: VerwTel1a is asked for as VERWTEL1A and
        // has to come back in the same size.
        EXPECT_EQ(byName.size(), QSize(c.width, c.height));
    }
}

TEST(ResourceBitmap, SecondVariantsAreTheFirstInGrey) {
    const std::pair<const char*, const char*> variants[] = {
        {"VerwLin1", "VerwLin2"},   {"VerwOp1", "VerwOp2"},     {"VerwTel1a", "VerwTel2a"},
        {"VerwTel1c", "VerwTel2c"}, {"VerwFax1", "VerwFax2"},   {"VerwMail1", "VerwMail2"},
        {"VerwInt1", "VerwInt2"},   {"VerwSpr1a", "VerwSpr2a"}, {"VerwSpr1d", "VerwSpr2d"},
        {"VerwInf1", "VerwInf2"},
    };
    for (const auto& [first, second] : variants) {
        SCOPED_TRACE(second);
        // The pictures are loaded by name through the base class, so this test depends on the
        // resources alone and not on the derived classes.
        const QImage colour = fw::ResourceBitmap(first).pixmap().toImage();
        const QImage grey = fw::ResourceBitmap(second).pixmap().toImage();
        EXPECT_FALSE(allGrey(colour));
        // An empty image would pass this check as well; the comparison of painted pixels below is
        // what tells a grey picture from a missing one.
        EXPECT_TRUE(allGrey(grey));
        // Same motif: the same pixels are painted.
        EXPECT_EQ(paintedPixels(colour, colour.rect()), paintedPixels(grey, grey.rect()));
    }
}

TEST(ResourceBitmap, UnknownPictureIsNull) {
    const fw::ResourceBitmap missing("NoSuchPicture");
    EXPECT_TRUE(missing.isNull());
    // A picture that cannot be found still gives a usable object, which reports size 0 x 0.
    EXPECT_EQ(missing.size(), (gui::Size{0, 0}));
}

TEST(BMPTOOLBAR, StripHoldsTwentySevenPicturesTwentyPixelsWide) {
    const fw::BMPTOOLBAR strip;
    // At 551 columns the strip has room for 27 pictures of 20, which take 540 columns, and 11
    // columns are left over.
    EXPECT_EQ(strip.imageCount(), 27);
    EXPECT_EQ(strip.imageWidth(), 20);
    const QImage image = strip.pixmap().toImage();
    // Pictures are numbered from 1, so picture n starts at column 20 * (n - 1): picture 27 covers
    // columns 520 to 539.
    for (int n = 1; n <= 27; ++n) {
        SCOPED_TRACE(n);
        // Asking for more than 12 pixels keeps a few stray ones from passing as a picture.
        EXPECT_GT(paintedPixels(image, QRect(20 * (n - 1), 0, 20, 16)), 12);
        EXPECT_FALSE(gui::stripPicture(strip.pixmap(), 20, n).isNull());
    }
    EXPECT_EQ(paintedPixels(image, QRect(540, 0, 11, 16)), 0);
    // Picture 28 would need columns 540 to 559, but the strip ends at 550; the result is a null
    // pixmap, not a cut-off picture.
    EXPECT_TRUE(gui::stripPicture(strip.pixmap(), 20, 28).isNull());
}

TEST(BMPTOOLBAR, PicturesStandWhereTheToolbarLooksForThem) {
    const QImage image = fw::BMPTOOLBAR().pixmap().toImage();
    const auto cell = [&image](int n) { return image.copy(20 * (n - 1), 0, 20, 16); };
    const auto hasRed = [](const QImage& c) {
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                // fromRgba keeps the alpha value; the QColor constructor taking a QRgb would drop
                // it and make each pixel opaque.
                const QColor p = QColor::fromRgba(c.pixel(x, y));
                // Only fully opaque, clearly red pixels count, so blended edges do not decide the
                // result.
                if (p.alpha() == 255 && p.red() > 180 && p.green() < 80 && p.blue() < 80)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(hasRed(cell(1)));    // folder with a red arrow
    EXPECT_FALSE(hasRed(cell(8)));   // blank page
    EXPECT_TRUE(hasRed(cell(19)));   // person with an arrow to a list
    EXPECT_TRUE(allGrey(cell(18)));  // two grey persons
    EXPECT_FALSE(allGrey(cell(2)));  // two persons in colour
    // The record moves: 11 and 12 point left, 13 and 14 right. The leftmost painted column
    // of a picture pointing left is its tip (few pixels), of one pointing right a base or bar.
    const auto leftEdgePixels = [&](int n) {
        // Scans columns from the left and returns the painted height of the first one that has any
        // pixel above half opacity. A blank picture gives 0.
        const QImage c = cell(n);
        for (int x = 0; x < 20; ++x) {
            int count = 0;
            for (int y = 0; y < 16; ++y)
                if (qAlpha(c.pixel(x, y)) > 128) ++count;
            if (count > 0) return count;
        }
        return 0;
    };
    // Fewer than 4 pixels means a tip at the left edge, more than 8 a tall base or bar.
    EXPECT_LT(leftEdgePixels(12), 4);
    EXPECT_GT(leftEdgePixels(13), 8);
    EXPECT_GT(leftEdgePixels(11), 8);  // the bar before the tip
    EXPECT_GT(leftEdgePixels(14), 8);
}

TEST(OBEN, ArrowsPointUpAndDown) {
    const QImage up = fw::OBEN().pixmap().toImage();
    const QImage down = fw::UNTEN().pixmap().toImage();
    // Row 5 lies in the head of the upward arrow but in the shaft of the downward one, so each
    // probe point has a different meaning in the two pictures.
    EXPECT_EQ(up.pixel(10, 5), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(down.pixel(10, 5)), 0xFF);  // the shaft
    // Column 4 is beside the shaft and must be transparent, near the bottom here and near the top
    // for the downward arrow.
    EXPECT_EQ(qAlpha(up.pixel(4, 16)), 0);
    EXPECT_EQ(down.pixel(10, 15), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(down.pixel(4, 4)), 0);
}

}  // namespace
