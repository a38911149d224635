#pragma once
// Deleting a target also deletes the sequences measured on it, with their stage and data rows.
// The sequence tables install the remover; without them a job holds no sequences to remove.
// The remover runs before the target row goes, and selects by TARGET_IID alone, so it finds every
// sequence of the target.

#include "jobdb/CancelSource.h"

#include <cstdint>
#include <functional>

struct sqlite3;

namespace jobdb {

class TargetSequenceRemover {
public:
    using Remover = std::function<bool(sqlite3* db, CancelSource* cancel, std::int64_t targetId)>;
    static void install(Remover remover);
    // True when nothing is installed.
    static bool removeForTarget(sqlite3* db, CancelSource* cancel, std::int64_t targetId);
};

} // namespace jobdb
