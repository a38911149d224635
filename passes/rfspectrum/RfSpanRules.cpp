/*
 * Pure span arithmetic for the sweep and analyze graphs: zooms step through fixed widths, and
 * fitted slides each result inside its limits. Pointer and key moves map to a marker or to a span
 * re-centred on it. The band edges 30 and 85,000 kHz bound every result that reaches them.
 */
#include "passes/rfspectrum/RfSpanRules.h"

#include <algorithm>
#include <cctype>

// Example: marker 100 gives upper 612, raised to 1,053, so the window is 30..1,053. Marker 84,800
// gives upper 85,312, cut to 85,000, so the window is 83,977..85,000.
RfSpan RfSpanRules::windowAround(std::int32_t marker, std::int32_t minimum, std::int32_t maximum) {
    std::int32_t upper = marker + kWindowPoints / 2;
    if (upper > kMaxKHz) upper = kMaxKHz;
    if (upper < kMinKHz + kWindowPoints - 1) upper = kMinKHz + kWindowPoints - 1;
    return RfSpan{std::max(upper - (kWindowPoints - 1), minimum), marker, std::min(upper, maximum)};
}

RfSpan RfSpanRules::centredOn(const RfSpan& span, std::int32_t f) {
    const std::int32_t w = span.width();
    RfSpan out;
    out.high = std::min(f + w / 2, kMaxKHz);
    // Example: width 2,560 centred on 500 gives high 1,780, below 2,590, so the span becomes
    // 30..2,590 with the marker at 500.
    if (out.high < w + kMinKHz) {
        out.low = kMinKHz;
        out.high = w + kMinKHz;
    } else {
        out.low = out.high - w;
    }
    out.value = std::clamp(f, out.low, out.high);
    return out;
}

std::optional<std::int32_t> RfSpanRules::goFrequency(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    // At most six digits keeps f at or below 999,999, so it cannot overflow. Signs, points and
    // inner spaces fail isdigit.
    if (first == last || last - first > 6) return std::nullopt;
    std::int32_t f = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        f = f * 10 + (text[i] - '0');
    }
    if (f < kMinKHz || f > kMaxKHz) return std::nullopt;
    return f;
}

RfSpan RfSpanRules::fitted(std::int32_t low, std::int32_t width, std::int32_t marker, std::int32_t minimum,
                           std::int32_t maximum) {
    // Keeps the width and slides the span in. A low below minimum wins, and only a too-high edge
    // moves it down. A marker left outside moves to the middle.
    std::int32_t high = low + width;
    if (low < minimum) {
        low = minimum;
        high = low + width;
    } else if (high > maximum) {
        high = maximum;
        low = std::max(high - width, minimum);
    }
    if (marker < low || marker > high) marker = low + (high - low) / 2;
    return RfSpan{low, marker, high};
}

RfSpan RfSpanRules::zoomSweepIn(const RfSpan& span) {
    const std::int32_t w = span.width();
    std::int32_t nw = w;
    // Example: width 84,970 with marker 1,000 gives new width 81,920. fitted moves the low edge of
    // -39,960 up to 30, so the span is 30..81,950.
    if (w >= 81921) nw = 81920;
    else if (w >= 40961) nw = 40960;
    else if (w >= 20481) nw = 20480;
    else if (w >= 10241) nw = 10240;
    else if (w >= 5121) nw = 5120;
    else if (w >= 2561) nw = 2560;
    else if (w > 1280) nw = 1280;
    else return span;
    return fitted(span.value - nw / 2, nw, span.value, kMinKHz, kMaxKHz);
}

RfSpan RfSpanRules::zoomSweepOut(const RfSpan& span) {
    const std::int32_t w = span.width();
    std::int32_t nw = w;
    // Each width goes to the next step above it. Widths from 81,920 up to just under 84,970 go to
    // the full band.
    if (w < 2560) nw = 2560;
    else if (w < 5120) nw = 5120;
    else if (w < 10240) nw = 10240;
    else if (w < 20480) nw = 20480;
    else if (w < 40960) nw = 40960;
    else if (w < 81920) nw = 81920;
    else if (w < kFullWidth) nw = kFullWidth;
    else return span;
    return fitted(span.value - nw / 2, nw, span.value, kMinKHz, kMaxKHz);
}

RfSpan RfSpanRules::zoomViewIn(const RfSpan& view, const RfSpan& window) {
    const std::int32_t w = view.width();
    std::int32_t nw = w;
    if (w >= 593) nw = 592;
    else if (w >= 297) nw = 296;
    else if (w >= 149) nw = 148;
    else if (w > 74) nw = 74;
    else return view;
    return fitted(view.value - nw / 2, nw, view.value, window.low, window.high);
}

RfSpan RfSpanRules::zoomViewOut(const RfSpan& view, const RfSpan& window) {
    const std::int32_t w = view.width();
    std::int32_t nw = w;
    std::int32_t low = 0;
    if (w < 148) nw = 148;
    else if (w < 296) nw = 296;
    else if (w < 592) nw = 592;
    else if (w < kWindowPoints - 1) nw = kWindowPoints - 1;
    else return view;
    // The full-window step offsets by 512, like windowAround, rather than nw / 2 = 511.
    low = nw == kWindowPoints - 1 ? view.value - kWindowPoints / 2 : view.value - nw / 2;
    // A window narrower than the new width (at the band's ends) holds the whole view.
    nw = std::min(nw, std::max(window.width(), 0));
    return fitted(low, nw, view.value, window.low, window.high);
}

RfSpan RfSpanRules::trackSweepMarker(const RfSpan& span, int x, int width) {
    // Example: span 30..2,590 and x 100 of 400 give 30 + 100 * 2,560 / 400 = 670. A result of 675
    // would be cut down to 670. The 64-bit product keeps large x times width from overflowing.
    x = std::clamp(x, 0, std::max(width, 0));
    std::int32_t marker = span.low;
    if (span.width() >= 2 && width >= 1)
        marker = span.low + static_cast<std::int32_t>(static_cast<std::int64_t>(x) * span.width() / width);
    marker = marker / kSweepStep * kSweepStep;
    return RfSpan{span.low, marker, span.high};
}

RfSpan RfSpanRules::trackSweepPan(const RfSpan& span, int x, int width) {
    if (width < 1) return span;
    x = std::clamp(x, 0, width);
    // x maps onto the whole band, not the displayed span, because the pan follows the overview
    // strip.
    const std::int32_t f =
        (kMinKHz + static_cast<std::int32_t>(static_cast<std::int64_t>(x) * kFullWidth / width)) / kSweepStep *
        kSweepStep;
    return centredOn(span, f);
}

RfSpan RfSpanRules::trackViewMarker(const RfSpan& view, int x, int width) {
    x = std::clamp(x, 0, std::max(width, 0));
    std::int32_t v = view.low;
    if (view.width() >= 2 && width >= 1)
        v = view.low + static_cast<std::int32_t>(static_cast<std::int64_t>(x) * view.width() / width);
    return RfSpan{view.low, v, view.high};
}

RfSpan RfSpanRules::trackViewPan(const RfSpan& view, const RfSpan& window, int x, int width) {
    if (width < 1) return view;
    x = std::clamp(x, 0, width);
    // Same centring as centredOn, but bounded by the window instead of the band. A top too low
    // pins the view to the window's low edge.
    const std::int32_t f =
        window.low + static_cast<std::int32_t>(static_cast<std::int64_t>(x) * window.width() / width);
    const std::int32_t w = view.width();
    const std::int32_t top = std::min(f + w / 2, window.high);
    RfSpan out;
    if (top < window.low + w) {
        out.low = window.low;
        out.high = window.low + w;
    } else {
        out.high = top;
        out.low = top - w;
    }
    out.value = std::clamp(f, out.low, out.high);
    return out;
}

std::int32_t RfSpanRules::sweepKeyStep(std::int32_t width) {
    // The breakpoints match the sweep zoom widths. Example: width 2,560 steps 20 kHz a count.
    if (width < 2560) return 10;
    if (width < 5120) return 20;
    if (width < 10240) return 40;
    if (width < 20480) return 80;
    if (width < 40960) return 160;
    if (width < 81920) return 320;
    return 640;
}

RfSpan RfSpanRules::moveSweepMarker(const RfSpan& span, int count) {
    // Example: span 30..2,590, marker 2,580 and count 2 give m 2,620. That leaves the span, so
    // high is 3,900 and the span becomes 1,340..3,900.
    const std::int32_t m = std::clamp(span.value + sweepKeyStep(span.width()) * count, kMinKHz, kMaxKHz);
    if (span.contains(m)) return RfSpan{span.low, m, span.high};
    const std::int32_t w = span.width();
    const std::int32_t high = m + w / 2;
    if (high > kMaxKHz) return RfSpan{kMaxKHz - w, m, kMaxKHz};
    if (high < w + kMinKHz) return RfSpan{kMinKHz, m, w + kMinKHz};
    return RfSpan{high - w, m, high};
}

std::pair<RfSpan, RfSpan> RfSpanRules::moveAnalyzeMarker(const RfSpan& window, const RfSpan& view, int count) {
    // A marker leaving the window gets a new window from windowAround, then the view follows.
    const std::int32_t m = std::clamp(window.value + count, kMinKHz, kMaxKHz);
    RfSpan w = window;
    if (window.contains(m)) {
        w.value = m;
    } else {
        const RfSpan around = windowAround(m, kMinKHz, kMaxKHz);
        w = RfSpan{around.low, m, around.high};
    }
    RfSpan v = view;
    if (!view.contains(m)) {
        const std::int32_t vw = view.width();
        // A view that would pass the window's high edge is pinned to it; otherwise it is kept at
        // least a full view width above the window's low edge.
        if (m + vw / 2 > w.high) {
            v.high = w.high;
        } else {
            v.high = std::max(m + vw / 2, w.low + vw);
        }
        v.low = v.high - vw;
        v.value = m;
    }
    return {w, v};
}

std::int32_t RfSpanRules::alignedSweepLow(std::int32_t low) {
    // Example: 1,235 gives 30 + 1,200 = 1,230.
    if (low < kMinKHz) return kMinKHz;
    return kMinKHz + (low - kMinKHz) / kSweepStep * kSweepStep;
}
