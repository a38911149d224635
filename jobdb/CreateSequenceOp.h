#pragma once
// Creates a sequence row for a target; the new sequence id goes to the caller (0 = failure).

#include "jobdb/DBOperation.h"
#include "jobdb/SequenceTable.h"

#include <string>

namespace jobdb {

class CreateSequenceOp : public DBOperation {
public:
    CreateSequenceOp(std::string name, std::int64_t targetId, std::int64_t& rowId, SequenceResults& store)
        : name_(std::move(name)), targetId_(targetId), rowId_(rowId), store_(store) {}

protected:
    int doWork() override {
        return SequenceTable(store_).insert(db_, this, name_, targetId_, rowId_) ? 1 : 0;
    }

private:
    const std::string name_;
    const std::int64_t targetId_;
    std::int64_t& rowId_;
    SequenceResults& store_;
};

} // namespace jobdb
