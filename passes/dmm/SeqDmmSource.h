#pragma once
// The two sides the sequence DMM screen shows: A is the DMM block of the live sequence in the current
// stage; B the DMM block of the live sequence (comparing within the live sequence) or of the reference
// sequence, in the compare stage (a value other than 0..3 selects End of Line). The blocks' cells are
// copied into DMM parts (pairs and wire currents) under the sequences' locks.

#include "passes/dmm/DmmResultsModel.h"

#include "jobdb/SequenceResults.h"

#include <atomic>

class SeqDmmSource : public DmmResultsModel::Source {
public:
    struct Choice {
        int stage = 0;
        bool compareLive = false; // B from the live sequence
        int compareStage = 4;
    };

    SeqDmmSource(const jobdb::SequenceResults& live, const jobdb::SequenceResults& reference);
    // Set before each refresh of the model, on the model's thread.
    void setChoice(const Choice& choice) { choice_ = choice; }
    const Choice& choice() const { return choice_; }

    // Copies one stage's DMM block into a part (pairs VDC, VAC, R, C and the wires' IDC, IAC).
    static void copyStage(const jobdb::SequenceResults& sequence, int stage, jobdb::ManualResults::DmmPart& part);
    void copy(jobdb::ManualResults::DmmPart& live, jobdb::ManualResults::DmmPart& reference) const override;

private:
    const jobdb::SequenceResults& live_;
    const jobdb::SequenceResults& reference_;
    Choice choice_;
};
