/*
 * Saves the current test's family within one stage through the family's stage table, and reports
 * that family's single block as saved.
 */
#include "jobdb/SaveTestStageOp.h"

#include "jobdb/SequenceResults.h"
#include "jobdb/StageTableFactory.h"

namespace jobdb {

int SaveTestStageOp::doWork() {
    const auto family = familyOfTestCode(testCode_);
    // The family is checked before the stage range, so an unknown test code returns 1 even with a
    // bad stage or a missing sequence.
    if (!family) return 1;
    if (stage_ < 0 || stage_ > 4 || !sequenceExists()) return 0;
    return StageTableFactory::create(*family, store_)
                   ->insertStage(db_, this, sequenceId_, unsavedOnly_, unsavedAndEmpty_, stage_)
               ? 1
               : 0;
}

std::vector<ResultBlock*> SaveTestStageOp::savedBlocks() {
    const auto family = familyOfTestCode(testCode_);
    if (!family || stage_ < 0 || stage_ > 4) return {};
    ResultBlock* block = store_.stageAt(stage_).block(*family);
    // A stage holding no block for the family gives an empty list.
    return block ? std::vector<ResultBlock*>{block} : std::vector<ResultBlock*>{};
}

} // namespace jobdb
