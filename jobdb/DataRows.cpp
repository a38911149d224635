/*
 * Contains the shared row loops of the data tables. The write function steps one cached INSERT per
 * cell and resets it between cells, while the read function steps a SELECT bound to the parent
 * row's id and hands each row to a callback. pushKey and cellOf convert between cell indexes and
 * PRI/SEC key columns through PairLabels. Both loops ask the cancel source between cells and rows.
 */
#include "jobdb/DataRows.h"

#include "jobdb/DBUtility.h"
#include "jobdb/DataTableSql.h"
#include "jobdb/PairLabels.h"
#include "jobdb/StatementCache.h"

#include <sqlite3.h>

namespace jobdb::DataRows {

bool write(sqlite3* db, CancelSource* cancel, std::string_view insertSql, std::int64_t riid, int count,
           const CellFn& cell) {
    sqlite3_stmt* statement = StatementCache::acquire(db, insertSql);
    if (!statement) return false;
    std::vector<SqlValue> params;
    bool ok = true;
    // params is reused for every cell: it is cleared and starts again with the RIID, so the cell
    // callback appends after parameter 1.
    for (int i = 0; i < count && ok; ++i) {
        if (stopRequested(cancel)) {
            ok = false;
            break;
        }
        params.clear();
        params.emplace_back(riid);
        // A cell with no label is skipped before binding. The statement is neither stepped nor
        // reset for it.
        if (!cell(i, params)) continue;
        bool done = false;
        ok = DBUtility::bind(statement, params) && DBUtility::step(statement, done) && done;
        if (ok && stopRequested(cancel)) ok = false;
        // Reset and clearing the bindings let the same statement take the next cell without
        // carrying over its values. A reset failure also fails the write.
        if (sqlite3_reset(statement) != SQLITE_OK) ok = false;
        sqlite3_clear_bindings(statement);
    }
    StatementCache::release(db, insertSql, statement);
    return ok;
}

bool read(sqlite3* db, CancelSource* cancel, std::string_view selectSql, std::int64_t riid,
          const std::function<bool(sqlite3_stmt*)>& row) {
    sqlite3_stmt* statement = StatementCache::acquire(db, selectSql);
    if (!statement) return false;
    const SqlValue id = riid;
    bool ok = DBUtility::bind(statement, DBUtility::Params(&id, 1));
    while (ok) {
        if (stopRequested(cancel)) {
            ok = false;
            break;
        }
        bool done = false;
        if (!DBUtility::step(statement, done)) {
            ok = false;
            break;
        }
        if (done) break;
        // Stop is asked a second time after a row arrives, so a row is not stored once stop has
        // been requested.
        if (stopRequested(cancel) || !row(statement)) ok = false;
    }
    StatementCache::release(db, selectSql, statement);
    return ok;
}

bool pairOf(sqlite3_stmt* statement, int& pair) {
    return PairLabels::wiresToNaturalPair(static_cast<int>(integer(statement, 0)),
                                          static_cast<int>(integer(statement, 1)), pair);
}

bool pushKey(CellKey key, int mode, int cell, std::vector<SqlValue>& params) {
    switch (key) {
    case CellKey::Pair: {
        int a = 0, b = 0;
        if (!PairLabels::naturalPairToWires(cell, mode, a, b)) return false;
        // Pair keys add two values (PRI, SEC), Wire keys add one, and Single keys add none. This
        // matches keyColumns.
        params.insert(params.end(), {a, b});
        return true;
    }
    case CellKey::Wire:
        params.emplace_back(PairLabels::naturalWireAtPosition(cell));
        return true;
    case CellKey::Single:
        return true;
    }
    return false;
}

bool cellOf(CellKey key, sqlite3_stmt* statement, int& cell) {
    switch (key) {
    case CellKey::Pair:
        return pairOf(statement, cell);
    case CellKey::Wire:
        return PairLabels::naturalPositionOfWire(static_cast<int>(integer(statement, 0)), cell);
    case CellKey::Single:
        cell = 0;
        return true;
    }
    return false;
}

bool createTable(sqlite3* db, const char* table, CellKey key, std::span<const Column> columns) {
    return DBUtility::exec(db, DataTableSql::create(table, key, columns));
}

std::int64_t integer(sqlite3_stmt* statement, int column) {
    return sqlite3_column_int64(statement, column);
}

const std::uint8_t* blob(sqlite3_stmt* statement, int column, int& size) {
    // The type is checked first, so a NULL column yields null and 0 without reading a blob
    // pointer.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
        size = 0;
        return nullptr;
    }
    const void* data = sqlite3_column_blob(statement, column);
    size = sqlite3_column_bytes(statement, column);
    return static_cast<const std::uint8_t*>(data);
}

} // namespace jobdb::DataRows
