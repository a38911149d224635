#pragma once
// Removes one stage's rows (the current stage, read once by the caller) of each family of the stage.

#include "jobdb/DBOperation.h"

#include <cstdint>

namespace jobdb {

class SequenceResults;

class DeleteStageOp : public DBOperation {
public:
    DeleteStageOp(std::int64_t sequenceId, SequenceResults& store, int stage)
        : sequenceId_(sequenceId), store_(store), stage_(stage) {}

protected:
    int doWork() override;

private:
    const std::int64_t sequenceId_;
    SequenceResults& store_;
    const int stage_;
};

} // namespace jobdb
