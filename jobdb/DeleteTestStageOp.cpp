/*
 * Deletes one test family's rows of one stage; a test code that maps to no family succeeds without
 * deleting.
 */
#include "jobdb/DeleteTestStageOp.h"

#include "jobdb/StageTableFactory.h"

namespace jobdb {

int DeleteTestStageOp::doWork() {
    const auto family = familyOfTestCode(testCode_);
    // This is checked before the stage range, so an unknown test code succeeds even when the stage
    // is out of range.
    if (!family) return 1;
    if (stage_ < 0 || stage_ > 4) return 0;
    return StageTableFactory::create(*family, store_)->deleteStage(db_, this, sequenceId_, stage_) ? 1 : 0;
}

} // namespace jobdb
