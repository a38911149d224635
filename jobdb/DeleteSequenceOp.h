#pragma once
// Deletes a stored sequence: its row, its note and the stage and data rows of every family. Clearing a
// sequence's data keeps its row and note (ClearSequenceDataOp).

#include "jobdb/DBOperation.h"
#include "jobdb/SequenceTable.h"

namespace jobdb {

class DeleteSequenceOp : public DBOperation {
public:
    DeleteSequenceOp(std::int64_t sequenceId, SequenceResults& store)
        : sequenceId_(sequenceId), store_(store) {}

protected:
    int doWork() override { return SequenceTable(store_).remove(db_, this, sequenceId_) ? 1 : 0; }

private:
    const std::int64_t sequenceId_;
    SequenceResults& store_;
};

} // namespace jobdb
