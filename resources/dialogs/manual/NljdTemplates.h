#pragma once
// The dialog templates of the NLJD screens: the manual screen (163) and the sequence screen (158).
// registerAll() adds them; it may be called again after another library registered a stand-in under
// the same id, and then puts them back on top.

class NljdTemplates {
public:
    static constexpr int kManualNljd = 163;
    static constexpr int kSeqNljd = 158;

    static constexpr int kPowerBarId = 1092;
    static constexpr int kSecondBarId = 1090;
    static constexpr int kThirdBarId = 1091;
    static constexpr int kPowerCaptionId = 1142;
    static constexpr int kSecondCaptionId = 1158;
    static constexpr int kThirdCaptionId = 1159;
    static constexpr int kMaxId = 1098;
    static constexpr int kMinId = 1095;
    static constexpr int kPowerTextId = 1478;
    static constexpr int kSecondTextId = 1479;
    static constexpr int kThirdTextId = 1480;
    static constexpr int kTestsLabelId = 1086;
    static constexpr int kTestsId = 1009;
    static constexpr int kShowPeaksLabelId = 1169;
    static constexpr int kShowPeaksId = 1014;
    static constexpr int kPairListId = 1052;
    static constexpr int kLevelsHeadingId = 1168;
    static constexpr int kSecondHeadingId = 1088;
    static constexpr int kThirdHeadingId = 1089;
    static constexpr int kHintId = 1343;
    static constexpr int kPowerHintId = 1344;

    static void registerAll();
};
