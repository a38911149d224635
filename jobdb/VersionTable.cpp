/*
 * Keeps the schema version as the single row of T_VERSION: set clears the table and inserts, get
 * reads the first row, and each makes the table before touching it.
 */
#include "jobdb/VersionTable.h"

#include "jobdb/DBUtility.h"
#include "jobdb/TableNames.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

namespace jobdb {

using TableSupport::withTable;
static constexpr const char* kVersionTable = TableNames::kVersion;

bool VersionTable::create(sqlite3* db, CancelSource*) {
    return DBUtility::exec(
        db, withTable("CREATE TABLE IF NOT EXISTS %s (VERSION INTEGER NOT NULL, UNIQUE (VERSION));", kVersionTable));
}

bool VersionTable::get(sqlite3* db, CancelSource* cancel, std::int32_t& version) {
    // Creating the table on a read is what the device does when a job is opened; kept.
    if (!create(db, cancel)) return false;
    bool found = false;
    // Returning false ends the query after one row; a non-INTEGER or out-of-range value leaves
    // found false, and on an empty table this never runs, so get fails.
    RowFunction first([&](sqlite3_stmt* statement) {
        if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return false;
        const sqlite3_int64 value = sqlite3_column_int64(statement, 0);
        if (value < 0 || value > INT32_MAX) return false;
        version = static_cast<std::int32_t>(value);
        found = true;
        return false; // the first row is the answer
    });
    DBUtility::query(db, cancel, withTable("SELECT VERSION FROM %s;", kVersionTable), first);
    return found;
}

bool VersionTable::set(sqlite3* db, CancelSource* cancel, std::int32_t version) {
    if (!create(db, cancel)) return false;
    // Deleting first leaves exactly one row, so a later get reads this value and not an older one.
    if (!TableSupport::write(db, cancel, withTable("DELETE FROM %s;", kVersionTable), {})) return false;
    const SqlValue value = version;
    return TableSupport::write(db, cancel, withTable("INSERT INTO %s (VERSION) VALUES (?);", kVersionTable),
                               DBUtility::Params(&value, 1));
}

} // namespace jobdb
