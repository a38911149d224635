/*
 * Draws the analyze graph from RfRanges' shared view and window spans and from the result's
 * buffer, and turns left-button drags into new spans. A press captures the mouse and its height
 * picks panning (in the bottom strip) or marker moving. Each move goes to trackPoint, which writes
 * the view and the window's centre back into RfRanges. update() only invalidates, so the next draw
 * reads the new values.
 */
#include "screens/manual/rfspectrum/SpectrumWindowGraph.h"

#include "passes/rfspectrum/RfRanges.h"
#include "passes/rfspectrum/RfSpanRules.h"
#include "screens/manual/rfspectrum/SpectrumPainter.h"
#include "ui/ShellSettings.h"

#include <algorithm>

using P = SpectrumPainter;

void SpectrumWindowGraph::draw(plat::DrawContext& dc, const plat::Rect& client) {
    // With no active_ callback set, the graph draws as inactive.
    const plat::Rect plot = P::frame(dc, client, active_ ? active_() : false);
    RfRanges& r = RfRanges::instance();
    const RfSpan window = RfRanges::get(r.window);
    const RfSpan view = RfRanges::get(r.view);
    P::grid(dc, plot);
    P::endLabels(dc, plot, view.low, view.high);
    if (view.contains(window.value)) P::marker(dc, plot, window.value, view.low, view.high);
    const plat::Rect strip = P::strip(plot);
    // The strip maps the whole window span across the plot width, and the band covers the part of
    // the view that lies inside the window. Window 0..1000 with view 200..400 shades 20% to 40% of
    // the width.
    dc.fillSolidRect({P::xOf(plot, std::max(view.low, window.low), window.low, window.high), strip.top,
                      P::xOf(plot, std::min(view.high, window.high), window.low, window.high), strip.bottom},
                     P::kShownBand);
    const auto block = result_.buffer();
    // A nonzero traceDrawing setting turns on smoothing.
    const bool smoothing = ShellSettings::instance().traceDrawing.get() != 0;
    dc.setPen(P::kOtherPairs);
    // Plots the same block twice: over the view into the trace area, and over the whole window
    // into the strip.
    P::polyline(dc, SpectrumTrace::blockPoints(P::traceRect(P::traceArea(plot)), block, window, view, smoothing));
    P::polyline(dc, SpectrumTrace::blockPoints(P::traceRect(strip), block, window, window, smoothing));
}

void SpectrumWindowGraph::onLButtonDown(plat::Point p) {
    // Another window holds the capture, so the press is ignored.
    if (plat::Window::capture()) return;
    setCapture();
    // A press within the client's bottom 26 pixels pans the view instead of moving the marker.
    panning_ = p.y > clientRect().bottom - SpectrumPainter::kBottomStrip;
    trackPoint(p.x);
}

void SpectrumWindowGraph::onMouseMove(plat::Point p) {
    if (plat::Window::capture() == this) trackPoint(p.x);
}

void SpectrumWindowGraph::onLButtonUp(plat::Point) {
    if (plat::Window::capture() == this) releaseCapture();
    panning_ = false;
}

void SpectrumWindowGraph::trackPoint(int x) {
    const plat::Rect client = clientRect();
    const int left = client.left + SpectrumPainter::kInset, right = client.right - SpectrumPainter::kInset;
    // x becomes an offset from the plot's left inset, clamped to 0..client width minus 4.
    x = std::clamp(x, left, right) - left;
    RfRanges& r = RfRanges::instance();
    const RfSpan view = RfRanges::get(r.view);
    const RfSpan next = panning_ ? RfSpanRules::trackViewPan(view, RfRanges::get(r.window), x, right - left)
                                 : RfSpanRules::trackViewMarker(view, x, right - left);
    RfRanges::set(r.view, next);
    // The window's centre follows the new view's value.
    r.window.setValue(next.value, 1);
}

void SpectrumWindowGraph::update(std::int32_t) {
    if (exists()) invalidate(false);
}
