#pragma once
// The one thin layer through which every table class talks to SQLite. It keeps no state: free
// functions over connection and statement handles. Results are true for success, never an SQLite
// code. SQL text is handed to SQLite's UTF-16 entry points; every value travels as a bound parameter.

#include "jobdb/CancelSource.h"
#include "jobdb/RowHandler.h"
#include "jobdb/SqlValue.h"
#include "platform/base/SystemTime.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace jobdb::DBUtility {

using Params = std::span<const SqlValue>;

// Sets *out to null first; prepares sql (length -1 semantics: the whole text).
bool prepare(sqlite3* db, std::string_view sql, sqlite3_stmt** out);
void finalize(sqlite3_stmt* statement);
// Binds the values to parameters 1..n; false when a bind fails.
bool bind(sqlite3_stmt* statement, Params params);
// SQLITE_ROW: done = false; SQLITE_DONE: done = true; other codes print "STEP ERROR: %s".
bool step(sqlite3_stmt* statement, bool& done);

// Prepare, bind, one step, finalize: true only when the step ran to SQLITE_DONE.
bool exec(sqlite3* db, std::string_view sql, Params params = {});
bool exec(sqlite3* db, std::string_view sql, std::initializer_list<SqlValue> params);

bool begin(sqlite3* db);
bool commit(sqlite3* db);
bool rollback(sqlite3* db);
// A savepoint inside a transaction already open: released (its writes then stand or fall with the
// transaction) or rolled back to (its own writes undone, the transaction still open).
bool savepoint(sqlite3* db);
bool release(sqlite3* db);
bool rollbackToSavepoint(sqlite3* db);
// A transaction is open on the connection.
bool inTransaction(sqlite3* db);

// The current local time as the 17-digit "%4d%02d%02d%02d%02d%02d%03d".
void makeTimestamp(std::string& out);
std::string makeTimestamp(const plat::SystemTime& local);
// Validates a 17-digit timestamp (years 1995..2199); leaves out untouched on failure.
bool parseTimestamp(std::string_view text, plat::SystemTime& out);

// Single quotes doubled. An empty input leaves out untouched.
void escapeQuotes(std::string& out, std::string_view in);

// "DELETE FROM <table> WHERE <condition>;": the condition is program text; its values are bound.
bool deleteWhere(sqlite3* db, std::string_view table, std::string_view condition, Params params = {});
bool deleteById(sqlite3* db, std::string_view table, std::string_view column, std::int64_t id);
bool deleteByRowid(sqlite3* db, std::string_view table, std::int64_t id);

// Every connection opens the host path's bytes as they stand (a name need not be UTF-8), and waits
// up to kBusyTimeoutMs for another connection's lock (another program's included) before a statement
// gives up busy. Each is null on failure, with nothing left open.
inline constexpr int kBusyTimeoutMs = 5000;
// Opens a database, making the file when there is none: for a file being made. New files are UTF-16le.
sqlite3* open(const std::string& hostPath);
// Opens an existing database; makes nothing when the file is missing.
sqlite3* openExisting(const std::string& hostPath);
// Opens an existing database for a caller that hands the connection from thread to thread itself,
// never to two at once: without SQLite's lock in every call.
sqlite3* openForOneThreadAtATime(const std::string& hostPath);
// How long the connection's statements wait for another's lock; 0 gives up at once.
void setBusyTimeout(sqlite3* db, int milliseconds);
void close(sqlite3* db);

// Runs a SELECT and hands each row to the handler; true when every row was handled and the
// statement ran to its end. The cancel source is asked before every step.
bool query(sqlite3* db, CancelSource* cancel, std::string_view sql, RowHandler& handler, Params params = {});
bool query(sqlite3* db, CancelSource* cancel, std::string_view sql, RowHandler& handler,
           std::initializer_list<SqlValue> params);

// Column readers that never hand back a null pointer: NULL reads as empty text or zero bytes.
std::string columnText(sqlite3_stmt* statement, int column);
std::string columnBlob(sqlite3_stmt* statement, int column);

// The connection's last error message; empty when its last call succeeded or there is no connection.
std::string errorMessage(sqlite3* db);

// Looks the table up in sqlite_master (reads need not create what they read). False when the lookup
// itself failed; then `exists` is false too.
bool tableExists(sqlite3* db, std::string_view table, bool& exists);

} // namespace jobdb::DBUtility
