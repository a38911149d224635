/*
 * Sizes and paints the scope: fitted() snaps a frame to whole 10-pixel squares, and draw() lays
 * down the grid, then the centre cross, then the trace, so the trace lies on top.
 */
#include "screens/manual/voip/AudioScope.h"

#include "platform/gui/DrawContext.h"

plat::Rect AudioScope::fitted(const plat::Rect& frame) {
    const int w = frame.width() - 4, h = frame.height() - 4;
    // Frame width 104 gives w 100 and 10 squares, for a width of 104. Width 105 gives 11 squares
    // and 114, wider than the frame. Height 79 gives 75, then 7, then 6 squares, for a height of
    // 64.
    const int across = (w + kSquare - 1) / kSquare;          // rounded up
    // An even count of squares down puts the centre line cy on a grid line.
    const int down = (h / kSquare) / 2 * 2;                  // rounded down to an even number
    return plat::Rect::fromXywh(frame.left, frame.top, across * kSquare + 4, down * kSquare + 4);
}

void AudioScope::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    dc.fillSolidRect(rect, kBackground);
    dc.setNullBrush();
    dc.setPen(kEdge);
    dc.rectangle(rect);
    const plat::Rect a{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
    dc.setPen(kGrid);
    for (int x = a.left; x < a.right; x += kSquare) {
        dc.moveTo(x, a.top);
        dc.lineTo(x, a.bottom);
    }
    for (int y = a.top; y < a.bottom; y += kSquare) {
        dc.moveTo(a.left, y);
        dc.lineTo(a.right, y);
    }
    dc.setPen(kCross);
    const int cx = a.left + a.width() / 2, cy = a.top + a.height() / 2;
    dc.moveTo(a.left, cy);
    dc.lineTo(a.right, cy);
    dc.moveTo(cx, a.top);
    dc.lineTo(cx, a.bottom);
    // The trace is given the inner area's origin and size and returns points in window
    // coordinates.
    const auto points = trace_.trace(a.left, a.top, a.width(), a.height());
    if (points.empty()) return;
    dc.setPen(kTrace);
    dc.moveTo(points.front().x, points.front().y);
    for (const auto& p : points)
        dc.lineTo(p.x, p.y);
}
