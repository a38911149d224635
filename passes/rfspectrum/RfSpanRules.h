#pragma once
// The rules of the RF spectrum screens' three spans: the analyze window round a marker, the sweep
// graph's zoom, "Go", pointer and key moves, the analyze view's zoom and moves, which zoom buttons
// are enabled, and the low edge a "Selected span" sweep starts at. Pure functions over RfSpan, shared
// by the manual and sequence screens. Widths of 0 and pointer widths of 0 are guarded.

#include "passes/rfspectrum/RfSpan.h"

#include <optional>
#include <string>
#include <utility>

class RfSpanRules {
public:
    static constexpr std::int32_t kMinKHz = 30, kMaxKHz = 85000;
    static constexpr std::int32_t kFullWidth = kMaxKHz - kMinKHz; // 84,970
    static constexpr std::int32_t kWindowPoints = 1024;
    static constexpr std::int32_t kSweepStep = 10;

    // The analyze window round a marker, limited to [minimum, maximum]: upper = marker + 512 forced
    // into 1,053..85,000, low = max(upper - 1,023, minimum), high = min(upper, maximum).
    static RfSpan windowAround(std::int32_t marker, std::int32_t minimum, std::int32_t maximum);

    // The span keeps its width and centres on f ("Go", the overview strip, the keys): high = min(f +
    // w/2, 85,000); when below w + 30 the span is 30..w + 30; the marker is f limited to the span.
    static RfSpan centredOn(const RfSpan& span, std::int32_t f);

    // The decimal frequency that "Go" takes from the edit's text, when it is one of 30..85,000.
    static std::optional<std::int32_t> goFrequency(const std::string& text);

    // The sweep graph's "+" and "-" (81,920 ... 1,280 kHz; 2,560 ... 84,970 kHz) round the marker.
    static RfSpan zoomSweepIn(const RfSpan& span);
    static RfSpan zoomSweepOut(const RfSpan& span);
    static bool canZoomSweepIn(const RfSpan& span) { return span.width() >= 1281; }
    static bool canZoomSweepOut(const RfSpan& span) { return span.width() < kFullWidth; }

    // The analyze graph's "+" and "-" (592 ... 74 kHz; 148 ... 1,023 kHz) round the view's marker,
    // inside the window.
    static RfSpan zoomViewIn(const RfSpan& view, const RfSpan& window);
    static RfSpan zoomViewOut(const RfSpan& view, const RfSpan& window);
    static bool canZoomViewIn(const RfSpan& view) { return view.width() >= 75; }
    static bool canZoomViewOut(const RfSpan& view) { return view.width() < kWindowPoints - 1; }

    // The pointer at x (0..width) on the sweep graph: the marker, cut to a multiple of 10, or (pan)
    // the span centred on the overview strip's frequency there.
    static RfSpan trackSweepMarker(const RfSpan& span, int x, int width);
    static RfSpan trackSweepPan(const RfSpan& span, int x, int width);
    // The same on the analyze graph: the new view (whose value is also the window's centre).
    static RfSpan trackViewMarker(const RfSpan& view, int x, int width);
    static RfSpan trackViewPan(const RfSpan& view, const RfSpan& window, int x, int width);

    // The marker key step of the sweep graph for a displayed width (10 ... 640 kHz a count).
    static std::int32_t sweepKeyStep(std::int32_t width);
    // Right (count > 0) or Left (count < 0) on the sweep graph; the span follows a marker that leaves it.
    static RfSpan moveSweepMarker(const RfSpan& span, int count);
    // Right or Left on the analyze graph (1 kHz a count): the window and the view after the move.
    static std::pair<RfSpan, RfSpan> moveAnalyzeMarker(const RfSpan& window, const RfSpan& view, int count);

    // The low edge of a "Selected span" sweep: cut down to 30 + 10k kHz, where the receiver's blocks
    // can start.
    static std::int32_t alignedSweepLow(std::int32_t low);

private:
    static RfSpan fitted(std::int32_t low, std::int32_t width, std::int32_t marker, std::int32_t minimum,
                         std::int32_t maximum);
};
