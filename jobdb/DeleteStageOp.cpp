/*
 * Deletes one stage's rows in every family that stage has, going through each family's stage
 * table.
 */
#include "jobdb/DeleteStageOp.h"

#include "jobdb/StageFamilies.h"
#include "jobdb/StageTableFactory.h"

namespace jobdb {

int DeleteStageOp::doWork() {
    // Stages run 0..4; for any other stage nothing is deleted and the operation returns 0.
    if (stage_ < 0 || stage_ > 4) return 0;
    for (TestFamily f : StageFamilies::of(stage_))
        if (!StageTableFactory::create(f, store_)->deleteStage(db_, this, sequenceId_, stage_)) return 0;
    return 1;
}

} // namespace jobdb
