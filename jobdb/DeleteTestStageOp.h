#pragma once
// Removes the current test's family rows of the current stage (both read once by the caller); a test
// code outside 12..19 removes nothing and succeeds.

#include "jobdb/DBOperation.h"

#include <cstdint>

namespace jobdb {

class SequenceResults;

class DeleteTestStageOp : public DBOperation {
public:
    DeleteTestStageOp(std::int64_t sequenceId, SequenceResults& store, int stage, int testCode)
        : sequenceId_(sequenceId), store_(store), stage_(stage), testCode_(testCode) {}

protected:
    int doWork() override;

private:
    const std::int64_t sequenceId_;
    SequenceResults& store_;
    const int stage_;
    const int testCode_;
};

} // namespace jobdb
