#pragma once
// The dialog templates of the RF level screens: the manual RF level (138) and antenna (162) screens
// and the sequence RF level (154) and antenna (137) screens. registerAll() adds them; it may be called
// again after another library registered a stand-in under the same id, and then puts them back on top.

class RfLevelTemplates {
public:
    static constexpr int kManualRfLevel = 138;
    static constexpr int kManualAntenna = 162;
    static constexpr int kSeqRfLevel = 154;
    static constexpr int kSeqAntenna = 137;

    static constexpr int kGraphId = 1105;
    static constexpr int kLevelBarId = 1058;
    static constexpr int kTimeLabelId = 1106;
    static constexpr int kTimeId = 1107;
    static constexpr int kLevelHeadingId = 1056;
    static constexpr int kPairListId = 1052;
    static constexpr int kHiddenId = 1108;
    // The sequence antenna screen: the one-row list with its Low and High headings, the two antennas,
    // the detection text and the note.
    static constexpr int kLowHeadingId = 1316;
    static constexpr int kHighHeadingId = 1317;
    static constexpr int kProbeId = 1314;
    static constexpr int kMicrowaveId = 1315;
    static constexpr int kDetectionId = 1130;
    static constexpr int kNoteId = 1129;

    static void registerAll();
};
