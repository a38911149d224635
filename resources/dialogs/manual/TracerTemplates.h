#pragma once
// The dialog template of the manual line tracer screen (194). registerAll() adds it; it may be called
// again after another library registered a stand-in under the same id.

class TracerTemplates {
public:
    static constexpr int kManualTracer = 194;

    static constexpr int kPowerBarId = 1092;
    static constexpr int kPowerLabelId = 1142;
    static constexpr int kMaxLabelId = 1098;
    static constexpr int kMinLabelId = 1095;
    static constexpr int kPowerTextId = 1478;
    static constexpr int kToneLabelId = 1147;
    static constexpr int kToneId = 1013;
    static constexpr int kHintId = 1343;
    static constexpr int kNote1Id = 1479;
    static constexpr int kNote2Id = 1480;
    static constexpr int kNote3Id = 1481;
    static constexpr int kPictureId = 1482;
    static constexpr int kPictureBitmap = 309;

    static void registerAll();
};
