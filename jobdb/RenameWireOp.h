/*
 * An operation whose work is a single WireTable::rename of the given row to the stored name, its
 * result returned as the operation's result.
 */
#pragma once
// Renames a wire.

#include "jobdb/DBOperation.h"
#include "jobdb/WireTable.h"

#include <string>

namespace jobdb {

class RenameWireOp : public DBOperation {
public:
    RenameWireOp(std::string name, std::int64_t rowId) : name_(std::move(name)), rowId_(rowId) {}

protected:
    int doWork() override { return WireTable::rename(db_, this, name_, rowId_); }

private:
    const std::string name_;
    const std::int64_t rowId_;
};

} // namespace jobdb
