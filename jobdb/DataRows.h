#pragma once
// The steps every data table of the manual-run and sequence tables shares: one prepared statement
// per table, bound, stepped and reset per cell; one SELECT per table on the parent row's id; the
// cancel source asked between cells and rows.

#include "jobdb/CancelSource.h"
#include "jobdb/DataTableLayout.h"
#include "jobdb/DataTableSql.h"
#include "jobdb/SqlValue.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace jobdb::DataRows {

// Fills the parameters after the RIID for one cell; false leaves the cell out (it has no label).
using CellFn = std::function<bool(int cell, std::vector<SqlValue>& params)>;
// Writes cells 0..count-1 through the INSERT (its first parameter is the RIID); true when every cell
// was written or left out and no stop came.
bool write(sqlite3* db, CancelSource* cancel, std::string_view insertSql, std::int64_t riid, int count,
           const CellFn& cell);

// Reads every row of the SELECT whose one parameter is the RIID; the handler gives false to fail.
bool read(sqlite3* db, CancelSource* cancel, std::string_view selectSql, std::int64_t riid,
          const std::function<bool(sqlite3_stmt*)>& row);

// The pair cell of a row whose columns 0 and 1 are PRI and SEC; false for a row without a cell.
bool pairOf(sqlite3_stmt* statement, int& pair);

// Column helpers: integers as 64-bit, a blob's bytes and size (null and 0 for NULL).
std::int64_t integer(sqlite3_stmt* statement, int column);
const std::uint8_t* blob(sqlite3_stmt* statement, int column, int& size);

// Appends the key columns of a cell; false when the cell has no label under the mode.
bool pushKey(CellKey key, int mode, int cell, std::vector<SqlValue>& params);
// The cell a read row names; false for a row without a cell of ours.
bool cellOf(CellKey key, sqlite3_stmt* statement, int& cell);

// Runs a described table's CREATE.
bool createTable(sqlite3* db, const char* table, CellKey key, std::span<const Column> columns);

// Every cell of a described table through one prepared INSERT.
template <typename Source>
bool writeTable(sqlite3* db, CancelSource* cancel, const DataTableLayout<Source>& layout, std::int64_t riid,
                const Source& source) {
    std::vector<std::uint8_t> buffer;
    return write(db, cancel, DataTableSql::insert(layout.table, layout.key, layout.columns), riid,
                 layout.cells, [&](int cell, std::vector<SqlValue>& params) {
                     if (!pushKey(layout.key, layout.mode, cell, params)) return false;
                     CellRow row{params, buffer};
                     return layout.put(source, cell, row);
                 });
}

// Every row of a described table under the parent row; store(cell, values) says what became of it.
template <typename Store>
bool readTable(sqlite3* db, CancelSource* cancel, const char* table, CellKey key,
               std::span<const Column> columns, std::int64_t riid, Store&& store) {
    return read(db, cancel, DataTableSql::select(table, key, columns), riid, [&](sqlite3_stmt* statement) {
        int cell = 0;
        if (!cellOf(key, statement, cell)) return true;
        return store(cell, CellValues{statement, DataTableSql::keyColumns(key)}) != RowUse::Failed;
    });
}

} // namespace jobdb::DataRows
