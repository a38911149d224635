#include "jobdb/DeleteLocationOp.h"

#include "jobdb/DeleteTargetOp.h"
#include "jobdb/LocationTable.h"
#include "jobdb/TargetTable.h"

#include <vector>

namespace jobdb {

bool DeleteLocationOp::removeLocation(sqlite3* db, CancelSource* cancel, std::int64_t locationId) {
    // Id 0 is the top of the tree, never a stored location: refusing it keeps a stray call from
    // emptying the whole job.
    if (locationId <= 0) return false;
    // Work list instead of recursion: a deep or damaged tree cannot exhaust the stack. Each row is
    // removed before its children are listed, so a cycle in the parent links ends.
    std::vector<std::int64_t> pending{locationId};
    while (!pending.empty()) {
        const std::int64_t id = pending.back();
        pending.pop_back();
        if (!LocationTable::remove(db, cancel, id)) return false;
        LocationRowArray children;
        if (!LocationTable::list(db, cancel, children, id)) return false;
        TargetRowArray targets;
        if (!TargetTable::list(db, cancel, targets, id)) return false;
        for (const TargetRow& target : targets)
            if (!DeleteTargetOp::removeTarget(db, cancel, target.rowId)) return false;
        for (const LocationRow& child : children)
            pending.push_back(child.rowId);
    }
    return true;
}

int DeleteLocationOp::doWork() {
    return removeLocation(db_, this, rowId_) ? 1 : 0;
}

} // namespace jobdb
