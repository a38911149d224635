/*
 * Static drawing helpers shared by the spectrum graphs. frame() paints the background and border
 * and returns the plot rectangle that every other helper takes as input. grid, endLabels and
 * marker draw inside that plot, traceArea and strip cut sub-rectangles from it, xOf maps a
 * frequency to a pixel column, and polyline draws trace points. frame() fills the whole client, so
 * it comes before the rest.
 */
#include "screens/manual/rfspectrum/SpectrumPainter.h"

#include "ui/AppFonts.h"
#include "platform/gui/GuiMessages.h"

#include <algorithm>
#include <string>

plat::Rect SpectrumPainter::frame(plat::DrawContext& dc, const plat::Rect& client, bool active) {
    dc.fillSolidRect(client, active ? kActiveInside : kInactiveInside);
    dc.setNullBrush();
    if (active) {
        dc.setPen(kActiveBorder, 1);
        dc.rectangle(client);
        dc.rectangle({client.left + 1, client.top + 1, client.right - 1, client.bottom - 1});
    } else {
        dc.setPen(0x000000, 1);
        dc.rectangle(client);
    }
    // The plot is the client less kInset (2) on the left, top and right and less kBottomStrip (26)
    // at the bottom; client 0,0,200,100 gives plot 2,2,198,74.
    return {client.left + kInset, client.top + kInset, client.right - kInset, client.bottom - kBottomStrip};
}

void SpectrumPainter::grid(plat::DrawContext& dc, const plat::Rect& plot) {
    dc.setPen(kGrid);
    // Lines start on the plot's left and top edges and repeat every 8 pixels; the right and bottom
    // edges get a line only when they fall on that step.
    for (int x = plot.left; x < plot.right; x += kGridStep) {
        dc.moveTo(x, plot.top);
        dc.lineTo(x, plot.bottom);
    }
    for (int y = plot.top; y < plot.bottom; y += kGridStep) {
        dc.moveTo(plot.left, y);
        dc.lineTo(plot.right, y);
    }
}

void SpectrumPainter::endLabels(plat::DrawContext& dc, const plat::Rect& plot, std::int32_t low,
                                std::int32_t high) {
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setFont(&AppFonts::tahoma10());
    dc.setTextColor(kLabels);
    // Both labels share one 12-pixel band at the plot's top, 5 pixels in from each side, and their
    // alignment puts them at opposite ends.
    const plat::Rect band{plot.left + 5, plot.top, plot.right - 5, plot.top + 12};
    dc.drawText(std::to_string(low) + " kHz", band, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_VCENTER);
    dc.drawText(std::to_string(high) + " kHz", band, plat::DT_RIGHT | plat::DT_SINGLELINE | plat::DT_VCENTER);
}

int SpectrumPainter::xOf(const plat::Rect& plot, std::int32_t f, std::int32_t low, std::int32_t high) {
    // An empty or inverted span would divide by zero.
    if (high <= low) return plot.left;
    // The product is taken in 64 bits so a wide span times the plot width cannot overflow. With
    // plot.left 2, width 196, span 100..300 and f 200: 2 + 100*196/200 = 100. A frequency outside
    // the span maps outside the plot; nothing clamps it.
    return plot.left + static_cast<int>(static_cast<std::int64_t>(f - low) * plot.width() / (high - low));
}

void SpectrumPainter::marker(plat::DrawContext& dc, const plat::Rect& plot, std::int32_t f, std::int32_t low,
                             std::int32_t high) {
    const int x = xOf(plot, f, low, high);
    // The marker line is 1 pixel wide and runs from below the 28-pixel label band to the plot's
    // bottom.
    dc.fillSolidRect({x, plot.top + kLabelBand, x + 1, plot.bottom}, kMarker);
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setFont(&AppFonts::tahoma9Bold());
    dc.setTextColor(kMarker);
    const std::string text = std::to_string(f) + " kHz";
    // Adds 4 pixels of padding around the text.
    const int width = dc.textExtent(text).cx + 4;
    // Centres the read-out on the marker but keeps it inside the plot. The max keeps clamp's upper
    // bound from falling below its lower bound when the text is wider than the plot. With x 10,
    // width 60 and plot 2..198, 10-30 = -20 clamps to 2.
    const int left = std::clamp(x - width / 2, plot.left, std::max(plot.left, plot.right - width));
    // The read-out sits between 12 and 28 pixels down, below the end labels.
    dc.drawText(text, {left, plot.top + 12, left + width, plot.top + kLabelBand},
                plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_VCENTER);
}

plat::Rect SpectrumPainter::traceArea(const plat::Rect& plot) {
    return {plot.left, plot.top + kLabelBand, plot.right, plot.bottom - kTraceGap};
}

plat::Rect SpectrumPainter::strip(const plat::Rect& plot) {
    // The strip is 23 pixels high and starts 1 pixel below the plot, so it lies inside the 26
    // pixels that frame() kept back.
    return {plot.left, plot.bottom + 1, plot.right, plot.bottom + 24};
}

void SpectrumPainter::polyline(plat::DrawContext& dc, const std::vector<SpectrumTrace::Point>& points) {
    if (points.empty()) return;
    // A lone point is drawn as a 1-pixel horizontal line so it still shows.
    if (points.size() == 1) {
        dc.moveTo(points.front().x, points.front().y);
        dc.lineTo(points.front().x + 1, points.front().y);
        return;
    }
    // Copies the points into the platform's point type for a single polyline call.
    std::vector<plat::Point> trace;
    trace.reserve(points.size());
    for (const SpectrumTrace::Point& p : points)
        trace.push_back({p.x, p.y});
    dc.polyline(trace);
}
