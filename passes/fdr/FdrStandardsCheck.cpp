#include "passes/fdr/FdrStandardsCheck.h"

#include <algorithm>
#include <complex>
#include <cstdio>

namespace {

using Complex = std::complex<double>;

Complex sample(const FdrCalibrationStore::Block& real, const FdrCalibrationStore::Block& imaginary, std::size_t i) {
    return {(real[i] - 128.0) / 100.0, (imaginary[i] - 128.0) / 100.0};
}

} // namespace

std::string FdrStandardsCheck::check(const std::vector<FdrCalibrationStore::Block>& blocks, std::size_t shortSkip,
                                     std::size_t longSkip) {
    if (blocks.size() < FdrCalibrationStore::kBlocks) return "not all twelve standards measured";
    for (std::size_t range = 0; range < 2; ++range) {
        const std::size_t base = range * 6;
        // Point 0 carries no sample (the calibration zeroes it).
        const std::size_t first = std::max<std::size_t>(1, range == 0 ? shortSkip : longSkip);
        std::size_t passing = 0, points = 0;
        for (std::size_t i = first; i < FdrCalibrationStore::kBlockSize; ++i, ++points) {
            const Complex open = sample(blocks[base], blocks[base + 1], i);
            const Complex shorted = sample(blocks[base + 2], blocks[base + 3], i);
            const Complex load = sample(blocks[base + 4], blocks[base + 5], i);
            const double span = std::abs(open - shorted);
            if (span >= kLeastSpan && std::abs(open + shorted - 2.0 * load) <= kMostMismatch * span) ++passing;
        }
        if (points == 0 || static_cast<double>(passing) < kLeastPassing * static_cast<double>(points)) {
            char why[96];
            std::snprintf(why, sizeof why, "%s range: %zu of %zu points look like a calibration load",
                          range == 0 ? "Short" : "Long", passing, points);
            return why;
        }
    }
    return {};
}
