/*
 * Draws one RF level display, either a graph or a bar. Each paint fills the client white, draws
 * the edge and then draws the content within the area inside that edge. The graph asks the history
 * for one level byte per pixel column over the chosen window of seconds. The bar uses the peak of
 * the last report. Both scale 0..255 to the inner height.
 */
#include "screens/manual/rflevel/RfLevelDisplay.h"

#include "platform/gui/DrawContext.h"

#include <vector>

bool RfLevelDisplay::setWindowSeconds(int seconds) {
    // Zero, negative and unchanged windows return false, so callers repaint only on a real change.
    if (seconds == windowSeconds_ || seconds <= 0) return false;
    windowSeconds_ = seconds;
    return true;
}

plat::Rect RfLevelDisplay::area(const plat::Rect& client) const {
    if (kind_ == Kind::Bar) return {client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
    return {client.left + 3, client.top + 5, client.right - 3, client.bottom - 5};
}

void RfLevelDisplay::drawEdge(plat::DrawContext& dc, const plat::Rect& r) const {
    const auto frame = [&](const plat::Rect& f, plat::ColorRef topLeft, plat::ColorRef bottomRight) {
        dc.setPen(topLeft);
        dc.moveTo(f.left, f.bottom - 1);
        dc.lineTo(f.left, f.top);
        dc.lineTo(f.right, f.top);
        dc.setPen(bottomRight);
        dc.moveTo(f.right - 1, f.top + 1);
        dc.lineTo(f.right - 1, f.bottom - 1);
        dc.lineTo(f.left, f.bottom - 1);
    };
    if (edge_ == Edge::Flat) {
        frame(r, 0x000000, 0x000000);
        return;
    }
    // Sunken edge: an outer frame grey above and left and white below and right, then a darker
    // inner frame, so the area looks pressed in.
    frame(r, 0x808080, 0xFFFFFF);
    frame({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 0x404040, 0xC0C0C0);
}

void RfLevelDisplay::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    dc.fillSolidRect(rect, 0xFFFFFF);
    drawEdge(dc, rect);
    const plat::Rect inner = area(rect);
    if (kind_ == Kind::Graph)
        drawGraph(dc, inner);
    else
        drawBar(dc, inner);
}

void RfLevelDisplay::drawGraph(plat::DrawContext& dc, const plat::Rect& inner) const {
    const int width = inner.width(), height = inner.height();
    // Nothing is drawn for an empty area or one wider than kMaxGraphWidth; the trace starts
    // zero-filled at the inner width.
    if (width < 1 || width > kMaxGraphWidth || height <= 0) return;
    std::vector<std::uint8_t> trace(static_cast<std::size_t>(width), 0);
    history_.getTrace(trace.data(), width, windowSeconds_);
    dc.setPen(kLevel);
    for (int i = 0; i < width; ++i) {
        // Integer scaling from the bottom: with a height of 100, level 255 gives bottom-100, level
        // 128 gives 128*100/255 = 50, and level 0 sits on the bottom.
        const int y = inner.bottom - trace[static_cast<std::size_t>(i)] * height / 255;
        if (i == 0)
            dc.moveTo(inner.left, y);
        else
            dc.lineTo(inner.left + i, y);
    }
}

void RfLevelDisplay::drawBar(plat::DrawContext& dc, const plat::Rect& inner) const {
    // A bar that is not live shows only its white fill and edge.
    if (!live_) return;
    // With an inner height of 60, peak 255 fills all 60 pixels, while peak 3 gives 180/255 = 0 and
    // nothing is filled.
    const int height = inner.height() * history_.getLastReport().peak / 255;
    if (height > 0) dc.fillSolidRect({inner.left, inner.bottom - height, inner.right, inner.bottom}, kLevel);
}
