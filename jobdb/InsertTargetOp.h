#pragma once
// Adds a target to a location; the new row id goes to the caller.

#include "jobdb/DBOperation.h"
#include "jobdb/TargetTable.h"

#include <string>

namespace jobdb {

class InsertTargetOp : public DBOperation {
public:
    InsertTargetOp(std::int64_t locationId, std::string name, std::int32_t type, std::int32_t availableWires,
                   std::int64_t& rowId)
        : locationId_(locationId), name_(std::move(name)), type_(type), availableWires_(availableWires),
          rowId_(rowId) {}

protected:
    int doWork() override {
        return TargetTable::insert(db_, this, locationId_, name_, type_, availableWires_, rowId_);
    }

private:
    const std::int64_t locationId_;
    const std::string name_;
    const std::int32_t type_;
    const std::int32_t availableWires_;
    std::int64_t& rowId_;
};

} // namespace jobdb
