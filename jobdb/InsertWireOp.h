#pragma once
// Adds a named wire to a wire-list target; the new row id goes to the caller.

#include "jobdb/DBOperation.h"
#include "jobdb/WireTable.h"

#include <string>

namespace jobdb {

class InsertWireOp : public DBOperation {
public:
    InsertWireOp(std::int64_t targetId, std::string name, std::int64_t& rowId)
        : targetId_(targetId), name_(std::move(name)), rowId_(rowId) {}

protected:
    int doWork() override { return WireTable::insert(db_, this, targetId_, name_, rowId_); }

private:
    const std::int64_t targetId_;
    const std::string name_;
    std::int64_t& rowId_;
};

} // namespace jobdb
