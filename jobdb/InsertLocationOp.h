#pragma once
// Adds a location under a parent (0: the top level); the new row id goes to the caller.

#include "jobdb/DBOperation.h"
#include "jobdb/LocationTable.h"

#include <string>

namespace jobdb {

class InsertLocationOp : public DBOperation {
public:
    InsertLocationOp(std::int64_t parentId, std::string name, std::int64_t& rowId)
        : parentId_(parentId), name_(std::move(name)), rowId_(rowId) {}

protected:
    int doWork() override { return LocationTable::insert(db_, this, parentId_, name_, rowId_); }

private:
    const std::int64_t parentId_;
    const std::string name_;
    std::int64_t& rowId_;
};

} // namespace jobdb
