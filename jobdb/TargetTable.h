#pragma once
// T_TARGETS: the targets inside locations. TYPE 0 uses the 8 connector wires with a mask in
// AVAIL_WIRES; any other TYPE carries named wires in T_WIRES (writers store 255 as its mask).

#include "jobdb/CancelSource.h"
#include "jobdb/TargetRow.h"

#include <cstdint>
#include <string_view>

struct sqlite3;

namespace jobdb::TargetTable {

bool create(sqlite3* db, CancelSource* cancel);
bool insert(sqlite3* db, CancelSource* cancel, std::int64_t locationId, std::string_view name,
            std::int32_t type, std::int32_t availableWires, std::int64_t& rowId);
// The same into a table the caller has made (a whole tree's save makes each table once).
bool insertRow(sqlite3* db, CancelSource* cancel, std::int64_t locationId, std::string_view name,
               std::int32_t type, std::int32_t availableWires, std::int64_t& rowId);
// Renames, moves and sets a new mask; TYPE cannot change.
bool update(sqlite3* db, CancelSource* cancel, std::int64_t locationId, std::string_view name,
            std::int32_t availableWires, std::int64_t rowId);
bool remove(sqlite3* db, CancelSource* cancel, std::int64_t rowId);
// The targets of one location (0: those at the top of the tree), ordered by name.
bool list(sqlite3* db, CancelSource* cancel, TargetRowArray& rows, std::int64_t locationId);
// Every target of the job, ordered by name.
bool listAll(sqlite3* db, CancelSource* cancel, TargetRowArray& rows);

} // namespace jobdb::TargetTable
