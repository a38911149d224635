#pragma once
// The FDR view values shared by the FDR screens: the distance range shown (0 Short, 1 Long) and the
// window and cursor of each range over trace positions 0-255, and the observer events they and the
// FDR screens' other values are watched with.

#include "core/model/ObservableValues.h"

#include <cstdint>

struct FdrViewSettings {
    static constexpr std::int32_t kViewEvent = 11;             // the two windows (the plot redraws)
    static constexpr std::int32_t kTraceSmoothingEvent = 62;   // the trace drawing setting
    static constexpr std::int32_t kDistanceRangeEvent = 63;    // distanceRange
    static constexpr std::int32_t kCalibrationModeEvent = 64;  // the FDR calibration mode
    static constexpr std::int32_t kShort = 0, kLong = 1;

    static FdrViewSettings& instance();

    ObservableInt distanceRange{0};
    ObservableRange shortView{0, 127, 255};
    ObservableRange longView{0, 127, 255};

    ObservableRange& view(int range) { return range == kLong ? longView : shortView; }
};
