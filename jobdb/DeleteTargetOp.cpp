/*
 * Deletes a target row together with its sequences and wires, either as its own operation or as
 * one step of a location delete.
 */
#include "jobdb/DeleteTargetOp.h"

#include "jobdb/TargetSequenceRemover.h"
#include "jobdb/TargetTable.h"
#include "jobdb/WireTable.h"

namespace jobdb {

bool DeleteTargetOp::removeTarget(sqlite3* db, CancelSource* cancel, std::int64_t targetId) {
    if (targetId <= 0) return false; // never stored: nothing in the file is this target's
    if (!TargetSequenceRemover::removeForTarget(db, cancel, targetId)) return false;
    WireRowArray wires;
    if (!WireTable::list(db, cancel, wires, targetId)) return false;
    // Each wire is removed by its own row id; the first failure stops with false, and the
    // remaining wires and the target row stay.
    for (const WireRow& wire : wires)
        if (!WireTable::remove(db, cancel, wire.rowId)) return false;
    return TargetTable::remove(db, cancel, targetId);
}

int DeleteTargetOp::doWork() {
    return removeTarget(db_, this, rowId_) ? 1 : 0;
}

} // namespace jobdb
