/*
 * Converts between pointer height and a 0-255 power, paints the bar from the shared observable
 * power, and turns a press, drag and release into writes of that power, each followed by a
 * repaint.
 */
#include "screens/manual/tracer/PowerSlider.h"

#include "platform/gui/DrawContext.h"

std::uint8_t PowerSlider::valueAt(int y, int top, int bottom) {
    if (y < top) return 255;
    if (y >= bottom || bottom <= top) return 0;
    // For top 0 and bottom 100, y 50 gives (100 - 50) * 255 / 100 = 127, and y 0 gives 255.
    return static_cast<std::uint8_t>((bottom - y) * 255 / (bottom - top));
}

int PowerSlider::fillHeight(std::uint8_t value, int height) {
    // On an inner height of 100, value 127 fills 100 * 127 / 255 = 49 pixels, and 255 fills all
    // 100.
    return height <= 0 ? 0 : height * value / 255;
}

void PowerSlider::onPaint(plat::DrawContext& dc, const plat::Rect& client) {
    dc.fillSolidRect(client, 0x000000);
    const plat::Rect inside{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
    if (inside.isEmpty()) return;
    dc.fillSolidRect(inside, kDark);
    const int h = fillHeight(power_.get(), inside.height());
    if (h > 0) dc.fillSolidRect({inside.left, inside.bottom - h, inside.right, inside.bottom}, kBright);
}

void PowerSlider::setFrom(plat::Point p) {
    const plat::Rect c = clientRect();
    power_.set(valueAt(p.y, c.top, c.bottom), 1);
    invalidate();
}

void PowerSlider::onLButtonDown(plat::Point p) {
    setFocus();
    // The capture keeps moves arriving after the pointer leaves the bar, until the button is
    // released.
    setCapture();
    dragging_ = true;
    setFrom(p);
}

void PowerSlider::onMouseMove(plat::Point p) {
    if (dragging_) setFrom(p);
}

void PowerSlider::onLButtonUp(plat::Point) {
    if (!dragging_) return;
    dragging_ = false;
    releaseCapture();
}
