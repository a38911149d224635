/*
 * Computes the audio screens' numbers without drawing. shown picks or subtracts the live and
 * reference cells of the manual screen, and text and bars turn the result into a label and two bar
 * lengths. The sequence screen's packed levels are unpacked, combined by view, and formatted by
 * their own helpers. 128 is full scale throughout.
 */
#include "passes/audio/AudioCellMath.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

int difference(int a, int b, std::uint8_t mode) {
    // The two directional modes clamp at 0. Any other mode value gives the absolute difference.
    switch (mode) {
    case AudioCellMath::AMinusB:
        return std::max(0, a - b);
    case AudioCellMath::BMinusA:
        return std::max(0, b - a);
    default:
        return std::abs(a - b);
    }
}

std::string formatted(const char* format, int value) {
    char text[32];
    // snprintf truncates to fit 32 bytes, which is far more than an int needs.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

AudioCellMath::Shown AudioCellMath::shown(const jobdb::ManualResults::AudioCell& live,
                                          const jobdb::ManualResults::AudioCell& reference,
                                          std::uint8_t compareView, std::uint8_t differenceMode) {
    // Any compareView other than Live or Reference is treated as a difference.
    if (compareView == Live || compareView == Reference) {
        const auto& cell = compareView == Live ? live : reference;
        if (!hasData(cell)) return {};
        return {true, cell.level, cell.peak};
    }
    if (!hasData(live) && !hasData(reference)) return {};
    const int aLevel = hasData(live) ? live.level : 0, aPeak = hasData(live) ? live.peak : 0;
    const int bLevel = hasData(reference) ? reference.level : 0, bPeak = hasData(reference) ? reference.peak : 0;
    // Live level 90 / peak 100 against reference 40 / 120 with AMinusB gives level 50 and peak 0.
    return {true, difference(aLevel, bLevel, differenceMode), difference(aPeak, bPeak, differenceMode)};
}

std::string AudioCellMath::text(const Shown& shown, std::uint8_t style) {
    if (!shown.drawn) return {};
    if (style == Scalar) return formatted("%d", shown.peak);
    // %% prints a single percent sign. A peak of 64 gives "50 %". Integer division truncates.
    if (style == Percentage) return formatted("%d %%", shown.peak * 100 / kFullScale);
    return {};
}

AudioCellMath::Bars AudioCellMath::bars(const Shown& shown, int innerWidth) {
    if (!shown.drawn || innerWidth <= 0) return {};
    // Values above 128 are capped at the width. With width 60, level 64 and peak 96, the bars are
    // 45 and 30.
    const auto length = [innerWidth](int value) { return std::min(innerWidth, value * innerWidth / kFullScale); };
    return {length(std::max(shown.level, shown.peak)), length(shown.level)};
}

int AudioCellMath::analogLevel(std::uint32_t level) {
    // The low 16 bits hold the analog level. Anything above 128 means no level.
    const auto low = static_cast<int>(level & 0xFFFFu);
    return low <= kFullScale ? low : kNoLevel;
}

int AudioCellMath::digitalLevel(std::uint32_t level) {
    const auto high = static_cast<int>(level >> 16);
    // The high half stores level plus 1, so 0 means none. 0x00410000 has a high half of 65, giving
    // level 64.
    return high >= 1 && high - 1 <= kFullScale ? high - 1 : kNoLevel;
}

int AudioCellMath::shownLevel(int a, int b, std::uint8_t compareView, std::uint8_t differenceMode) {
    if (compareView == Live) return a;
    if (compareView == Reference) return b;
    switch (differenceMode) {
    case AMinusB:
        // A missing B returns A as is, which may itself be kNoLevel. A missing A or A ≤ B shows 0.
        if (b == kNoLevel) return a;
        return a == kNoLevel || a <= b ? 0 : a - b;
    case BMinusA:
        if (a == kNoLevel) return b;
        // The mirror of AMinusB: a missing A shows B as is, and A > B shows 0.
        return b == kNoLevel || a > b ? 0 : b - a;
    default:
        // In magnitude mode, a side with no level shows the other side unchanged.
        if (a == kNoLevel) return b;
        if (b == kNoLevel) return a;
        return std::abs(a - b);
    }
}

bool AudioCellMath::shownDetect(std::int32_t a, std::int32_t b, std::uint8_t compareView) {
    if (compareView == Live) return a == 1;
    if (compareView == Reference) return b == 1;
    // The difference view marks a cell when either side is marked.
    return a == 1 || b == 1;
}

std::string AudioCellMath::levelText(int level, std::uint8_t style) {
    // Style Chart and a missing level both give empty text. Every style except Scalar and Chart is
    // shown as a percentage.
    if (level == kNoLevel || style == Chart) return {};
    if (style == Scalar) return formatted("%d", level);
    return formatted("%d %%", level * 100 / kFullScale);
}

int AudioCellMath::levelBar(int level, int cellWidth) {
    // Six pixels of the cell are reserved. A cell 46 wide with level 64 gives a bar of 40 × 64 /
    // 128 = 20.
    const int inner = cellWidth - 6;
    if (level == kNoLevel || inner <= 0) return 0;
    return std::min(inner, inner * level / kFullScale);
}
