/*
 * Routes the deletion of a target's sequences to an installed remover, kept in one mutex-guarded
 * slot, or else to the sequence tables.
 */
#include "jobdb/TargetSequenceRemover.h"

#include "jobdb/SequenceResults.h"
#include "jobdb/SequenceTable.h"

#include <memory>
#include <mutex>

namespace jobdb {

namespace {
std::mutex removerMutex;
TargetSequenceRemover::Remover& slot() {
    static TargetSequenceRemover::Remover r;
    return r;
}
} // namespace

void TargetSequenceRemover::install(Remover remover) {
    std::lock_guard lock(removerMutex);
    slot() = std::move(remover);
}

bool TargetSequenceRemover::removeForTarget(sqlite3* db, CancelSource* cancel, std::int64_t targetId) {
    // The remover is copied under the lock and called outside it, so install may replace the slot
    // while a delete runs.
    Remover r;
    {
        std::lock_guard lock(removerMutex);
        r = slot();
    }
    if (r) return r(db, cancel, targetId);
    // The sequence tables' own removal needs no store of its own.
    auto scratch = std::make_unique<SequenceResults>();
    return SequenceTable(*scratch).removeForTarget(db, cancel, targetId);
}

} // namespace jobdb
