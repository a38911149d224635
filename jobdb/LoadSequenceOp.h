#pragma once
// Opens a stored sequence's data: every stage of every family is read into a staging store, which
// replaces the data of the given store only when the whole load succeeded. A cancel or a failure
// leaves the store's data, flags and identity as they were. The identity is the caller's to set.

#include "jobdb/DBOperation.h"

#include <cstdint>

namespace jobdb {

class SequenceResults;

class LoadSequenceOp : public DBOperation {
public:
    LoadSequenceOp(std::int64_t sequenceId, SequenceResults& store);
    ~LoadSequenceOp() override;
    int runInTransaction() override;

protected:
    int doWork() override;

private:
    const std::int64_t sequenceId_;
    SequenceResults& store_;
    std::unique_ptr<SequenceResults> staging_;
};

} // namespace jobdb
