/*
 * Paints the analyzer graph inside a frame inset 3 pixels across and 5 down. The model decides
 * from the drawing size whether the grid and the curves are drawn, and it supplies one height per
 * pixel column; the captions go on last, over both.
 */
#include "screens/manual/voip/ArrivalGraph.h"

#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"

#include <vector>

namespace {

// Heights are measured up from bottom, and column c lands at left + c. Drawing starts at column
// first, and nothing is drawn when first lies past the data.
void polyline(plat::DrawContext& dc, const std::vector<int>& heights, int first, int left, int bottom,
              plat::ColorRef colour) {
    if (heights.size() <= static_cast<std::size_t>(first)) return;
    dc.setPen(colour);
    dc.moveTo(left + first, bottom - heights[static_cast<std::size_t>(first)]);
    for (std::size_t c = static_cast<std::size_t>(first); c < heights.size(); ++c)
        dc.lineTo(left + static_cast<int>(c), bottom - heights[c]);
}

} // namespace

int ArrivalGraph::columns() const {
    const int w = clientRect().width() - 2 * kInsetX;
    // Clamped to at least 1, so a bar too narrow for its insets still reports one column.
    return w > 0 ? w : 1;
}

int ArrivalGraph::rows() const {
    const int h = clientRect().height() - 2 * kInsetY;
    return h > 0 ? h : 1;
}

void ArrivalGraph::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    dc.fillSolidRect(rect, kBackground);
    const plat::Rect a{rect.left + kInsetX, rect.top + kInsetY, rect.right - kInsetX, rect.bottom - kInsetY};
    const int w = a.width(), h = a.height();
    if (w <= 0 || h <= 0) return;
    const voip::ArrivalGraphModel::Paint p = model_.paint(w, h);
    if (p.grid) {
        dc.setPen(kGrid);
        // With w 200, lines fall at left, +50, +100, +150 and +200, which is five lines. max(1,
        // ...) keeps the step above zero when w is below 4.
        for (int x = a.left; x <= a.right; x += std::max(1, w / 4)) {
            dc.moveTo(x, a.top);
            dc.lineTo(x, a.bottom);
        }
        // The first line is a tenth of the height down, then one every quarter: with h 100 at top
        // 0, lines fall at 10, 35, 60 and 85.
        for (int y = a.top + h / 10; y <= a.bottom; y += std::max(1, h / 4)) {
            dc.moveTo(a.left, y);
            dc.lineTo(a.right, y);
        }
    }
    if (p.curves) {
        polyline(dc, p.current, p.first, a.left, a.bottom, kCurrent);
        polyline(dc, p.average, p.first, a.left, a.bottom, kAverage);
        polyline(dc, p.peak, p.first, a.left, a.bottom, kPeak);
    }
    dc.setTextColor(kText);
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setFont(&AppFonts::tahoma10());
    // The left and right captions share a 14-pixel strip at the bottom. The middle caption sits in
    // a 14-pixel strip at the top.
    const plat::Rect captions{a.left, a.bottom - 14, a.right, a.bottom};
    const unsigned line = plat::DT_SINGLELINE | plat::DT_VCENTER;
    dc.drawText(model_.captions[0], captions, plat::DT_LEFT | line);
    dc.drawText(model_.captions[1], captions, plat::DT_RIGHT | line);
    dc.drawText(model_.captions[2], {a.left, a.top, a.right, a.top + 14}, plat::DT_CENTER | line);
}
