#pragma once
// The dialog template of the sequence audio screen (155). registerAll() adds it; it may be called again
// after another library registered a stand-in under the same id, and then puts it back on top.

#include "resources/dialogs/sequence/SequenceTemplates.h"

class SeqAudioTemplates {
public:
    static constexpr int kSeqAudio = 155;

    static constexpr int kWaveformId = 1065;
    static constexpr int kLevelId = 1058;
    static constexpr int kSourceId = 1129;
    static constexpr int kAnalogId = 1383;
    static constexpr int kDigitalId = 1384;
    static constexpr int kListId = 1052;
    static constexpr int kAnalogHeadingId = 1056;
    static constexpr int kDigitalHeadingId = 1118;
    static constexpr int kDetectHeadingId = 1053;
    static constexpr int kDwellLabelId = 1411;
    static constexpr int kDwellId = 1088;

    static void registerAll();
};
