/*
 * Saves one stage of the sequence by writing, for each family StageFamilies lists for that stage,
 * that family's stage table, and stops at the first failure. A stage outside 0..4 or a missing
 * sequence returns 0. savedBlocks lists that stage's blocks, and none for a bad stage.
 */
#include "jobdb/SaveStageOp.h"

#include "jobdb/SequenceResults.h"
#include "jobdb/StageFamilies.h"
#include "jobdb/StageTableFactory.h"

namespace jobdb {

int SaveStageOp::doWork() {
    if (stage_ < 0 || stage_ > 4 || !sequenceExists()) return 0;
    for (TestFamily f : StageFamilies::of(stage_))
        if (!StageTableFactory::create(f, store_)->insertStage(db_, this, sequenceId_, unsavedOnly_,
                                                               unsavedAndEmpty_, stage_))
            return 0;
    return 1;
}

std::vector<ResultBlock*> SaveStageOp::savedBlocks() {
    if (stage_ < 0 || stage_ > 4) return {};
    return store_.stageAt(stage_).blocks();
}

} // namespace jobdb
