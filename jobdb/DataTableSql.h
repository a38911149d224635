#pragma once
// The statements of a described data table (DataTableLayout): RIID, the key columns, then the value
// columns in their order. The CREATE text is what the job files hold in their schema, so it is built
// exactly as the device's texts read ("RIID INTEGER NOT NULL, PRI INTEGER NOT NULL, ..., UNIQUE (RIID,
// PRI, SEC)"); INSERT and SELECT name the columns in the same order.

#include "jobdb/DataTableLayout.h"

#include <span>
#include <string>

namespace jobdb::DataTableSql {

std::string create(const char* table, CellKey key, std::span<const Column> columns);
std::string insert(const char* table, CellKey key, std::span<const Column> columns);
// "SELECT <key columns>, <value columns> FROM <table> WHERE RIID=?;"
std::string select(const char* table, CellKey key, std::span<const Column> columns);
// The number of key columns a SELECT row starts with.
int keyColumns(CellKey key);

} // namespace jobdb::DataTableSql
