#pragma once
// Deleting a target also deletes the sequences measured on it, with their notes and their stage and
// data rows (SequenceTable::removeForTarget). It runs before the target row goes, and selects by
// TARGET_IID alone, so it finds every sequence of the target. Tests may install a remover of their own
// in its place (null puts the sequence tables' back).

#include "jobdb/CancelSource.h"

#include <cstdint>
#include <functional>

struct sqlite3;

namespace jobdb {

class TargetSequenceRemover {
public:
    using Remover = std::function<bool(sqlite3* db, CancelSource* cancel, std::int64_t targetId)>;
    static void install(Remover remover);
    static bool removeForTarget(sqlite3* db, CancelSource* cancel, std::int64_t targetId);
};

} // namespace jobdb
