#include "jobdb/DeleteStageOp.h"

#include "jobdb/SequenceStageTable.h"
#include "jobdb/StageFamilies.h"

namespace jobdb {

int DeleteStageOp::doWork() {
    if (stage_ < 0 || stage_ > 4) return 0;
    for (TestFamily f : StageFamilies::of(stage_))
        if (!SequenceStageTable::forFamily(f, store_)->deleteStage(db_, this, sequenceId_, stage_)) return 0;
    return 1;
}

} // namespace jobdb
