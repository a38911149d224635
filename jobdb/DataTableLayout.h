#pragma once
// One data table of a test family, described once: its name, how its rows are keyed (a wire pair
// under a pair mode, a wire, or one row per parent), its value columns with their SQL types as the job
// files hold them, and the accessors that move one cell between a row and the family's results
// (a sequence stage's result block or a manual part). The CREATE, INSERT and SELECT texts and the
// row loops come from this description (DataTableSql, DataRows::writeTable / readTable), so the
// sequence and the manual tables of a family cannot drift apart from their description.

#include "jobdb/SqlValue.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct sqlite3_stmt;

namespace jobdb {

// A value column: its name and its declaration exactly as the job files hold it ("INTEGER NOT NULL",
// "BLOB", ...); the schema text is compared byte for byte with files the device wrote.
struct Column {
    const char* name;
    const char* type;
};

// How a data row names its cell, after RIID: PRI and SEC (a wire pair, or a wire against the shield
// or earth lead), PRI alone (a wire), or nothing (one row per parent row).
enum class CellKey { Pair, Wire, Single };

// One cell's values on their way into a row, in column order. The buffer holds bytes a blob points
// at until the row is written.
struct CellRow {
    std::vector<SqlValue>& values;
    std::vector<std::uint8_t>& buffer;

    void add(std::int32_t v) { values.emplace_back(v); }
    void add(std::int64_t v) { values.emplace_back(v); }
    void addNull() { values.emplace_back(SqlNull{}); }
    void addBlob(const void* data, std::size_t size) { values.emplace_back(SqlBlob{data, size}); }
    std::uint8_t* bytes(std::size_t size) {
        if (buffer.size() < size) buffer.resize(size);
        return buffer.data();
    }
};

// A read row's value columns, counted from the first one after the key.
struct CellValues {
    sqlite3_stmt* statement;
    int first;

    std::int64_t integer(int column) const;
    // Null and size 0 for NULL.
    const std::uint8_t* blob(int column, int& size) const;
};

// What became of a read row.
enum class RowUse { Skipped, Stored, Failed };

template <typename Source> struct DataTableLayout {
    const char* table;
    CellKey key;
    int mode;  // the pair mode that labels the cells (CellKey::Pair)
    int cells; // cells 0..cells-1 are written
    std::span<const Column> columns;
    // Appends the cell's values; false writes no row for the cell.
    bool (*put)(const Source& source, int cell, CellRow& row);
    // Stores a row's values into the cell.
    RowUse (*take)(Source& target, int cell, const CellValues& row);
};

} // namespace jobdb
