#pragma once
// Renames a target, moves it to another location and sets its wire mask.

#include "jobdb/DBOperation.h"
#include "jobdb/TargetTable.h"

#include <string>

namespace jobdb {

class UpdateTargetOp : public DBOperation {
public:
    UpdateTargetOp(std::int64_t locationId, std::string name, std::int32_t availableWires, std::int64_t rowId)
        : locationId_(locationId), name_(std::move(name)), availableWires_(availableWires), rowId_(rowId) {}

protected:
    int doWork() override {
        return TargetTable::update(db_, this, locationId_, name_, availableWires_, rowId_);
    }

private:
    const std::int64_t locationId_;
    const std::string name_;
    const std::int32_t availableWires_;
    const std::int64_t rowId_;
};

} // namespace jobdb
