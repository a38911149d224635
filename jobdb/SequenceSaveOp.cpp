/*
 * Runs the base transaction and only when it reports success marks each block the subclass lists
 * as saved; sequenceExists lets saves refuse missing sequences.
 */
#include "jobdb/SequenceSaveOp.h"

#include "jobdb/ResultBlock.h"
#include "jobdb/SequenceTable.h"

namespace jobdb {

int SequenceSaveOp::runInTransaction() {
    const int ok = DBOperation::runInTransaction();
    if (ok)
        for (ResultBlock* block : savedBlocks())
            block->setUnsaved(0, 1);
    return ok;
}

bool SequenceSaveOp::sequenceExists() {
    bool found = false;
    return SequenceTable::exists(db_, this, sequenceId_, found) && found;
}

} // namespace jobdb
