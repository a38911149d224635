/*
 * Builds a data table's CREATE, INSERT and SELECT texts from its key kind and value columns, in a
 * single shared column order.
 */
#include "jobdb/DataTableSql.h"

namespace jobdb::DataTableSql {

namespace {

const char* keyNames(CellKey key) {
    switch (key) {
    case CellKey::Pair:
        return "PRI, SEC";
    case CellKey::Wire:
        return "PRI";
    case CellKey::Single:
        break;
    }
    return "";
}

// Key names come first. The separator is skipped only when nothing has been written yet, which
// handles Single, whose key list is empty.
std::string names(CellKey key, std::span<const Column> columns) {
    std::string out = keyNames(key);
    for (const Column& c : columns) {
        if (!out.empty()) out += ", ";
        out += c.name;
    }
    return out;
}

} // namespace

int keyColumns(CellKey key) {
    return key == CellKey::Pair ? 2 : key == CellKey::Wire ? 1 : 0;
}

// For table T keyed by Pair with column V "INTEGER NOT NULL", this builds "CREATE TABLE IF NOT
// EXISTS T (RIID INTEGER NOT NULL, PRI INTEGER NOT NULL, SEC INTEGER NOT NULL, V INTEGER NOT NULL,
// UNIQUE (RIID, PRI, SEC));".
std::string create(const char* table, CellKey key, std::span<const Column> columns) {
    std::string sql = "CREATE TABLE IF NOT EXISTS ";
    sql += table;
    sql += " (RIID INTEGER NOT NULL, ";
    if (key != CellKey::Single) sql += "PRI INTEGER NOT NULL, ";
    if (key == CellKey::Pair) sql += "SEC INTEGER NOT NULL, ";
    for (const Column& c : columns) {
        sql += c.name;
        sql += ' ';
        sql += c.type;
        sql += ", ";
    }
    sql += "UNIQUE (RIID";
    if (key != CellKey::Single) sql += ", ";
    sql += keyNames(key);
    sql += "));";
    return sql;
}

std::string insert(const char* table, CellKey key, std::span<const Column> columns) {
    // OR REPLACE together with the UNIQUE key means that writing a cell again replaces its old
    // row.
    std::string sql = "INSERT OR REPLACE INTO ";
    sql += table;
    sql += " (RIID";
    sql += ", " + names(key, columns) + ") VALUES (?";
    // One "?" is already written for the RIID, so Pair with two value columns gets 1 + 2 + 2 = 5
    // placeholders.
    const std::size_t count = static_cast<std::size_t>(keyColumns(key)) + columns.size();
    for (std::size_t i = 0; i < count; ++i)
        sql += ", ?";
    sql += ");";
    return sql;
}

std::string select(const char* table, CellKey key, std::span<const Column> columns) {
    std::string sql = "SELECT " + names(key, columns) + " FROM ";
    sql += table;
    sql += " WHERE RIID=?;";
    return sql;
}

} // namespace jobdb::DataTableSql
