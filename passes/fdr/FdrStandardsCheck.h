#pragma once
// Whether the standards a calibration run measured can be the calibration load's: the open, the short
// and the load of each range (blocks 0-5 Short, 6-11 Long; real and imaginary halves in pairs, sample
// bytes around 128, 100 a full reflection). At every point past the range's skip count the open and the
// short must lie well apart (at least 0.8 of the full 2.0 span) and the load about half way between them
// (the source mismatch they imply at most 0.35); nine points in ten must pass in each range. A line
// measured in place of the load (an open pair, a working line, a pair with an echo on it) fails, so it
// never replaces a good calibration.

#include "core/boards/analog/FdrCalibrationStore.h"

#include <cstddef>
#include <string>
#include <vector>

class FdrStandardsCheck {
public:
    static constexpr double kLeastSpan = 0.8;
    static constexpr double kMostMismatch = 0.35;
    static constexpr double kLeastPassing = 0.9;

    // Empty when the twelve blocks are plausible; else what is wrong, for the log.
    static std::string check(const std::vector<FdrCalibrationStore::Block>& blocks, std::size_t shortSkip,
                             std::size_t longSkip);
};
