/*
 * Builds and runs the SQL for T_TARGETS: create, insert, update, delete and name-ordered listing,
 * each reduced to a bool result from TableSupport and DBUtility calls. Listing reads five columns
 * per row through readRow, which normalises the mask, and listWhere, which leaves the array empty
 * when a query fails. insert makes the table first, while insertRow expects it to exist already.
 */
#include "jobdb/TargetTable.h"

#include "jobdb/DBUtility.h"
#include "jobdb/TableNames.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

namespace jobdb::TargetTable {

using TableSupport::withTable;
static constexpr const char* kTable = TableNames::kTargets;

namespace {

// A TYPE 0 row keeps its mask only inside 0..255, so a stored 300 or -1 lists as 0; any other TYPE
// lists 0 whatever AVAIL_WIRES holds.
TargetRow readRow(sqlite3_stmt* statement) {
    TargetRow row;
    row.rowId = sqlite3_column_int64(statement, 0);
    row.locationId = sqlite3_column_int64(statement, 1);
    row.name = DBUtility::columnText(statement, 2);
    row.type = sqlite3_column_int(statement, 3);
    if (row.type == 0) {
        const sqlite3_int64 mask = sqlite3_column_int64(statement, 4);
        row.availableWires = (mask >= 0 && mask <= 255) ? static_cast<std::int32_t>(mask) : 0;
    } else {
        row.availableWires = 0;
    }
    return row;
}

bool listWhere(sqlite3* db, CancelSource* cancel, TargetRowArray& rows, std::string_view sql,
               DBUtility::Params params) {
    rows.clear();
    const bool ok = TableSupport::list(db, cancel, kTable, sql, params, 5,
                                       [&](sqlite3_stmt* statement) { rows.push_back(readRow(statement)); });
    // Swapping with a fresh array drops rows read before the failure and the capacity listAll
    // reserved, so a failed list holds nothing.
    if (!ok) TargetRowArray().swap(rows);
    return ok;
}

} // namespace

bool create(sqlite3* db, CancelSource*) {
    // The table names are fixed, so each text is built once.
    static const std::string sql =
        withTable("CREATE TABLE IF NOT EXISTS %s (P_LOCATION INTEGER NOT NULL, NAME TEXT NOT "
                  "NULL, TYPE INTEGER NOT NULL, AVAIL_WIRES INTEGER NOT NULL, UNIQUE "
                  "(P_LOCATION, NAME));",
                  kTable);
    return DBUtility::exec(db, sql);
}

bool insert(sqlite3* db, CancelSource* cancel, std::int64_t locationId, std::string_view name,
            std::int32_t type, std::int32_t availableWires, std::int64_t& rowId) {
    return create(db, cancel) && insertRow(db, cancel, locationId, name, type, availableWires, rowId);
}

bool insertRow(sqlite3* db, CancelSource* cancel, std::int64_t locationId, std::string_view name,
               std::int32_t type, std::int32_t availableWires, std::int64_t& rowId) {
    // The values follow the statement's column order: name binds NAME, then P_LOCATION, TYPE and
    // AVAIL_WIRES.
    const SqlValue params[] = {sqlText(name), locationId, type, availableWires};
    static const std::string sql =
        withTable("INSERT INTO %s (NAME, P_LOCATION, TYPE, AVAIL_WIRES) VALUES (?, ?, ?, ?);", kTable);
    return TableSupport::insert(db, cancel, sql, params, &rowId);
}

bool update(sqlite3* db, CancelSource*, std::int64_t locationId, std::string_view name,
            std::int32_t availableWires, std::int64_t rowId) {
    // TYPE is not among the set columns, so a target keeps its kind through every update.
    const SqlValue params[] = {sqlText(name), locationId, availableWires, rowId};
    return DBUtility::exec(
        db, withTable("UPDATE %s SET NAME=?, P_LOCATION=?, AVAIL_WIRES=? WHERE ROWID=?;", kTable), params);
}

bool remove(sqlite3* db, CancelSource* cancel, std::int64_t rowId) {
    // Creating first lets a delete on a file without the table run instead of failing on it; a
    // pending stop returns false before anything is deleted.
    if (!create(db, cancel) || stopRequested(cancel)) return false;
    return DBUtility::deleteByRowid(db, kTable, rowId);
}

bool list(sqlite3* db, CancelSource* cancel, TargetRowArray& rows, std::int64_t locationId) {
    // The single bound value selects by P_LOCATION; 0 gives the targets at the top of the tree.
    const SqlValue param = locationId;
    return listWhere(
        db, cancel, rows,
        withTable(
            "SELECT ROWID, P_LOCATION, NAME, TYPE, AVAIL_WIRES from %s WHERE P_LOCATION=? ORDER BY NAME;",
            kTable),
        DBUtility::Params(&param, 1));
}

bool listAll(sqlite3* db, CancelSource* cancel, TargetRowArray& rows) {
    // Room for every row at once: a growing array would move the rows it holds on every growth and
    // touch fresh memory each time (a job's tree can hold tens of thousands of rows).
    rows.reserve(TableSupport::roomForRows(db, kTable));
    return listWhere(
        db, cancel, rows,
        withTable("SELECT ROWID, P_LOCATION, NAME, TYPE, AVAIL_WIRES from %s ORDER BY NAME;", kTable), {});
}

} // namespace jobdb::TargetTable
