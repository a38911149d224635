#pragma once
// Saves one stage (the current stage, read once by the caller): each family of the stage.

#include "jobdb/SequenceSaveOp.h"

namespace jobdb {

class SaveStageOp : public SequenceSaveOp {
public:
    SaveStageOp(std::int64_t sequenceId, int unsavedOnly, int unsavedAndEmpty, SequenceResults& store,
                int stage)
        : SequenceSaveOp(sequenceId, unsavedOnly, unsavedAndEmpty, store), stage_(stage) {}

protected:
    int doWork() override;
    std::vector<ResultBlock*> savedBlocks() override;

private:
    const int stage_;
};

} // namespace jobdb
