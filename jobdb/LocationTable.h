#pragma once
// T_LOCATIONS: the tree of locations; P_LOCATION is the parent's row id, 0 at the top.

#include "jobdb/CancelSource.h"
#include "jobdb/LocationRow.h"

#include <cstdint>
#include <string_view>

struct sqlite3;

namespace jobdb::LocationTable {

bool create(sqlite3* db, CancelSource* cancel);
// A name already used under the same parent fails; the existing row is kept.
bool insert(sqlite3* db, CancelSource* cancel, std::int64_t parentLocationId, std::string_view name,
            std::int64_t& rowId);
// The same into a table the caller has made (a whole tree's save makes each table once).
bool insertRow(sqlite3* db, CancelSource* cancel, std::int64_t parentLocationId, std::string_view name,
               std::int64_t& rowId);
// Renames and moves in one statement.
bool update(sqlite3* db, CancelSource* cancel, std::int64_t parentLocationId, std::string_view name,
            std::int64_t rowId);
// This row only; what hangs below is the caller's.
bool remove(sqlite3* db, CancelSource* cancel, std::int64_t rowId);
// The children of one location (0: the top-level ones), ordered by name.
bool list(sqlite3* db, CancelSource* cancel, LocationRowArray& rows, std::int64_t parentLocationId);
// Every location of the job, ordered by name.
bool listAll(sqlite3* db, CancelSource* cancel, LocationRowArray& rows);

} // namespace jobdb::LocationTable
