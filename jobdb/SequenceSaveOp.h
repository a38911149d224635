#pragma once
// What the three sequence save operations share: the sequence id, the two save-method flags, the
// store, and marking the written blocks saved once the transaction has committed. A failed or
// cancelled save leaves every flag as it was.

#include "jobdb/DBOperation.h"

#include <cstdint>
#include <vector>

namespace jobdb {

class ResultBlock;
class SequenceResults;

class SequenceSaveOp : public DBOperation {
public:
    // The flags of the save dialog: "Unsaved data only" sets unsavedOnly, "Unsaved and empty data"
    // sets unsavedAndEmpty, "All sequence data" neither.
    SequenceSaveOp(std::int64_t sequenceId, int unsavedOnly, int unsavedAndEmpty, SequenceResults& store)
        : sequenceId_(sequenceId), unsavedOnly_(unsavedOnly), unsavedAndEmpty_(unsavedAndEmpty),
          store_(store) {}

    int runInTransaction() override;

protected:
    // The blocks this save covers; marked saved after the commit.
    virtual std::vector<ResultBlock*> savedBlocks() = 0;
    // False (nothing written) when the sequence row is missing or the id is 0.
    bool sequenceExists();

    const std::int64_t sequenceId_;
    const int unsavedOnly_;
    const int unsavedAndEmpty_;
    SequenceResults& store_;
};

} // namespace jobdb
