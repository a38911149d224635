/*
 * Maps trace values first..last onto a pixel rectangle. Heights are scaled from min..max into the
 * height less two, and x is spread so that the first point sits at the left edge and the last on
 * the last pixel. Optional smoothing inserts interpolated midpoints when there are fewer points
 * than half the width.
 */
#include "passes/fdr/FdrTracePath.h"

#include <algorithm>

std::vector<FdrPoint> FdrTracePath::points(const FdrRect& rect, const double* values, std::size_t count,
                                           double min, double max, int first, int last, int highest,
                                           bool smoothing) {
    std::vector<FdrPoint> out;
    const int h = rect.height() - 2;
    const int w = rect.width();
    // Empty output results when the rectangle is too small, when max is not above min (NaN
    // included) or when last is before first.
    if (h < 0 || w < 1 || !(max > min) || last < first) return out;
    const double scale = h / (max - min);
    // A range wider than the rectangle draws only its first w values. For example, 1000 values in
    // 300 pixels draw values first to first + 299.
    const int n = std::min(last - first + 1, w);
    const bool rounded = smoothing && n < w / 2;

    // The value heights (0 = the minimum) and their x offsets: the last point on the last pixel.
    std::vector<int> ys(static_cast<std::size_t>(n));
    std::vector<int> xs(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int p = first + i;
        // Positions outside 0..highest, past count or with null values read as 0 and are then
        // clamped.
        double v = p >= 0 && p < highest && static_cast<std::size_t>(p) < count && values ? values[p] : 0.0;
        v = std::clamp(v, min, max);
        ys[static_cast<std::size_t>(i)] = std::clamp(static_cast<int>((v - min) * scale), 0, h);
        // For example, n 5 and w 101 give x offsets 0, 25, 50, 75 and 100.
        xs[static_cast<std::size_t>(i)] = n > 1 ? static_cast<int>(static_cast<long long>(i) * (w - 1) / (n - 1)) : 0;
    }
    // Height 0 lands on rect.bottom - 1.
    const auto point = [&](int x, int y) { return FdrPoint{rect.left + x, rect.bottom - 1 - y}; };
    const auto at = [&](int i) { return point(xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]); };

    if (!rounded || n < 3) {
        for (int i = 0; i < n; ++i)
            out.push_back(at(i));
        return out;
    }
    out.push_back(at(0));
    out.push_back(at(1));
    // Between points i-2 and i-1 a point is inserted at their mid x, weighted -1, 5, 5, -1 over
    // eight. For example, ys 0, 8, 8, 0 give 80 / 8 = 10, above both middle points.
    for (int i = 3; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const int x = (xs[k - 2] + xs[k - 1]) / 2;
        const int y = std::clamp((5 * (ys[k - 2] + ys[k - 1]) - ys[k - 3] - ys[k]) / 8, 0, h);
        out.push_back(point(x, y));
        out.push_back(at(i - 1));
    }
    out.push_back(at(n - 1));
    return out;
}
