/*
 * Paints the sweep graph from RfRanges' frequency span and the stored records, and turns pointer
 * drags into new frequency spans. draw lays out the frame, the analyze band, the grid, the marker,
 * the labels and the overview strip, then draws the other shown pairs in one pen and the current
 * pair, or the pairless record, in another. drawRecord draws one trace in its area and optionally
 * in the strip. Mouse input captures the pointer and sends x positions through trackPoint to
 * RfSpanRules; release centres the analyze window, and update repaints on any observed change.
 */
#include "screens/manual/rfspectrum/SpectrumGraph.h"

#include "passes/rfspectrum/RfRanges.h"
#include "passes/rfspectrum/RfSpanRules.h"
#include "screens/manual/rfspectrum/SpectrumPainter.h"
#include "ui/ShellSettings.h"

#include <algorithm>

using P = SpectrumPainter;

void SpectrumGraph::drawRecord(plat::DrawContext& dc, const plat::Rect& area, const plat::Rect& strip,
                               const SpectrumRecords::Record& record, std::int32_t low, std::int32_t high,
                               bool toStrip) {
    // Smoothing follows the shell's trace-drawing setting; any nonzero value turns it on.
    const bool smoothing = ShellSettings::instance().traceDrawing.get() != 0;
    P::polyline(dc, SpectrumTrace::recordPoints(P::traceRect(area), record, low, high, smoothing));
    // The strip copy always spans the whole band, kMinKHz to kMaxKHz, whatever span is displayed.
    if (toStrip)
        P::polyline(dc, SpectrumTrace::recordPoints(P::traceRect(strip), record, RfSpanRules::kMinKHz,
                                                    RfSpanRules::kMaxKHz, smoothing));
}

void SpectrumGraph::draw(plat::DrawContext& dc, const plat::Rect& client) {
    // Without an active hook the graph is drawn as active.
    const bool active = hooks_.active ? hooks_.active() : true;
    const plat::Rect plot = P::frame(dc, client, active);
    const RfSpan f = RfRanges::get(RfRanges::instance().frequency);

    // Where "Analyze" would measure.
    const RfSpan w = RfSpanRules::windowAround(f.value, f.low, f.high);
    // The band is clipped to the displayed span and skipped when it is narrower than one pixel.
    const int bandLeft = P::xOf(plot, std::max(w.low, f.low), f.low, f.high);
    const int bandRight = P::xOf(plot, std::min(w.high, f.high), f.low, f.high);
    if (bandRight - bandLeft >= 1)
        dc.fillSolidRect({bandLeft, plot.top + P::kLabelBand, bandRight, plot.bottom}, P::kWindowBand);
    P::grid(dc, plot);
    P::marker(dc, plot, f.value, f.low, f.high);
    P::endLabels(dc, plot, f.low, f.high);

    plat::Rect live = P::traceArea(plot);
    plat::Rect reference = live;
    // A compare value set by the screen overrides the shell's compareMode: 0 draws side A, 1 side
    // B, and 2 both, with A in the top half and B in the bottom half.
    const int view = compare_ ? compare_->get() : ShellSettings::instance().compareMode.get();
    if (view == 2) {
        live.bottom = live.top + live.height() / 2;
        reference.top = live.bottom;
    }
    const plat::Rect strip = P::strip(plot);
    const int width = plot.width();
    // Marks the displayed span inside the whole-band strip: each edge is offset from 30 kHz and
    // scaled by the plot width over kFullWidth, with the product widened to 64 bits before the
    // division.
    dc.fillSolidRect({plot.left + static_cast<int>(static_cast<std::int64_t>(f.low - 30) * width / RfSpanRules::kFullWidth),
                      strip.top,
                      plot.left + static_cast<int>(static_cast<std::int64_t>(f.high - 30) * width / RfSpanRules::kFullWidth),
                      strip.bottom},
                     P::kShownBand);

    const int current = PairShowList::currentSlot();
    const bool sweeping = hooks_.sweeping && hooks_.sweeping();
    const auto drawPair = [&](int slot) {
        // When both sides are drawn, only A goes into the strip, so each pair leaves one strip
        // trace.
        const SpectrumRecords::Record* a = view != 1 ? records_.record(0, slot) : nullptr;
        const SpectrumRecords::Record* b = view != 0 ? records_.record(1, slot) : nullptr;
        if (a) drawRecord(dc, live, strip, *a, f.low, f.high, true);
        if (b) drawRecord(dc, reference, strip, *b, f.low, f.high, a == nullptr);
    };
    // During a sweep the other pairs are skipped, so only the pair being measured is drawn.
    if (!sweeping) {
        dc.setPen(P::kOtherPairs);
        for (int slot = 0; slot < SpectrumRecords::kPairs; ++slot)
            if (slot != current && pairs_.shown(slot)) drawPair(slot);
    }
    // The current pair is drawn last, over the others; during a sweep it is drawn even when its
    // Show is off.
    dc.setPen(P::kCurrentPair);
    if (current >= 0) {
        if (sweeping || pairs_.shown(current)) drawPair(current);
    } else if (const SpectrumRecords::Record* own = records_.pairless()) {
        drawRecord(dc, live, strip, *own, f.low, f.high, true);
    }
}

void SpectrumGraph::onLButtonDown(plat::Point p) {
    // A press is ignored while any window holds the capture.
    if (plat::Window::capture()) return;
    setCapture();
    // A press inside the bottom strip pans the span for the whole drag; a press elsewhere moves
    // the marker.
    panning_ = p.y > clientRect().bottom - SpectrumPainter::kBottomStrip;
    trackPoint(p.x);
}

void SpectrumGraph::onMouseMove(plat::Point p) {
    if (plat::Window::capture() == this) trackPoint(p.x);
}

void SpectrumGraph::onLButtonUp(plat::Point) {
    if (plat::Window::capture() != this) return;
    releaseCapture();
    panning_ = false;
    // Release centres the analyze window on the marker once per drag, not on every move.
    RfRanges::instance().centreWindow();
}

void SpectrumGraph::trackPoint(int x) {
    const plat::Rect client = clientRect();
    const int left = client.left + SpectrumPainter::kInset, right = client.right - SpectrumPainter::kInset;
    // x is clamped to the plot between the insets and made relative to its left edge, so values
    // run from 0 to right-left and are passed with that width.
    x = std::clamp(x, left, right) - left;
    RfRanges& r = RfRanges::instance();
    const RfSpan now = RfRanges::get(r.frequency);
    RfRanges::set(r.frequency, panning_ ? RfSpanRules::trackSweepPan(now, x, right - left)
                                        : RfSpanRules::trackSweepMarker(now, x, right - left));
}

void SpectrumGraph::update(std::int32_t) {
    // Any observed event simply repaints the graph; the event id is not used.
    if (exists()) invalidate(false);
}
