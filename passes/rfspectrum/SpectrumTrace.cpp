/*
 * Turns level bytes into screen points. levelHeight maps one byte to pixels above the bottom, and
 * points() lays out n samples that it reads through a callback. recordPoints and blockPoints only
 * decide which bytes feed that callback and how many there are.
 */
#include "passes/rfspectrum/SpectrumTrace.h"

#include <algorithm>

int SpectrumTrace::levelHeight(std::uint8_t level, int height) {
    // Example: level 100 gives v = 80, so (80 - 20) * 140 / 140 = 60 pixels in a 140-pixel
    // rectangle; 40 or less gives 0, and 180 or more gives the full height.
    const int v = std::clamp(static_cast<int>(level) - 20, 20, 160);
    return (v - 20) * height / 140;
}

template <typename Sample>
std::vector<SpectrumTrace::Point> SpectrumTrace::points(const Rect& rect, std::size_t n, Sample sample,
                                                        bool smoothing) {
    std::vector<Point> out;
    const int width = rect.width(), height = rect.height();
    if (n == 0 || width < 1 || height < 1) return out;
    // Height h counts up from the bottom row; a full-height h lands one row above the top and is
    // clamped onto it.
    const auto yOf = [&](int h) { return std::clamp(rect.bottom - 1 - h, rect.top, rect.bottom - 1); };
    const auto hOf = [&](std::size_t i) { return levelHeight(sample(i), height); };
    if (n > static_cast<std::size_t>(width)) {
        out.reserve(static_cast<std::size_t>(width));
        std::size_t from = 0;
        for (int x = 0; x < width; ++x) {
            // Column x covers samples from the previous bound up to (x + 1) * n / width. With n =
            // 1000 and width 300, column 0 takes samples 0..2 and column 1 takes 3..5; best starts
            // at 0, so the column shows the largest of them.
            const std::size_t to = std::min(n, (static_cast<std::size_t>(x) + 1) * n / static_cast<std::size_t>(width));
            std::uint8_t best = 0;
            for (std::size_t i = from; i < to; ++i)
                best = std::max(best, sample(i));
            if (to > from) from = to;
            out.push_back(Point{rect.left + x, yOf(levelHeight(best, height))});
        }
        return out;
    }
    if (n == 1) return {Point{rect.left, yOf(hOf(0))}};
    // Spread over the columns left .. right - 1.
    const auto xOf = [&](std::size_t i) {
        // The first sample falls at left and the last at right - 1: with n = 5 and width 101 the x
        // offsets are 0, 25, 50, 75 and 100.
        return rect.left + static_cast<int>(i * static_cast<std::size_t>(width - 1) / (n - 1));
    };
    // Midpoints are added only when fewer samples than half the columns leave room between points.
    const bool smooth = smoothing && n < static_cast<std::size_t>(width) / 2;
    out.reserve(smooth ? 2 * n : n);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(Point{xOf(i), yOf(hOf(i))});
        // Between samples i and i + 1 once both have outer neighbours.
        if (smooth && i >= 1 && i + 2 < n) {
            // The weights are -1, 5, 5, -1 over eight: heights 10, 20, 30, 40 give (250 - 50) / 8
            // = 25 between 20 and 30. The result is clamped to 0..height.
            const int h = std::clamp((5 * (hOf(i) + hOf(i + 1)) - hOf(i - 1) - hOf(i + 2)) / 8, 0, height);
            out.push_back(Point{(xOf(i) + xOf(i + 1)) / 2, yOf(h)});
        }
    }
    return out;
}

std::vector<SpectrumTrace::Point> SpectrumTrace::recordPoints(const Rect& rect, std::span<const std::uint8_t> record,
                                                              std::int32_t low, std::int32_t high, bool smoothing) {
    if (high < low || low < 30) return {};
    // Example: low 30 and high 1000 give n = 98 samples from byte 0; low and high both 1030 give
    // one sample from byte 100.
    const std::size_t n = static_cast<std::size_t>((high - low) / 10 + 1);
    const std::size_t first = static_cast<std::size_t>((low - 30) / 10);
    const std::size_t size = std::min(record.size(), kRecordBytes);
    return points(rect, n, [&](std::size_t i) { return first + i < size ? record[first + i] : std::uint8_t{0}; },
                  smoothing);
}

std::vector<SpectrumTrace::Point> SpectrumTrace::blockPoints(const Rect& rect, std::span<const std::uint8_t> block,
                                                             const RfSpan& window, const RfSpan& view,
                                                             bool smoothing) {
    // A view reaching outside the window is ignored, and the whole window is drawn instead.
    const RfSpan shown = view.low >= window.low && view.high <= window.high ? view : window;
    if (shown.high < shown.low) return {};
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(shown.high - shown.low + 1), kBlockBytes);
    // Example: window 100..1123 and view 200..300 give n = 101 samples from block byte 100.
    const std::size_t first = static_cast<std::size_t>(shown.low - window.low);
    const std::size_t size = std::min(block.size(), kBlockBytes);
    return points(rect, n, [&](std::size_t i) { return first + i < size ? block[first + i] : std::uint8_t{0}; },
                  smoothing);
}
