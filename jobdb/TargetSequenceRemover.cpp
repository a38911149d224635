#include "jobdb/TargetSequenceRemover.h"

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
    Remover r;
    {
        std::lock_guard lock(removerMutex);
        r = slot();
    }
    return r ? r(db, cancel, targetId) : true;
}

} // namespace jobdb
