/*
 * Draws one vertical level bar and turns presses on it into levels. Painting reads the value from
 * the owner's source each time, clamped to 0..255, and draws the stored mark over it. A press
 * takes the focus and the pointer capture, and a press or drag while captured maps the pointer's
 * height through `valueAt` to 0..255 and hands it to the owner's setter.
 */
#include "screens/manual/nljd/NljdLevelCtrl.h"

#include "platform/gui/DrawContext.h"

#include <algorithm>

int NljdLevelCtrl::value() const {
    // Without a value source the bar shows 0.
    return value_ ? std::clamp(value_(), 0, 255) : 0;
}

bool NljdLevelCtrl::setMark(int mark) {
    // Any negative mark becomes -1 (none) and anything above 255 becomes 255. An unchanged mark
    // returns false without a repaint.
    mark = mark < 0 ? -1 : std::min(mark, 255);
    if (mark == mark_) return false;
    mark_ = mark;
    if (exists()) invalidate(false);
    return true;
}

int NljdLevelCtrl::valueAt(int y, int top, int bottom) {
    if (y < top) return 255;
    if (y >= bottom || bottom <= top) return 0;
    // For example, with top 0 and bottom 100, y = 50 gives 50 x 255 / 100 = 127. An empty or
    // inverted span gives 0.
    return (bottom - y) * 255 / (bottom - top);
}

void NljdLevelCtrl::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    dc.fillSolidRect(rect, 0x000000);
    const plat::Rect inner{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
    if (inner.width() <= 0 || inner.height() <= 0) return;
    dc.fillSolidRect(inner, dark_);
    const int height = inner.height();
    // A full value of 255 fills the whole inner height; 128 on a 100-pixel inner height fills 50
    // pixels.
    const int filled = height * value() / 255;
    if (filled > 0) dc.fillSolidRect({inner.left, inner.bottom - filled, inner.right, inner.bottom}, bright_);
    if (mark_ >= 0) {
        // The mark's 2-pixel line sits just above its level, held inside the top edge so that a
        // mark of 255 stays visible.
        const int y = std::max(inner.top, inner.bottom - height * mark_ / 255 - 2);
        dc.fillSolidRect({inner.left + 1, y, inner.right - 1, std::min(inner.bottom, y + 2)}, kMark);
    }
}

void NljdLevelCtrl::track(int y) {
    const plat::Rect client = clientRect();
    if (setter_) setter_(valueAt(y, client.top, client.bottom));
}

void NljdLevelCtrl::onLButtonDown(plat::Point p) {
    // A press is ignored while any window holds the capture.
    if (plat::Window::capture()) return;
    setFocus();
    setCapture();
    track(p.y);
}

void NljdLevelCtrl::onMouseMove(plat::Point p) {
    if (plat::Window::capture() == this) track(p.y);
}

void NljdLevelCtrl::onLButtonUp(plat::Point) {
    if (plat::Window::capture() == this) releaseCapture();
}

// Any observed event just repaints the bar, which then reads its current value.
void NljdLevelCtrl::update(std::int32_t) {
    if (exists()) invalidate(false);
}
