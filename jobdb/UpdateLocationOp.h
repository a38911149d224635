#pragma once
// Renames a location and moves it under another parent, in one statement.

#include "jobdb/DBOperation.h"
#include "jobdb/LocationTable.h"

#include <string>

namespace jobdb {

class UpdateLocationOp : public DBOperation {
public:
    UpdateLocationOp(std::int64_t parentId, std::string name, std::int64_t rowId)
        : parentId_(parentId), name_(std::move(name)), rowId_(rowId) {}

protected:
    int doWork() override { return LocationTable::update(db_, this, parentId_, name_, rowId_); }

private:
    const std::int64_t parentId_;
    const std::string name_;
    const std::int64_t rowId_;
};

} // namespace jobdb
