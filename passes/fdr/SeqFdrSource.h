#pragma once
// The two sides the sequence FDR screen draws: A is the FDR block of the live sequence in the stage
// the current stage writes; B the FDR block of the live sequence (comparing within it) or of the
// reference sequence, in the compare stage. A stage without an FDR block of its own reads End of
// Line, as a run in it writes. The records are copied into the plot model's records under the
// sequences' locks: flag bit 0 gives the Short trace, bit 1 the Long trace, flag 255 nothing.

#include "passes/fdr/FdrPlotModel.h"

#include "jobdb/SequenceResults.h"

#include <memory>

class SeqFdrSource {
public:
    struct Choice {
        int stage = 0;
        bool compareLive = false; // B from the live sequence
        int compareStage = 4;
    };

    SeqFdrSource(const jobdb::SequenceResults& live, const jobdb::SequenceResults& reference);

    // One stage's FDR block as plot records.
    static void copyStage(const jobdb::SequenceResults& sequence, int stage, FdrPlotModel::Records& records);
    // Both sides into the model.
    void refresh(const Choice& choice, FdrPlotModel& model);

private:
    const jobdb::SequenceResults& live_;
    const jobdb::SequenceResults& reference_;
    std::unique_ptr<FdrPlotModel::Records> a_;
    std::unique_ptr<FdrPlotModel::Records> b_;
};
