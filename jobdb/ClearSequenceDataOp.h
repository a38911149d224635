#pragma once
// Clears a sequence's data from the job file: the stage and data rows of every stage and family go,
// the sequence row and its note stay (the row is still the live sequence's identity, and later saves
// go under it).

#include "jobdb/DBOperation.h"
#include "jobdb/SequenceTable.h"

namespace jobdb {

class ClearSequenceDataOp : public DBOperation {
public:
    ClearSequenceDataOp(std::int64_t sequenceId, SequenceResults& store)
        : sequenceId_(sequenceId), store_(store) {}

protected:
    int doWork() override { return SequenceTable(store_).removeStages(db_, this, sequenceId_, -1) ? 1 : 0; }

private:
    const std::int64_t sequenceId_;
    SequenceResults& store_;
};

} // namespace jobdb
