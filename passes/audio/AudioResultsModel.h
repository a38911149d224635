#pragma once
// What the manual audio screen's three lists show: a copy of the live and reference audio parts of the
// manual results, taken on each notification of the store (whoever changed it: a run, a recall, the
// compare commands), and each cell by the compare view and difference kind.

#include "passes/audio/AudioCellMath.h"
#include "passes/audio/AudioPass.h"

#include "jobdb/ManualResults.h"

class AudioResultsModel {
public:
    void take(const jobdb::ManualResults& results);
    // A cell of a list: pairs by natural pair index, shield and earth by wire (index 0 = wire 1).
    AudioCellMath::Shown cell(AudioPass::List list, int index, std::uint8_t compareView,
                              std::uint8_t differenceMode) const;
    const jobdb::ManualResults::AudioPart& live() const { return live_; }

private:
    jobdb::ManualResults::AudioPart live_{};
    jobdb::ManualResults::AudioPart reference_{};
};
