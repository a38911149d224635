#pragma once
// The polylines of the RF spectrum graphs: a stored record (one level byte per 10 kHz from 30 kHz)
// over a span, and the receiver's 1,024-point analyze block over the view. Levels 40 to 180 fill the
// height (a level byte less 20, limited to 20..160, less 20 again, over 140). With no more samples
// than pixel columns the samples are spread over the width (and, smoothed, a midpoint goes between
// each two when there are fewer than half as many samples as columns); with more, each column draws
// the largest sample it covers. One sample is one point; every point lies inside the rectangle.

#include "passes/rfspectrum/RfSpan.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class SpectrumTrace {
public:
    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point&) const = default;
    };
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0; // right and bottom are just outside
        int width() const { return right - left; }
        int height() const { return bottom - top; }
    };

    static constexpr std::size_t kRecordBytes = 8498;
    static constexpr std::size_t kBlockBytes = 1024;

    // Pixels above the bottom for a level byte in a rectangle of this height.
    static int levelHeight(std::uint8_t level, int height);

    // A record over [low, high] kHz: (high - low)/10 + 1 samples from byte (low - 30)/10; bytes past
    // the record read 0.
    static std::vector<Point> recordPoints(const Rect& rect, std::span<const std::uint8_t> record, std::int32_t low,
                                           std::int32_t high, bool smoothing);
    // The analyze block (byte i = window low + i kHz) over the view when it lies in the window, else
    // over the window.
    static std::vector<Point> blockPoints(const Rect& rect, std::span<const std::uint8_t> block,
                                          const RfSpan& window, const RfSpan& view, bool smoothing);

private:
    template <typename Sample>
    static std::vector<Point> points(const Rect& rect, std::size_t n, Sample sample, bool smoothing);
};
