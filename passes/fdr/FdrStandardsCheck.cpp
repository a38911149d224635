/*
 * Decides whether twelve calibration blocks can be open, short and load standards. For each range
 * it turns sample bytes into complex reflections and counts points where the load lies midway
 * between a widely separated open and short. It also counts points where the open looks like a
 * short, and sums the first points to see which side of the short the open lies on. For the Long
 * range it transforms the load to the time domain to look for an echo. The first failed test
 * returns its fault and a log text.
 */
#include "passes/fdr/FdrStandardsCheck.h"

#include "core/boards/analog/AnalogFDR.h"

#include <algorithm>
#include <complex>
#include <cstdio>

namespace {

using Complex = std::complex<double>;
using Block = FdrCalibrationStore::Block;

Complex sample(const Block& real, const Block& imaginary, std::size_t i) {
    // For example, byte 228 gives 1.0, 28 gives -1.0 and 128 gives 0.
    return {(real[i] - 128.0) / 100.0, (imaginary[i] - 128.0) / 100.0};
}

FdrStandardsCheck::Verdict said(FdrStandardsCheck::Fault fault, const char* range, const char* what) {
    return {fault, std::string(range) + " range: " + what};
}

// The largest echo of the load beyond position `from`, the points before `first` left out as a trace
// leaves them out.
double farthestEcho(const Block& real, const Block& imaginary, std::size_t first, std::size_t from) {
    // Samples before `first`, and those past the block up to kPoints, stay zero. Only transform
    // positions from `from` up to kTracePoints are examined.
    std::vector<Complex> samples(AnalogFDR::kPoints), transform(AnalogFDR::kPoints);
    for (std::size_t i = first; i < FdrCalibrationStore::kBlockSize; ++i)
        samples[i] = sample(real, imaginary, i);
    AnalogFDR::fft(true, AnalogFDR::kPoints, samples.data(), transform.data());
    double largest = 0.0;
    for (std::size_t k = from; k < AnalogFDR::kTracePoints; ++k)
        largest = std::max(largest, std::abs(transform[k]));
    return largest;
}

} // namespace

FdrStandardsCheck::Verdict FdrStandardsCheck::check(const std::vector<Block>& blocks, std::size_t shortSkip,
                                                    std::size_t longSkip) {
    // Too few blocks are reported as NoLoad.
    if (blocks.size() < FdrCalibrationStore::kBlocks)
        return {Fault::NoLoad, "not all twelve standards measured"};
    for (std::size_t range = 0; range < 2; ++range) {
        // Within a range, the open is at base and base + 1, the short at base + 2 and base + 3,
        // and the load at base + 4 and base + 5.
        const std::size_t base = range * 6;
        const char* name = range == 0 ? "Short" : "Long";
        // Point 0 carries no sample (the calibration zeroes it).
        const std::size_t first = std::max<std::size_t>(1, range == 0 ? shortSkip : longSkip);
        std::size_t passing = 0, shortLike = 0, points = 0;
        Complex bottom, openFromLoad;
        for (std::size_t i = first; i < FdrCalibrationStore::kBlockSize; ++i, ++points) {
            const Complex open = sample(blocks[base], blocks[base + 1], i);
            const Complex shorted = sample(blocks[base + 2], blocks[base + 3], i);
            const Complex load = sample(blocks[base + 4], blocks[base + 5], i);
            const double span = std::abs(open - shorted);
            // An ideal open 1, short -1 and load 0 give span 2 and a mismatch of 0, so the point
            // passes. The mismatch allowed is 0.35 * span, which is 0.7 here.
            if (span >= kLeastSpan && std::abs(open + shorted - 2.0 * load) <= kMostMismatch * span)
                ++passing;
            // A point is short-like when open and short are under 0.2 apart while short and load
            // are at least 0.4 apart.
            if (span < kLeastSpan / 4 && std::abs(shorted - load) >= kLeastSpan / 2) ++shortLike;
            // Only the first kBottomPoints (16) points from `first` feed the bottom sums.
            if (points < kBottomPoints) {
                bottom += open - shorted;
                openFromLoad += open - load;
            }
        }
        // For example, 100 points need 90 that count. With no points at all, nothing counts as
        // most.
        const auto most = [points](std::size_t count) {
            return points > 0 && static_cast<double>(count) >= kLeastPassing * static_cast<double>(points);
        };
        if (!most(passing)) {
            char why[96];
            std::snprintf(why, sizeof why, "%zu of %zu points look like a calibration load", passing, points);
            // ShortForOpen needs both most points to be short-like and the open to lie below the
            // load at the bottom. Any other failure is NoLoad, with the pass count as its text.
            if (most(shortLike) && openFromLoad.real() < 0.0)
                return said(Fault::ShortForOpen, name, "the open reads as the short does");
            return said(Fault::NoLoad, name, why);
        }
        // A bottom sum with real part 0 or below means the open does not lie on the positive side
        // of the short.
        if (bottom.real() <= 0.0)
            return said(Fault::Exchanged, name, "the open reads as a short: open and short exchanged");
        if (range == 1) {
            const double echo = farthestEcho(blocks[base + 4], blocks[base + 5], first, kEchoFrom);
            if (echo > kMostEcho) {
                char why[96];
                std::snprintf(why, sizeof why, "the load has an echo of %.4f beyond position %zu", echo,
                              kEchoFrom);
                return said(Fault::NoLoad, name, why);
            }
        }
    }
    // A default Verdict has Fault::None and an empty why.
    return {};
}

const char* FdrStandardsCheck::refusalText(Fault fault) {
    switch (fault) {
    case Fault::ShortForOpen:
        return kShortForOpenText;
    case Fault::Exchanged:
        return kExchangedText;
    // None falls through to the no-load text.
    case Fault::None:
    case Fault::NoLoad:
        break;
    }
    return kNoLoadText;
}
