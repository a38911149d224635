#pragma once
// The dialog templates of the RF spectrum screens: manual (161) and sequence (153), the same items
// save the span choice, which only the manual screen has. registerAll() adds both; it may be called
// again after another library registered a stand-in under the same id, and then puts them back on top.

#include "resources/dialogs/manual/ManualTemplates.h"

class RfSpectrumTemplates {
public:
    static constexpr int kManualRfSpectrum = 161;
    static constexpr int kSeqRfSpectrum = 153;

    static constexpr int kSweepGraphId = 1055;
    static constexpr int kSweepId = 203;
    static constexpr int kAnalyzeId = 133;
    static constexpr int kSweepZoomInId = 1326;
    static constexpr int kSweepZoomOutId = 1327;
    static constexpr int kFrequencyId = 1387;
    static constexpr int kKHzLabelId = 1481;
    static constexpr int kGoId = 1386;
    static constexpr int kSelectedSpanId = 1324;
    static constexpr int kEntireSpanId = 1325;
    static constexpr int kAnalyzeGraphId = 1305;
    static constexpr int kAnalyzeZoomInId = 1328;
    static constexpr int kAnalyzeZoomOutId = 1329;
    static constexpr int kWaveformId = 1065;
    static constexpr int kPairListId = 1052;
    static constexpr int kShowLabelId = 1101;

    static void registerAll();
};
