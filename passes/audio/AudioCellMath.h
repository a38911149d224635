#pragma once
// What the audio screens show for a result cell, as arithmetic without drawing: the manual screen's
// level and peak by the compare view and the difference kind, the sequence screen's analog and digital
// levels and detect mark, the texts and the bar lengths (a level of 128 is 100 per cent).

#include "jobdb/ManualResults.h"

#include <cstdint>
#include <string>

class AudioCellMath {
public:
    enum CompareView : std::uint8_t { Live = 0, Reference = 1, Difference = 2 };
    enum DifferenceMode : std::uint8_t { AMinusB = 0, BMinusA = 1, Magnitude = 2 };
    enum DisplayStyle : std::uint8_t { Scalar = 0, Percentage = 1, Chart = 2 };
    static constexpr int kFullScale = 128;
    static constexpr int kNoLevel = -1; // the sequence screen's "no level": a white cell

    // --- The manual screen ---
    struct Shown {
        bool drawn = false; // false: no data on the side(s) shown, nothing drawn
        int level = 0;
        int peak = 0;
        bool operator==(const Shown&) const = default;
    };
    static bool hasData(const jobdb::ManualResults::AudioCell& cell) { return (cell.status & 1) != 0; }
    // The live or reference entry, or their difference (a side without data counts as 0, a negative
    // result is 0).
    static Shown shown(const jobdb::ManualResults::AudioCell& live, const jobdb::ManualResults::AudioCell& reference,
                       std::uint8_t compareView, std::uint8_t differenceMode);
    // "Scalar": "%d" of the peak; "Percentage": "%d %%" of peak x 100 / 128; "Chart": no text.
    static std::string text(const Shown& shown, std::uint8_t style);
    // The chart's two lengths inside a cell's inner width: to max(level, peak) and to the level,
    // each at most the width.
    struct Bars {
        int peak = 0;
        int level = 0;
        bool operator==(const Bars&) const = default;
    };
    static Bars bars(const Shown& shown, int innerWidth);

    // --- The sequence screen: a pair's packed level and mark ---
    // The analog level (low half) and the digital level (high half less 1); kNoLevel when none or above
    // 128.
    static int analogLevel(std::uint32_t level);
    static int digitalLevel(std::uint32_t level);
    // A level by the compare view: A, B, or their difference by kind (never negative).
    static int shownLevel(int a, int b, std::uint8_t compareView, std::uint8_t differenceMode);
    static bool shownDetect(std::int32_t a, std::int32_t b, std::uint8_t compareView);
    // "%d" for style 0, "%d %%" of level x 100 / 128 for styles other than 0 and 2; empty for none.
    static std::string levelText(int level, std::uint8_t style);
    // The bar of style 2: (cell width - 6) x level / 128, at most the cell width less 6.
    static int levelBar(int level, int cellWidth);
    // The detect mark after a touch: 1 becomes 0, anything else 1.
    static std::int32_t toggledMark(std::int32_t mark) { return mark == 1 ? 0 : 1; }
};
