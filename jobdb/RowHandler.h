#pragma once
// The receiver of a query's rows: returns true to go on, false to stop the query.

#include "jobdb/CancelSource.h"

#include <functional>

struct sqlite3_stmt;

namespace jobdb {

class RowHandler {
public:
    virtual ~RowHandler() = default;
    virtual bool handleRow(CancelSource* cancel, sqlite3_stmt* statement) = 0;
};

// A row handler over a callable, for the many one-off readers.
class RowFunction : public RowHandler {
public:
    explicit RowFunction(std::function<bool(sqlite3_stmt*)> fn) : fn_(std::move(fn)) {}
    bool handleRow(CancelSource*, sqlite3_stmt* statement) override { return fn_(statement); }

private:
    std::function<bool(sqlite3_stmt*)> fn_;
};

} // namespace jobdb
