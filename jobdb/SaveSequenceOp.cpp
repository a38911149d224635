/*
 * Saves the whole sequence with one SequenceTable::saveAll call, and reports as saved the blocks
 * of all five stages taken from the store.
 */
#include "jobdb/SaveSequenceOp.h"

#include "jobdb/SequenceResults.h"
#include "jobdb/SequenceTable.h"

namespace jobdb {

int SaveSequenceOp::doWork() {
    return SequenceTable(store_).saveAll(db_, this, sequenceId_, unsavedOnly_, unsavedAndEmpty_) ? 1 : 0;
}

std::vector<ResultBlock*> SaveSequenceOp::savedBlocks() {
    std::vector<ResultBlock*> blocks;
    for (int s = 0; s < 5; ++s)
        for (ResultBlock* b : store_.stageAt(s).blocks())
            blocks.push_back(b);
    return blocks;
}

} // namespace jobdb
