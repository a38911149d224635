/*
 * Reads a row's value columns with indexes offset past the key columns given by first.
 */
#include "jobdb/DataTableLayout.h"

#include "jobdb/DataRows.h"

namespace jobdb {

std::int64_t CellValues::integer(int column) const {
    return DataRows::integer(statement, first + column);
}

const std::uint8_t* CellValues::blob(int column, int& size) const {
    return DataRows::blob(statement, first + column, size);
}

} // namespace jobdb
