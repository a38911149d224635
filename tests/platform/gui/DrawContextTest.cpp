/*
 * Exercises the drawing context and fonts by painting into small offscreen buffers and reading
 * pixels back, either as ColorRef values through pixel() or as QImage channels. It checks colour
 * byte order, which edges rectangles and lines leave out, polylines, gradients, an AND raster op,
 * origin shifts, centred text and font pixel sizes. Each test first calls guitest::app() so a
 * QApplication exists before any painting.
 */
#include "platform/gui/DrawContext.h"
#include "platform/gui/Font.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/OffscreenBuffer.h"
#include "tests/platform/gui/GuiTestApp.h"

#include <vector>

using plat::ColorRef;
using plat::Rect;

TEST(DrawContext, ColourRefIsBlueGreenRedSoC00000DrawsRed) {
    guitest::app();
    plat::OffscreenBuffer b(4, 4);
    // A ColorRef keeps red in its low byte and blue in its high byte. So 0x0000C0 reads back as
    // QImage red 0xC0, and 0xC00000 reads back as blue 0xC0.
    b.dc().fillSolidRect(Rect::fromXywh(0, 0, 2, 2), 0x0000C0);
    b.dc().fillSolidRect(Rect::fromXywh(2, 2, 2, 2), 0xC00000);
    const QImage& img = b.image();
    EXPECT_EQ(qRed(img.pixel(0, 0)), 0xC0);
    EXPECT_EQ(qBlue(img.pixel(0, 0)), 0);
    EXPECT_EQ(qBlue(img.pixel(3, 3)), 0xC0);
    EXPECT_EQ(qRed(img.pixel(3, 3)), 0);
    EXPECT_EQ(b.pixel(0, 0), 0x0000C0u);
    EXPECT_EQ(plat::toQColor(0x00FFFF), QColor(Qt::yellow));
}

TEST(DrawContext, RectanglesExcludeRightAndBottomAndLinesLeaveOutTheirEnd) {
    guitest::app();
    plat::OffscreenBuffer b(10, 10);
    // Rect{2, 2, 5, 5} is left, top, right, bottom, so it fills columns and rows 2 to 4 only. (4,
    // 4) is white and (5, 5) stays black.
    b.dc().fillSolidRect(Rect{2, 2, 5, 5}, 0xFFFFFF);
    EXPECT_EQ(b.pixel(4, 4), 0xFFFFFFu);
    EXPECT_EQ(b.pixel(5, 5), 0u);
    b.dc().setPen(0x0000FF);
    b.dc().moveTo(0, 8);
    b.dc().lineTo(6, 8);
    EXPECT_EQ(b.pixel(5, 8), 0x0000FFu);
    EXPECT_EQ(b.pixel(6, 8), 0u);
    plat::OffscreenBuffer r(20, 20);
    r.dc().setPen(0x00FF00);
    r.dc().setNullBrush();
    // The round rectangle's outline lands on the last column inside it, 14, and never on the
    // excluded right edge, 15.
    r.dc().roundRect(Rect{0, 0, 15, 15}, 2, 2);
    EXPECT_EQ(r.pixel(7, 0), 0x00FF00u);
    EXPECT_EQ(r.pixel(14, 7), 0x00FF00u);
    EXPECT_EQ(r.pixel(15, 7), 0u);
}

// A polyline is one stroke through its points: each corner drawn, the last point left out as lineTo leaves
// it, straight runs as lineTo draws them; the current position ends on the last point; a null pen draws
// nothing.
TEST(DrawContext, PolylineStrokesThroughItsPointsAndLeavesOutTheLast) {
    guitest::app();
    plat::OffscreenBuffer b(12, 12);
    const std::vector<plat::Point> trace{{1, 1}, {4, 1}, {4, 5}, {8, 2}};
    b.dc().setPen(0x00FF00);
    b.dc().polyline(trace);
    for (int x = 1; x <= 4; ++x)
        EXPECT_EQ(b.pixel(x, 1), 0x00FF00u) << x;
    for (int y = 1; y <= 5; ++y)
        EXPECT_EQ(b.pixel(4, y), 0x00FF00u) << y;
    EXPECT_EQ(b.pixel(8, 2), 0u) << "the last point";
    EXPECT_EQ(b.pixel(5, 1), 0u);
    // From (4, 5) to (8, 2) the stroke covers columns 5, 6 and 7 with one pixel each, and (8, 2)
    // itself is left out, giving 3.
    int diagonal = 0;
    for (int x = 5; x < 8; ++x)
        for (int y = 2; y <= 5; ++y)
            diagonal += b.pixel(x, y) == 0x00FF00u;
    EXPECT_EQ(diagonal, 3) << "one pixel a column from (4, 5) toward (8, 2)";
    // (8, 4) lies between (8, 2) and (8, 9), so the pixel is lit only if the current position was
    // left at (8, 2).
    b.dc().lineTo(8, 9);
    EXPECT_EQ(b.pixel(8, 4), 0x00FF00u) << "lineTo goes on from the last point";

    plat::OffscreenBuffer n(6, 6);
    n.dc().setNullPen();
    n.dc().polyline(std::vector<plat::Point>{{0, 0}, {5, 0}});
    EXPECT_EQ(n.pixel(2, 0), 0u);
}

TEST(DrawContext, GradientRunsFromTopColourTowardBottomColour) {
    guitest::app();
    plat::OffscreenBuffer b(2, 10);
    // Row y gets top + (bottom - top) * y / height. Row 5 gives 0xA0 * 5 / 10 = 0x50 and row 9
    // gives 0x90, so the bottom colour itself is never reached.
    b.dc().gradientFillRect(Rect{0, 0, 2, 10}, 0x000000, 0x0000A0);
    EXPECT_EQ(b.pixel(0, 0), 0u);
    EXPECT_EQ(b.pixel(0, 5), 0x000050u);
    EXPECT_EQ(b.pixel(0, 9), 0x000090u);
    plat::OffscreenBuffer h(10, 2);
    // The trailing true runs the gradient across columns. 0xA00000 is pure blue, so column 5 reads
    // 0x500000.
    h.dc().gradientFillRect(Rect{0, 0, 10, 2}, 0x000000, 0xA00000, true);
    EXPECT_EQ(h.pixel(0, 1), 0u);
    EXPECT_EQ(h.pixel(5, 1), 0x500000u);
    EXPECT_EQ(h.pixel(5, 0), h.pixel(5, 1)); // columns, not rows
}

TEST(DrawContext, SrcAndCombinesBitsAndOriginShiftsTheBuffer) {
    guitest::app();
    plat::OffscreenBuffer mask(4, 4);
    mask.dc().fillSolidRect(Rect{0, 0, 4, 4}, 0x00FF0F);
    plat::OffscreenBuffer dst(4, 4);
    dst.dc().fillSolidRect(Rect{0, 0, 4, 4}, 0x0F0FFF);
    // 0x00FF0F AND 0x0F0FFF gives 0x000F0F byte by byte.
    dst.dc().bitBlt(0, 0, 4, 4, mask, 0, 0, plat::RasterOp::SrcAnd);
    EXPECT_EQ(dst.pixel(1, 1), 0x000F0Fu);
    plat::OffscreenBuffer part(5, 5);
    // With the origin at (100, 200), that logical point maps to buffer pixel (0, 0). Rect{100,
    // 200, 101, 201} therefore fills that one pixel.
    part.dc().setOrigin(100, 200);
    part.dc().fillSolidRect(Rect{100, 200, 101, 201}, 0xFFFFFF);
    EXPECT_EQ(part.pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(part.pixel(1, 1), 0u);
}

TEST(DrawContext, TextAlignsAndMeasuresInTheSelectedFont) {
    guitest::app();
    const plat::Font big = plat::Font::create("Tahoma", 12, 700);
    plat::OffscreenBuffer b(200, 40);
    b.dc().setFont(&big);
    const plat::Size ext = b.dc().textExtent("Cancel");
    EXPECT_GT(ext.cx, 20);
    // Two words and a space must be at least twice as wide as one word.
    EXPECT_EQ(b.dc().textExtent("Cancel Cancel").cx > ext.cx * 2 - 1, true);
    b.dc().setTextColor(0xFFFFFF);
    b.dc().setBkMode(plat::BkMode::Transparent);
    b.dc().drawText("|", Rect{0, 0, 200, 40}, 0x1 | 0x4 | 0x20); // centre, vcentre, single line
    // Finds the leftmost and rightmost bright pixels of the drawn bar. Their midpoint must lie
    // within 3 pixels of the rectangle's centre, 100.
    int minX = 200, maxX = -1;
    const QImage& img = b.image();
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 40; ++y)
            if (qRed(img.pixel(x, y)) > 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0);
    EXPECT_NEAR((minX + maxX) / 2.0, 100, 3);
}

TEST(Font, PixelSizesAtFixed96DpiAndFaceMapping) {
    guitest::app();
    // A point size scales by 96 / 72 and is returned negated. 10 gives 13.33, shown as -13, and 7
    // gives 9.33, shown as -9.
    EXPECT_EQ(plat::Font::logicalHeight(10), -13);
    EXPECT_EQ(plat::Font::logicalHeight(12), -16);
    EXPECT_EQ(plat::Font::logicalHeight(7), -9);
    const plat::Font f = plat::Font::create("Tahoma", 10, 700);
    EXPECT_EQ(f.qfont().pixelSize(), 13);
    EXPECT_TRUE(f.qfont().bold());
    EXPECT_EQ(plat::Font::hostFace("Tahoma"), "DejaVu Sans");
    EXPECT_EQ(plat::Font::hostFace("Courier New"), "DejaVu Sans Mono");
    EXPECT_TRUE(plat::Font().isNull());
}
