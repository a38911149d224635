/*
 * Begins only on an autocommit connection and, on destruction, commits what it began, rolling back
 * if that fails.
 */
#include "jobdb/ReadTransaction.h"

#include "jobdb/DBUtility.h"

#include <sqlite3.h>

namespace jobdb {

ReadTransaction::ReadTransaction(sqlite3* db) : db_(db) {
    open_ = db_ && sqlite3_get_autocommit(db_) != 0 && DBUtility::begin(db_);
}

ReadTransaction::~ReadTransaction() {
    if (open_ && !DBUtility::commit(db_)) DBUtility::rollback(db_);
}

} // namespace jobdb
