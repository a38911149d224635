#pragma once
// Deletes one wire row; its target and the target's sequences stay.

#include "jobdb/DBOperation.h"
#include "jobdb/WireTable.h"

namespace jobdb {

class DeleteWireOp : public DBOperation {
public:
    explicit DeleteWireOp(std::int64_t rowId) : rowId_(rowId) {}

protected:
    int doWork() override { return WireTable::remove(db_, this, rowId_); }

private:
    const std::int64_t rowId_;
};

} // namespace jobdb
