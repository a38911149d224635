/*
 * Builds and runs the SQL for T_WIRES, the named wires under wire-list targets: create, insert,
 * rename, delete and name-ordered listing. Rows come back through listWhere with three columns
 * each, and a failed query leaves the array empty with its memory released. insert makes the table
 * before calling insertRow, which a whole-tree save calls directly.
 */
#include "jobdb/WireTable.h"

#include "jobdb/DBUtility.h"
#include "jobdb/TableNames.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

namespace jobdb::WireTable {

using TableSupport::withTable;
static constexpr const char* kTable = TableNames::kWires;

namespace {

bool listWhere(sqlite3* db, CancelSource* cancel, WireRowArray& rows, std::string_view sql,
               DBUtility::Params params) {
    rows.clear();
    const bool ok = TableSupport::list(db, cancel, kTable, sql, params, 3, [&](sqlite3_stmt* statement) {
        // Columns 0, 1 and 2 fill rowId, targetId and name in the order the SELECT names them.
        rows.push_back(WireRow{sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1),
                               DBUtility::columnText(statement, 2)});
    });
    if (!ok) WireRowArray().swap(rows);
    return ok;
}

} // namespace

// UNIQUE (P_TARGET, NAME) makes an insert or rename to a name the target already has fail.
bool create(sqlite3* db, CancelSource*) {
    // The table names are fixed, so each text is built once.
    static const std::string sql =
        withTable("CREATE TABLE IF NOT EXISTS %s (P_TARGET INTEGER NOT NULL, NAME TEXT NOT "
                  "NULL, DESCRIPTION TEXT, UNIQUE (P_TARGET, NAME));",
                  kTable);
    return DBUtility::exec(db, sql);
}

bool insert(sqlite3* db, CancelSource* cancel, std::int64_t targetId, std::string_view name,
            std::int64_t& rowId) {
    return create(db, cancel) && insertRow(db, cancel, targetId, name, rowId);
}

bool insertRow(sqlite3* db, CancelSource* cancel, std::int64_t targetId, std::string_view name,
               std::int64_t& rowId) {
    // A pending stop is checked once here, before the statement runs.
    if (stopRequested(cancel)) return false;
    const SqlValue params[] = {sqlText(name), targetId};
    // Wires are not asked again after the insert (only locations and targets are).
    static const std::string sql = withTable("INSERT INTO %s (NAME, P_TARGET) VALUES (?, ?);", kTable);
    return TableSupport::insert(db, nullptr, sql, params, &rowId);
}

// Only NAME changes; the wire stays with its target.
bool rename(sqlite3* db, CancelSource*, std::string_view name, std::int64_t rowId) {
    const SqlValue params[] = {sqlText(name), rowId};
    return DBUtility::exec(db, withTable("UPDATE %s SET NAME=? WHERE ROWID=?;", kTable), params);
}

bool remove(sqlite3* db, CancelSource* cancel, std::int64_t rowId) {
    // As for targets, the table is made before the delete, and a pending stop returns false with
    // nothing removed.
    if (!create(db, cancel) || stopRequested(cancel)) return false;
    return DBUtility::deleteByRowid(db, kTable, rowId);
}

bool list(sqlite3* db, CancelSource* cancel, WireRowArray& rows, std::int64_t targetId) {
    // Bound as the single P_TARGET value, so only that target's wires are listed.
    const SqlValue param = targetId;
    return listWhere(
        db, cancel, rows,
        withTable("SELECT ROWID, P_TARGET, NAME from %s WHERE P_TARGET=? ORDER BY NAME;", kTable),
        DBUtility::Params(&param, 1));
}

bool listAll(sqlite3* db, CancelSource* cancel, WireRowArray& rows) {
    // Room for every row at once, as for the locations and targets: a site's wire lists hold more rows
    // than its other two tables together.
    rows.reserve(TableSupport::roomForRows(db, kTable));
    return listWhere(db, cancel, rows,
                     withTable("SELECT ROWID, P_TARGET, NAME from %s ORDER BY NAME;", kTable), {});
}

} // namespace jobdb::WireTable
