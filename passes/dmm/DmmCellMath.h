#pragma once
// What the DMM screen shows for a result cell, as arithmetic without drawing: the value by the compare
// view and the difference kind with the over-range rules, the scale of a column, the text and its
// style, and the voltage check that lets a resistance or capacitance reading run during "All".

#include "core/codecs/DmmReading.h"

#include <cstdint>
#include <span>
#include <string>

struct DmmShownValue {
    bool overRange =
        true;        // nothing to scale: no value, marked, over range or error (both sides for a difference)
    float value = 0; // volts, amperes, ohms or farads; meaningful only when not over range
    std::uint8_t flags = 0; // the flags that choose the text style
};

class DmmCellMath {
public:
    enum CompareView : std::uint8_t { Live = 0, Reference = 1, Difference = 2 };
    enum DifferenceMode : std::uint8_t { AMinusB = 0, BMinusA = 1, Magnitude = 2 };
    enum class TextStyle { Plain, BoldGrey, DarkGreen };

    // The value of one side, as dmmToValue gives it; over range for the largest float.
    static DmmShownValue side(const DmmReading& reading);
    // The value a cell shows in a view (and, for the difference view, by its kind). Both sides are
    // readings of the same function.
    static DmmShownValue shown(const DmmReading& live, const DmmReading& reference, std::uint8_t compareView,
                               std::uint8_t differenceMode);
    // The largest magnitude of the values that are not over range; FLT_MAX when none is.
    static float columnScale(std::span<const DmmShownValue> values);
    // The text of a cell: the live or reference reading by formatDmmValue, a difference by
    // formatEngineering (empty when over range).
    static std::string text(const DmmReading& live, const DmmReading& reference, std::uint8_t compareView,
                            std::uint8_t differenceMode);
    // Flags 0x40 plain, 8 bold grey, 16 or 4 dark green, others plain.
    static TextStyle textStyle(std::uint8_t flags);
    // Length in pixels of a cell's bar: 0 when the value is over range or 0, or the scale is 0 or FLT_MAX.
    static int barLength(const DmmShownValue& shown, float scale, int innerWidth);

    // "All" measures resistance only on a quiet line: VDC within +-0.1 V and VAC within +-0.15 V, neither
    // over range.
    static bool allowsResistance(const DmmReading& vdc, const DmmReading& vac);
    // Capacitance needs the same and a resistance that is open (over range) or at least 1 MOhm.
    static bool allowsCapacitance(const DmmReading& vdc, const DmmReading& vac, const DmmReading& res);
};
