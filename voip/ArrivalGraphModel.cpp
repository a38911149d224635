/*
 * Turns the arrival values into pixel heights for one paint. reset() arms a skip, so the next
 * paint gives only the background. Later paints scale the values by kind. For Frequency they also
 * fold the heights into the integer running average and the peak hold, which keep their state
 * between paints until cleared.
 */
#include "voip/ArrivalGraphModel.h"

#include <algorithm>

namespace voip {

void ArrivalGraphModel::reset() {
    skip_ = true;
    for (std::string& c : captions)
        c.clear();
    values_.fill(0.0);
    averages_.fill(0);
    peaks_.fill(0);
    averageCount_ = 0;
}

void ArrivalGraphModel::clearAverages() {
    averages_.fill(0);
    averageCount_ = 0;
}

void ArrivalGraphModel::setValues(const double* values, int count) {
    // Values past count are zeroed, so a short block leaves no old columns.
    count = std::clamp(count, 0, kColumns);
    std::copy(values, values + count, values_.begin());
    std::fill(values_.begin() + count, values_.end(), 0.0);
}

ArrivalGraphModel::Paint ArrivalGraphModel::paint(int width, int height) {
    Paint p;
    const int columns = std::clamp(width, 0, kColumns);
    p.grid = kind_ != Frequency;
    if (skip_) {
        skip_ = false;
        return p;
    }
    p.curves = true;
    const double top = kTop * std::max(height, 0);
    if (kind_ != Frequency) {
        p.current.resize(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
            p.current[c] = static_cast<int>(std::min(values_[c] * kTop, top));
        return p;
    }
    p.first = std::min(kFirstFrequencyColumn, columns);
    std::vector<int> heights(static_cast<std::size_t>(columns), 0);
    if (columns > p.first) {
        const auto [lo, hi] = std::minmax_element(values_.begin() + p.first, values_.begin() + columns);
        const double smallest = *lo, largest = *hi;
        // A flat spectrum (largest equal to smallest) has nothing to scale: it lies on the bottom.
        if (largest > 0.0 && largest > smallest)
            for (int c = p.first; c < columns; ++c)
                heights[c] = static_cast<int>(std::min((values_[c] - smallest) / (largest - smallest) * top, top));
    }
    for (int c = p.first; c < columns; ++c) {
        const auto h = static_cast<std::uint32_t>(heights[c]);
        // A count of 0 or 1 takes h whole; a count of 2 gives (h + avg)/2, and 3 and on give (h +
        // 2 avg)/3, truncated.
        if (averageCount_ < 2)
            averages_[c] = h;
        else
            averages_[c] = (h + static_cast<std::uint32_t>(averageCount_ - 1) * averages_[c]) /
                           static_cast<std::uint32_t>(averageCount_);
        if (peak_) peaks_[c] = std::max(peaks_[c], h);
    }
    if (averageCount_ < 3) ++averageCount_;
    if (current_) p.current = heights;
    if (average_) p.average.assign(averages_.begin(), averages_.begin() + columns);
    if (peak_) p.peak.assign(peaks_.begin(), peaks_.begin() + columns);
    return p;
}

} // namespace voip
