#pragma once
// The dialog template of the manual FDR screen (164). registerAll() adds it; it may be called again
// after another library registered a stand-in under the same id, and then puts it back on top.

#include "resources/dialogs/manual/ManualTemplates.h"

class FdrTemplates {
public:
    static constexpr int kManualFdr = 164;

    static constexpr int kPlotId = 1167;
    static constexpr int kPairListId = 1052;
    static constexpr int kShowLabelId = 1101;
    static constexpr int kZoomInId = 1334;
    static constexpr int kZoomOutId = 1335;
    static constexpr int kMeasurementLabelId = 1336;
    static constexpr int kEnglishId = 1102;
    static constexpr int kMetricId = 1103;
    static constexpr int kVelocityLabelId = 1094;
    static constexpr int kVelocityId = 1104;
    static constexpr int kGainLabelId = 1116;
    static constexpr int kGainId = 1040;
    static constexpr int kDistanceLabelId = 1417;
    static constexpr int kShortId = 1418;
    static constexpr int kLongId = 1419;
    static constexpr int kHintId = 1343;

    static void registerAll();
};
