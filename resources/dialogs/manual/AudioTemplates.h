#pragma once
// The dialog template of the manual audio screen (174). registerAll() adds it; it may be called again
// after another library registered a stand-in under the same id, and then puts it back on top.

#include "resources/dialogs/manual/ManualTemplates.h"

class AudioTemplates {
public:
    static constexpr int kManualAudio = 174;

    static constexpr int kWaveformId = 1065;
    static constexpr int kLevelId = 1058;
    static constexpr int kSourceId = 1129;
    static constexpr int kAnalogId = 1383;
    static constexpr int kDigitalId = 1384;
    static constexpr int kReadDcId = 1298;
    static constexpr int kDcDisplayId = 1063;
    static constexpr int kDwellLabelId = 1411;
    static constexpr int kDwellId = 1088;
    static constexpr int kLevelHeadingId = 1056;
    static constexpr int kPairListId = 1052;
    static constexpr int kViewToggleId = 1581;
    static constexpr int kShieldTitleId = 1089;
    static constexpr int kShieldLabelId = 1582;
    static constexpr int kShieldChoiceId = 1094;
    static constexpr int kShieldListId = 1579;
    static constexpr int kEarthTitleId = 1090;
    static constexpr int kEarthLabelId = 1584;
    static constexpr int kEarthChoiceId = 1093;
    static constexpr int kEarthListId = 1580;
    static constexpr int kNoticeId = 1576;
    static constexpr int kNoticeOkId = 141;

    static void registerAll();
};
