#pragma once
// The steps every table function shares: statements from program text with "%s" for a table name
// from the fixed list, the cancel check before a write, inserts that hand back the new row id, and
// listings that read only tables the file has.

#include "jobdb/CancelSource.h"
#include "jobdb/DBUtility.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace jobdb::TableSupport {

std::string withTable(std::string_view pattern, std::string_view table);

// Asks the cancel source, then runs the statement.
bool write(sqlite3* db, CancelSource* cancel, std::string_view sql, DBUtility::Params params);

// Asks the cancel source, runs the INSERT, asks again (the out id is left alone when a stop came),
// then stores the new row id. A name that is already taken under the same parent fails with
// "already exists" in the debug output: the old row is never replaced.
bool insert(sqlite3* db, CancelSource* cancel, std::string_view sql, DBUtility::Params params,
            std::int64_t* outRowId);

// Runs a listing; each row must have `columns` columns. A table that the file does not hold lists
// as empty (reading never creates tables). The cancel source is asked before each row.
bool list(sqlite3* db, CancelSource* cancel, std::string_view table, std::string_view sql,
          DBUtility::Params params, int columns, const std::function<void(sqlite3_stmt*)>& onRow);

// The table's row count into out; fails when the file lacks the table or the count does not fit.
bool countRows(sqlite3* db, std::string_view table, int& out);

// How many rows a listing of the whole table makes room for at once: its largest row id, found by one
// seek to the end of the table, where a count reads every page of it (some ms for a site's wires,
// pages the listing then reads again). The row ids of a job's tables are positive, so it is at least
// the count; rows deleted below it make it more. 0 (room made as rows come) when the table is missing,
// empty or its largest id beyond any job's size.
std::size_t roomForRows(sqlite3* db, std::string_view table);

} // namespace jobdb::TableSupport
