#pragma once
// What the two RF spectrum graphs draw alike: the frame (the active graph 2 pixels of yellow round
// white, the other 1 black pixel round pale beige), the plot (the client less 2 pixels a side and a
// 26-pixel strip at the bottom), the 8-pixel grid, the "%d kHz" labels of the span's ends, the marker
// with its read-out, and a trace as a polyline.

#include "passes/rfspectrum/SpectrumTrace.h"
#include "platform/gui/DrawContext.h"

#include <cstdint>
#include <vector>

class SpectrumPainter {
public:
    static constexpr plat::ColorRef kGrid = 0xD0D0D0, kLabels = 0x800040, kMarker = 0xC00000;
    static constexpr plat::ColorRef kShownBand = 0xA0A0A0, kWindowBand = 0xC0C0C0;
    static constexpr plat::ColorRef kOtherPairs = 0x808080, kCurrentPair = 0x0000C0;
    static constexpr plat::ColorRef kActiveBorder = 0x00E0E0, kActiveInside = 0xFFFFFF;
    static constexpr plat::ColorRef kInactiveInside = 0xD0E0E0;
    static constexpr int kInset = 2, kBottomStrip = 26, kLabelBand = 28, kGridStep = 8, kTraceGap = 8;

    // Frame and background; the plot rectangle.
    static plat::Rect frame(plat::DrawContext& dc, const plat::Rect& client, bool active);
    static void grid(plat::DrawContext& dc, const plat::Rect& plot);
    static void endLabels(plat::DrawContext& dc, const plat::Rect& plot, std::int32_t low, std::int32_t high);
    // x of a frequency over [low, high] in the plot (the left edge when the span is empty).
    static int xOf(const plat::Rect& plot, std::int32_t f, std::int32_t low, std::int32_t high);
    static void marker(plat::DrawContext& dc, const plat::Rect& plot, std::int32_t f, std::int32_t low,
                       std::int32_t high);
    // The trace area: below the label band, 8 pixels above the plot's bottom.
    static plat::Rect traceArea(const plat::Rect& plot);
    // The overview strip below the plot.
    static plat::Rect strip(const plat::Rect& plot);
    static SpectrumTrace::Rect traceRect(const plat::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
    static void polyline(plat::DrawContext& dc, const std::vector<SpectrumTrace::Point>& points);
};
