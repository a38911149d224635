/*
 * Maps a cell's A and B values, and a level from 0 to 255, to the value, text and bar width the
 * compare lists show.
 */
#include "passes/common/CompareCell.h"

#include <algorithm>
#include <cstdlib>

namespace CompareCell {

std::optional<int> shown(std::uint8_t view, std::uint8_t difference, std::optional<int> a, std::optional<int> b) {
    if (view == kLive) return a;
    if (view == kReference) return b;
    if (!a && !b) return std::nullopt;
    const int av = a.value_or(0), bv = b.value_or(0);
    switch (difference) {
    case kAMinusB:
        // Clamped at zero: A 30 and B 50 show 0, not -20.
        return std::max(0, av - bv);
    case kBMinusA:
        return std::max(0, bv - av);
    default:
        // Any difference choice other than the two one-sided ones gives the absolute gap.
        return std::abs(av - bv);
    }
}

std::string percentText(int value) {
    // The value is not clamped: 510 gives 200 %, and integer division turns 1 into 0 %.
    return std::to_string(value * 100 / 255) + " %";
}

std::string tenthsText(int value) {
    // At the top of the range, 255 gives 1000 tenths, which shows as 100.0 %.
    const int tenths = std::clamp(value, 0, 255) * 1000 / 255;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " %";
}

int chartBarWidth(int cellWidth, int value) {
    return 2 + (cellWidth - 6) * std::clamp(value, 0, 255) / 255;
}

} // namespace CompareCell
