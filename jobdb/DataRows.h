#pragma once
// The steps every data table of the manual-run and sequence tables shares: one prepared statement
// per table, bound, stepped and reset per cell; one SELECT per table on the parent row's id; the
// cancel source asked between cells and rows.

#include "jobdb/CancelSource.h"
#include "jobdb/SqlValue.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace jobdb::DataRows {

// Runs the CREATE text for each table, asking the cancel source after each.
bool createAll(sqlite3* db, CancelSource* cancel, std::string_view createSql,
               std::initializer_list<const char*> tables);
// "DELETE FROM <table> WHERE RIID=?" on each table; asks the cancel source after each when askCancel.
bool deleteByRiid(sqlite3* db, CancelSource* cancel, std::initializer_list<const char*> tables,
                  std::int64_t riid, bool askCancel = true);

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
// Appends PRI and SEC of a pair cell labelled as a pair of the eight wires; false when it has none.
bool pushPairLabel(int cell, std::vector<SqlValue>& params);

// Column helpers: integers as 64-bit, a blob's bytes and size (null and 0 for NULL).
std::int64_t integer(sqlite3_stmt* statement, int column);
const std::uint8_t* blob(sqlite3_stmt* statement, int column, int& size);

} // namespace jobdb::DataRows
