#pragma once
// Deletes a target with its wires and its sequences (and their stage and data rows).

#include "jobdb/CancelSource.h"
#include "jobdb/DBOperation.h"

namespace jobdb {

class DeleteTargetOp : public DBOperation {
public:
    explicit DeleteTargetOp(std::int64_t rowId) : rowId_(rowId) {}
    // The steps, shared with the location delete. Sequences go first, while the target row that
    // ties them to the target still exists; then the wires; then the target row.
    static bool removeTarget(sqlite3* db, CancelSource* cancel, std::int64_t targetId);

protected:
    int doWork() override;

private:
    const std::int64_t rowId_;
};

} // namespace jobdb
