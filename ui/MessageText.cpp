/*
 * Keeps a scroll offset over a laid-out text height. Only when that height exceeds the client does
 * it paint the text shifted up by the offset, beside a hand-drawn scroll bar. Presses become text
 * drags, thumb drags or page steps, and all movement goes through scrollTo, which clamps and
 * repaints. setTextHeight resets the offset and any drag, so it has to follow each new layout.
 */
#include "ui/MessageText.h"

#include "platform/gui/DrawContext.h"

#include <algorithm>

namespace {

constexpr plat::ColorRef kTrack = 0xE0E0E0;
constexpr plat::ColorRef kThumb = 0x808080;
constexpr int kMinThumb = 24;

} // namespace

void MessageText::setTextHeight(int textHeight) {
    // A negative height clamps to 0, which reads as a text that does not scroll.
    textHeight_ = std::max(0, textHeight);
    offset_ = 0;
    drag_ = Drag::None;
    invalidate();
}

bool MessageText::scrolls() const {
    return textHeight_ > clientRect().height();
}

int MessageText::maxOffset() const {
    return scrolls() ? textHeight_ - clientRect().height() : 0;
}

void MessageText::scrollTo(int offset) {
    const int clamped = std::clamp(offset, 0, maxOffset());
    if (clamped == offset_) return;
    offset_ = clamped;
    invalidate();
}

plat::Rect MessageText::thumb() const {
    const plat::Rect c = clientRect();
    const int track = c.height();
    // The thumb's length is proportional to the visible share of the text: a 200-pixel track over
    // 800 pixels of text gives 50. The 24-pixel floor keeps the thumb large enough to grab, and
    // the max with 1 avoids dividing by zero.
    const int length = std::max(kMinThumb, track * track / std::max(1, textHeight_));
    // The thumb's top covers the spare track in the same proportion as the offset covers
    // maxOffset: track 200, length 50, offset 300 of 600 gives 75.
    const int top = maxOffset() > 0 ? (track - length) * offset_ / maxOffset() : 0;
    return plat::Rect::fromXywh(c.right - kBarWidth, c.top + top, kBarWidth, length);
}

void MessageText::onPaint(plat::DrawContext& dc, const plat::Rect& client) {
    if (!scrolls()) {
        StaticControl::onPaint(dc, client);
        return;
    }
    // The text rectangle starts above the client by the offset and is the full text height, so
    // scrolling slides the text up under the clip.
    drawTextIn(dc, plat::Rect{client.left, client.top - offset_, client.right - kBarWidth,
                              client.top - offset_ + textHeight_});
    dc.fillSolidRect(plat::Rect{client.right - kBarWidth, client.top, client.right, client.bottom}, kTrack);
    const plat::Rect t = thumb();
    // The thumb is inset 3 pixels at the sides and 2 at the ends, inside the track.
    dc.fillSolidRect(plat::Rect{t.left + 3, t.top + 2, t.right - 3, t.bottom - 2}, kThumb);
}

void MessageText::onLButtonDown(plat::Point p) {
    if (!scrolls()) return;
    const plat::Rect c = clientRect();
    dragY_ = p.y;
    dragOffset_ = offset_;
    // A press left of the bar starts a text drag, which follows the finger.
    if (p.x < c.right - kBarWidth) {
        drag_ = Drag::Text;
    } else if (thumb().contains(p)) {
        drag_ = Drag::Thumb;
    } else {
        // A tap on the bar pages towards it.
        drag_ = Drag::None;
        // A page is seven eighths of the client height, so a 160-pixel client steps by 140 and
        // part of the previous page stays in view.
        scrollTo(offset_ + (p.y < thumb().top ? -1 : 1) * (c.height() - c.height() / 8));
        return;
    }
    setCapture();
}

void MessageText::onMouseMove(plat::Point p) {
    const int dy = p.y - dragY_;
    if (drag_ == Drag::Text) {
        // Dragging the finger down lowers the offset, so the text moves with the finger.
        scrollTo(dragOffset_ - dy);
    } else if (drag_ == Drag::Thumb) {
        const int travel = clientRect().height() - thumb().height();
        // Finger travel along the free track maps to the full offset range: with maxOffset 600 and
        // travel 150, a 10-pixel move scrolls 40. The travel check avoids dividing by zero.
        if (travel > 0) scrollTo(dragOffset_ + dy * maxOffset() / travel);
    }
}

void MessageText::onLButtonUp(plat::Point) {
    // The capture is released only when this control took it for a drag.
    if (drag_ != Drag::None && capture() == this) releaseCapture();
    drag_ = Drag::None;
}
