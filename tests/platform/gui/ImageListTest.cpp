#include "tests/platform/gui/GuiTestApp.h"

#include "platform/gui/ImageList.h"

using guitest::GuiTest;

namespace {

constexpr plat::ColorRef kKey = plat::rgb(0, 128, 128);

// A strip of `n` images of 21 x 20 on the key colour, image i with a dot of red i*20 at (i, i).
plat::Bitmap strip(int n, int extraWidth = 0) {
    QImage image(21 * n + extraWidth, 20, QImage::Format_RGB32);
    image.fill(plat::toQColor(kKey));
    for (int i = 0; i < n; ++i)
        image.setPixel(21 * i + i, i, qRgb(i * 20, 0, 0));
    return plat::Bitmap(image);
}

} // namespace

TEST_F(GuiTest, ImageListCutsTheStripAndMakesTheKeyColourTransparent) {
    const plat::ImageList list = plat::ImageList::fromStrip(strip(8, 5), 21, kKey);
    ASSERT_EQ(list.count(), 8); // the 5 columns left over make no image
    EXPECT_EQ(list.imageSize(), QSize(21, 20));
    for (int i = 0; i < 8; ++i) {
        const QImage image = list.image(i);
        EXPECT_EQ(qAlpha(image.pixel(i, i)), 255) << i;
        EXPECT_EQ(qRed(image.pixel(i, i)), i * 20) << i;
        EXPECT_EQ(qAlpha(image.pixel(20, 19)), 0) << i;
    }
    EXPECT_TRUE(list.image(8).isNull());
    EXPECT_TRUE(list.icon(-1).isNull());
    EXPECT_FALSE(list.icon(0, 1).isNull());
}

TEST_F(GuiTest, ImageListOfAMissingBitmapIsEmpty) {
    const plat::ImageList list = plat::ImageList::fromStrip(plat::Bitmap::load(-12345), 21, kKey);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.icon(0).isNull());
}
