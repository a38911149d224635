#pragma once
// Saves the current test's family in the current stage (both read once by the caller). A test code
// outside 12..19 names no family: nothing is written and the save succeeds.

#include "jobdb/SequenceSaveOp.h"

namespace jobdb {

class SaveTestStageOp : public SequenceSaveOp {
public:
    SaveTestStageOp(std::int64_t sequenceId, int unsavedOnly, int unsavedAndEmpty, SequenceResults& store,
                    int stage, int testCode)
        : SequenceSaveOp(sequenceId, unsavedOnly, unsavedAndEmpty, store), stage_(stage),
          testCode_(testCode) {}

protected:
    int doWork() override;
    std::vector<ResultBlock*> savedBlocks() override;

private:
    const int stage_;
    const int testCode_;
};

} // namespace jobdb
