#pragma once
// A read that takes many statements runs inside one read transaction: the file is locked once rather
// than once a statement, and every statement sees the same state of it. Nothing is opened when the
// connection is already inside a transaction; what it opened it commits when it goes.

struct sqlite3;

namespace jobdb {

class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* db_;
    bool open_ = false;
};

} // namespace jobdb
