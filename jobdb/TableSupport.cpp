/*
 * Helpers shared by the table functions: substituting a table name into SQL text, cancel-checked
 * writes and inserts, listings that treat a missing table as empty and check each row's shape, and
 * two single-row aggregate reads. Preparing and running statements go through DBUtility; these
 * functions add the checks around those calls.
 */
#include "jobdb/TableSupport.h"

#include "platform/base/DebugOutput.h"

#include <sqlite3.h>

#include <cstdint>

namespace jobdb::TableSupport {

std::string withTable(std::string_view pattern, std::string_view table) {
    std::string out;
    // Capacity for two substitutions is only a hint; append grows the string past it when needed.
    out.reserve(pattern.size() + table.size() * 2);
    std::size_t from = 0;
    // Each "%s" is replaced by table; e.g. "SELECT COUNT(*) FROM %s;" with T_WIRES gives "SELECT
    // COUNT(*) FROM T_WIRES;".
    for (std::size_t at = pattern.find("%s"); at != std::string_view::npos; at = pattern.find("%s", from)) {
        out.append(pattern, from, at - from).append(table);
        // The search resumes after the replaced marker, so text copied in from table is never
        // scanned again.
        from = at + 2;
    }
    out.append(pattern, from);
    return out;
}

bool write(sqlite3* db, CancelSource* cancel, std::string_view sql, DBUtility::Params params) {
    if (stopRequested(cancel)) return false;
    return DBUtility::exec(db, sql, params);
}

bool insert(sqlite3* db, CancelSource* cancel, std::string_view sql, DBUtility::Params params,
            std::int64_t* outRowId) {
    if (stopRequested(cancel)) return false;
    if (!DBUtility::exec(db, sql, params)) {
        // Only a UNIQUE constraint failure is logged; every failure returns false and leaves the
        // row id untouched.
        if (db && sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_UNIQUE)
            plat::debugf("TableSupport::insert", "already exists");
        return false;
    }
    // A stop that arrives during the insert still reports failure, though the row has already been
    // written.
    if (stopRequested(cancel)) return false;
    if (outRowId) *outRowId = sqlite3_last_insert_rowid(db);
    return true;
}

bool list(sqlite3* db, CancelSource* cancel, std::string_view table, std::string_view sql,
          DBUtility::Params params, int columns, const std::function<void(sqlite3_stmt*)>& onRow) {
    if (!db) return false;
    bool exists = false;
    if (!DBUtility::tableExists(db, table, exists)) return false;
    if (!exists) // a missing table is an empty one
        return !stopRequested(cancel);
    RowFunction handler([&](sqlite3_stmt* statement) {
        // A row of the wrong shape never reaches onRow; the handler returns false to
        // DBUtility::query instead.
        if (sqlite3_column_count(statement) != columns) return false;
        onRow(statement);
        return true;
    });
    return DBUtility::query(db, cancel, sql, handler, params);
}

bool countRows(sqlite3* db, std::string_view table, int& out) {
    if (!db) return false;
    sqlite3_stmt* statement = nullptr;
    if (!DBUtility::prepare(db, withTable("SELECT COUNT(*) FROM %s;", table), &statement)) return false;
    bool done = true;
    // done starts true, so a failed step and a step that finds no row both count as failure.
    bool ok = DBUtility::step(statement, done) && !done;
    if (ok) {
        const sqlite3_int64 n = sqlite3_column_int64(statement, 0);
        // A count above INT32_MAX fails instead of being truncated; out is changed only on
        // success.
        ok = n >= 0 && n <= INT32_MAX;
        if (ok) out = static_cast<int>(n);
    }
    DBUtility::finalize(statement);
    return ok;
}

std::size_t roomForRows(sqlite3* db, std::string_view table) {
    // 1 << 20 is 1,048,576 rows.
    constexpr sqlite3_int64 kMostRows = 1 << 20;
    if (!db) return 0;
    sqlite3_stmt* statement = nullptr;
    if (!DBUtility::prepare(db, withTable("SELECT MAX(ROWID) FROM %s;", table), &statement)) return 0;
    bool done = true;
    sqlite3_int64 largest = 0;
    // On an empty table MAX(ROWID) is NULL, which sqlite3_column_int64 reads as 0, so the result
    // is 0; a missing table already returned 0 when prepare failed.
    if (DBUtility::step(statement, done) && !done) largest = sqlite3_column_int64(statement, 0);
    DBUtility::finalize(statement);
    // E.g. a largest id of 5000 gives room for 5000 rows; 2,000,000 exceeds the limit and gives 0.
    return largest > 0 && largest <= kMostRows ? static_cast<std::size_t>(largest) : 0;
}

} // namespace jobdb::TableSupport
