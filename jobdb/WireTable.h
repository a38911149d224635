#pragma once
// T_WIRES: the named wires of wire-list targets.

#include "jobdb/CancelSource.h"
#include "jobdb/WireRow.h"

#include <cstdint>
#include <string_view>

struct sqlite3;

namespace jobdb::WireTable {

bool create(sqlite3* db, CancelSource* cancel);
bool insert(sqlite3* db, CancelSource* cancel, std::int64_t targetId, std::string_view name,
            std::int64_t& rowId);
// The same into a table the caller has made (a whole tree's save makes each table once).
bool insertRow(sqlite3* db, CancelSource* cancel, std::int64_t targetId, std::string_view name,
               std::int64_t& rowId);
bool rename(sqlite3* db, CancelSource* cancel, std::string_view name, std::int64_t rowId);
bool remove(sqlite3* db, CancelSource* cancel, std::int64_t rowId);
// The wires of one target, ordered by name.
bool list(sqlite3* db, CancelSource* cancel, WireRowArray& rows, std::int64_t targetId);
// Every wire of the job, ordered by name.
bool listAll(sqlite3* db, CancelSource* cancel, WireRowArray& rows);

} // namespace jobdb::WireTable
