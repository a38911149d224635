/*
 * Stores the location tree in one SQLite table, with each row holding its parent's row id and its
 * name, and builds every statement text from the table name through withTable. create makes the
 * table when missing. insert and remove call create first, while insertRow and update expect the
 * table to exist already. Both listing functions go through listWhere, which turns each result row
 * into a LocationRow.
 */
#include "jobdb/LocationTable.h"

#include "jobdb/DBUtility.h"
#include "jobdb/TableNames.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

namespace jobdb::LocationTable {

using TableSupport::withTable;
static constexpr const char* kTable = TableNames::kLocations;

namespace {

// The lambda reads columns 0, 1 and 2 in the order both SELECTs name them: ROWID, P_LOCATION,
// NAME. Clearing first means a success holds only this query's rows.
bool listWhere(sqlite3* db, CancelSource* cancel, LocationRowArray& rows, std::string_view sql,
               DBUtility::Params params) {
    rows.clear();
    const bool ok = TableSupport::list(db, cancel, kTable, sql, params, 3, [&](sqlite3_stmt* statement) {
        rows.push_back(LocationRow{sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1),
                                   DBUtility::columnText(statement, 2)});
    });
    // A failed listing swaps the array with an empty one, which drops the partial rows and the
    // storage listAll reserved, so the caller never sees half a list.
    if (!ok) LocationRowArray().swap(rows);
    return ok;
}

} // namespace

bool create(sqlite3* db, CancelSource*) {
    // The table names are fixed, so each text is built once.
    static const std::string sql =
        withTable("CREATE TABLE IF NOT EXISTS %s (P_LOCATION INTEGER NOT NULL, NAME TEXT NOT "
                  "NULL, UNIQUE (P_LOCATION, NAME));",
                  kTable);
    return DBUtility::exec(db, sql);
}

bool insert(sqlite3* db, CancelSource* cancel, std::int64_t parentLocationId, std::string_view name,
            std::int64_t& rowId) {
    // Making the table on every call lets a single insert work on a job that has never held a
    // location.
    return create(db, cancel) && insertRow(db, cancel, parentLocationId, name, rowId);
}

bool insertRow(sqlite3* db, CancelSource* cancel, std::int64_t parentLocationId, std::string_view name,
               std::int64_t& rowId) {
    // The values bind in placeholder order, so NAME comes first and P_LOCATION second, although
    // the table declares P_LOCATION first.
    const SqlValue params[] = {sqlText(name), parentLocationId};
    static const std::string sql = withTable("INSERT INTO %s (NAME, P_LOCATION) VALUES (?, ?);", kTable);
    return TableSupport::insert(db, cancel, sql, params, &rowId);
}

bool update(sqlite3* db, CancelSource*, std::int64_t parentLocationId, std::string_view name,
            std::int64_t rowId) {
    const SqlValue params[] = {sqlText(name), parentLocationId, rowId};
    // This statement text is rebuilt on each call and the table is not created first, so on a job
    // without the table the UPDATE itself fails.
    return DBUtility::exec(db, withTable("UPDATE %s SET NAME=?, P_LOCATION=? WHERE ROWID=?;", kTable),
                           params);
}

bool remove(sqlite3* db, CancelSource* cancel, std::int64_t rowId) {
    // The stop check comes after create, so a cancelled removal may still have made the table.
    if (!create(db, cancel) || stopRequested(cancel)) return false;
    return DBUtility::deleteByRowid(db, kTable, rowId);
}

bool list(sqlite3* db, CancelSource* cancel, LocationRowArray& rows, std::int64_t parentLocationId) {
    // The single parent id is bound as a one-element parameter span.
    const SqlValue param = parentLocationId;
    return listWhere(
        db, cancel, rows,
        withTable("SELECT ROWID, P_LOCATION, NAME from %s WHERE P_LOCATION=? ORDER BY NAME;", kTable),
        DBUtility::Params(&param, 1));
}

bool listAll(sqlite3* db, CancelSource* cancel, LocationRowArray& rows) {
    // Room for every row at once: a growing array would move the rows it holds on every growth and
    // touch fresh memory each time (a job's tree can hold tens of thousands of rows).
    rows.reserve(TableSupport::roomForRows(db, kTable));
    return listWhere(db, cancel, rows,
                     withTable("SELECT ROWID, P_LOCATION, NAME from %s ORDER BY NAME;", kTable), {});
}

} // namespace jobdb::LocationTable
