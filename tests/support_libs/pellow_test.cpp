// Pellow's start picture: a 763 x 452 picture of 8 bits per pixel with 256 colours,
// uncompressed, 2834 pixels per metre, that an image reader takes as it is.

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "support/pellow/pellow.h"

namespace {

std::uint32_t u32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

TEST(Pellow, TheStartBitmapIsAnUncompressedPalettePictureOfTheAgreedSize) {
    const PellowPicture* picture = pellowStartBitmapInit();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture, pellowStartBitmapInit());  // one picture, kept by the library
    EXPECT_EQ(picture->width, 763);
    EXPECT_EQ(picture->height, 452);
    const unsigned char* d = picture->data;
    ASSERT_GT(picture->size, 14u + 40u + 1024u);
    EXPECT_EQ(std::memcmp(d, "BM", 2), 0);
    EXPECT_EQ(u32(d + 2), picture->size);
    const unsigned char* dib = d + 14;
    EXPECT_EQ(u32(dib), 40u);
    EXPECT_EQ(u32(dib + 4), 763u);
    EXPECT_EQ(u32(dib + 8), 452u);
    EXPECT_EQ(u16(dib + 12), 1);
    EXPECT_EQ(u16(dib + 14), 8);      // bits per pixel
    EXPECT_EQ(u32(dib + 16), 0u);     // uncompressed
    EXPECT_EQ(u32(dib + 24), 2834u);  // pixels per metre
    EXPECT_EQ(u32(dib + 28), 2834u);
    EXPECT_EQ(u32(dib + 32), 256u);  // colours
    EXPECT_EQ(u32(d + 10), 14u + 40u + 1024u);
    EXPECT_EQ(picture->size, 14u + 40u + 1024u + 764u * 452u);  // rows padded to 4 bytes

    const QImage image = QImage::fromData(picture->data, int(picture->size), "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(763, 452));
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.colorCount(), 256);
    // A picture, not a plain area: many colours, and a sky darker above than below.
    std::set<int> used;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) used.insert(image.pixelIndex(x, y));
    EXPECT_GT(used.size(), 100u);
    EXPECT_LT(qGray(image.pixel(20, 5)), qGray(image.pixel(20, 300)));
}

TEST(Pellow, ClassRecordAndDoNothing) {
    EXPECT_STREQ(pellowStartBitmapClass.className, "BMPSTARTBS");
    EXPECT_STREQ(pellowStartBitmapClass.superclassName, "BITMAP");
    EXPECT_EQ(pellowStartBitmapClass.fieldCount, 0u);
    EXPECT_EQ(pellowStartBitmapClass.init, &pellowStartBitmapInit);
    EXPECT_STREQ(DoNothing(), " ");
}

}  // namespace
