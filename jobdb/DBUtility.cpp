/*
 * Thin, stateless wrappers that every table class uses to reach SQLite. Statements for exec and
 * query come from StatementCache, are bound and stepped, and are handed back to the cache on every
 * path, including failures. SQL text and text values are converted from UTF-8 to UTF-16 before
 * they reach SQLite, and column text is converted back. Transaction and savepoint verbs run as
 * plain sqlite3_exec calls. Timestamps are written and validated as 17-digit strings, and
 * connections open with a busy timeout already set.
 */
#include "jobdb/DBUtility.h"

#include "jobdb/StatementCache.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceClock.h"
#include "platform/base/Utf16.h"

#include <sqlite3.h>

#include <cstdio>
#include <type_traits>

namespace jobdb::DBUtility {

namespace {

// A statement with no connection, or a connection without a message, prints an empty message
// rather than passing null to the format.
void reportStepError(sqlite3_stmt* statement) {
    sqlite3* db = statement ? sqlite3_db_handle(statement) : nullptr;
    const char* message = db ? sqlite3_errmsg(db) : nullptr;
    plat::debugRaw("STEP ERROR: %s\r\n", message ? message : "");
}

// Parameter indexes are 1-based. The result is false when SQLite rejects the bind, for example
// when the index is larger than the statement's parameter count.
bool bindOne(sqlite3_stmt* statement, int index, const SqlValue& value) {
    return std::visit(
        [&](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, SqlNull>) {
                return sqlite3_bind_null(statement, index) == SQLITE_OK;
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                return sqlite3_bind_int(statement, index, v) == SQLITE_OK;
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return sqlite3_bind_int64(statement, index, v) == SQLITE_OK;
            } else if constexpr (std::is_same_v<T, SqlText>) {
                // The length passed is in bytes, not characters: "ab" becomes 2 UTF-16 units, so 4
                // is passed. SQLITE_TRANSIENT makes SQLite copy the text, because the local wide
                // string is destroyed when the lambda returns.
                const std::u16string wide = plat::Utf16::fromUtf8(v.text);
                return sqlite3_bind_text16(statement, index, wide.data(),
                                           static_cast<int>(wide.size() * sizeof(char16_t)),
                                           SQLITE_TRANSIENT) == SQLITE_OK;
            } else {
                // A blob with no data pointer is stored as SQL NULL, not as an empty blob.
                // Otherwise SQLITE_TRANSIENT copies the bytes, so the caller's buffer only has to
                // live until the bind returns.
                if (!v.data) return sqlite3_bind_null(statement, index) == SQLITE_OK;
                return sqlite3_bind_blob64(statement, index, v.data, v.size, SQLITE_TRANSIENT) == SQLITE_OK;
            }
        },
        value);
}

// Used for the fixed transaction texts only. These statements are not cached and take no
// parameters, so sqlite3_exec runs them in one call.
bool execPlain(sqlite3* db, const char* sql) {
    if (!db) return false;
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Two digits of text at i as a number; -1 when either is not a digit.
int twoDigits(std::string_view t, std::size_t i) {
    // Precondition: i + 1 must be inside t. parseTimestamp calls this only after it has checked
    // that the size is 17.
    if (t[i] < '0' || t[i] > '9' || t[i + 1] < '0' || t[i + 1] > '9') return -1;
    return (t[i] - '0') * 10 + (t[i + 1] - '0');
}

bool inRange(char c, char lo, char hi) {
    return c >= lo && c <= hi;
}

} // namespace

// *out is cleared before anything else, so a caller that finalizes *out after a failure finalizes
// null rather than a stale handle.
bool prepare(sqlite3* db, std::string_view sql, sqlite3_stmt** out) {
    if (!out) return false;
    *out = nullptr;
    if (!db) return false;
    const std::u16string wide = plat::Utf16::fromUtf8(sql);
    sqlite3_stmt* statement = nullptr;
    // The length -1 makes SQLite read up to the terminator that c_str supplies. SQLITE_OK with a
    // null statement, which happens for empty or comment-only text, is treated as failure.
    const int rc = sqlite3_prepare16_v2(db, wide.c_str(), -1, &statement, nullptr);
    if (rc != SQLITE_OK || !statement) {
        if (statement) sqlite3_finalize(statement);
        return false;
    }
    *out = statement;
    return true;
}

void finalize(sqlite3_stmt* statement) {
    if (statement) sqlite3_finalize(statement);
}

bool bind(sqlite3_stmt* statement, Params params) {
    if (!statement) return false;
    // Values bind in span order to parameters 1, 2, and so on. Binding stops at the first failure,
    // and any earlier bindings stay on the statement.
    int index = 1;
    for (const SqlValue& value : params) {
        if (!bindOne(statement, index++, value)) return false;
    }
    return true;
}

// When the step fails, done is left as the caller set it. The return value, not done, tells the
// caller that the step failed.
bool step(sqlite3_stmt* statement, bool& done) {
    if (!statement) return false;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        done = false;
        return true;
    }
    if (rc == SQLITE_DONE) {
        done = true;
        return true;
    }
    reportStepError(statement);
    return false;
}

// A statement that yields a row also counts as failure, because only a first step that reaches
// SQLITE_DONE makes ok true. The statement is released to the cache whether the bind or the step
// failed.
bool exec(sqlite3* db, std::string_view sql, Params params) {
    sqlite3_stmt* statement = StatementCache::acquire(db, sql);
    if (!statement) return false;
    bool done = false;
    const bool ok = bind(statement, params) && step(statement, done) && done;
    StatementCache::release(db, sql, statement);
    return ok;
}

bool exec(sqlite3* db, std::string_view sql, std::initializer_list<SqlValue> params) {
    return exec(db, sql, Params(params.begin(), params.size()));
}

bool begin(sqlite3* db) {
    return execPlain(db, "BEGIN;");
}
bool commit(sqlite3* db) {
    return execPlain(db, "COMMIT;");
}
bool rollback(sqlite3* db) {
    return execPlain(db, "ROLLBACK;");
}
bool savepoint(sqlite3* db) {
    return execPlain(db, "SAVEPOINT operation;");
}
bool release(sqlite3* db) {
    return execPlain(db, "RELEASE operation;");
}
// ROLLBACK TO undoes the savepoint's writes but keeps the savepoint open, so RELEASE still has to
// end it. RELEASE is tried even when the rollback failed, and the result is true only when both
// succeed.
bool rollbackToSavepoint(sqlite3* db) {
    const bool undone = execPlain(db, "ROLLBACK TO operation;");
    return execPlain(db, "RELEASE operation;") && undone;
}
bool inTransaction(sqlite3* db) {
    // SQLite reports autocommit as 0 exactly while BEGIN or a savepoint has a transaction open.
    return db != nullptr && sqlite3_get_autocommit(db) == 0;
}

std::string makeTimestamp(const plat::SystemTime& t) {
    char text[64];
    // For example, 5 March 2024 at 14:07:09.042 becomes "20240305140709042". The result has 17
    // digits only when each field fits its width.
    std::snprintf(text, sizeof text, "%4d%02d%02d%02d%02d%02d%03d", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond, t.wMilliseconds);
    return text;
}

void makeTimestamp(std::string& out) {
    const plat::SystemTime local = plat::DeviceClock::instance().getLocalTime();
    // The comparison of local and system time is printed only when debug output is on. Only the
    // local time is stored.
    if (plat::DebugOutput::enabled()) {
        const plat::SystemTime sys = plat::DeviceClock::instance().getSystemTime();
        plat::debugRaw("DBUtility:: LOC: %d/%d/%d::%02d:%02d:%02d ; SYS: %d/%d/%d::%02d:%02d:%02d\r\n",
                       local.wMonth, local.wDay, local.wYear, local.wHour, local.wMinute, local.wSecond,
                       sys.wMonth, sys.wDay, sys.wYear, sys.wHour, sys.wMinute, sys.wSecond);
    }
    out = makeTimestamp(local);
}

// Each leading digit is range-checked before its two-digit value. For example, a month of "2x"
// fails at its first digit, and "13" passes that check but fails the test that the month is at
// most 12.
bool parseTimestamp(std::string_view t, plat::SystemTime& out) {
    if (t.size() != 17) return false;
    if (!inRange(t[0], '1', '2')) return false;
    for (std::size_t i = 1; i < 4; ++i)
        if (!inRange(t[i], '0', '9')) return false;
    const int year = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
    if (year < 1995 || year > 2199) return false;
    if (!inRange(t[4], '0', '1')) return false;
    const int month = twoDigits(t, 4);
    if (month < 1 || month > 12) return false;
    if (!inRange(t[6], '0', '3')) return false;
    const int day = twoDigits(t, 6);
    if (day < 1 || day > 31) return false;
    if (!inRange(t[8], '0', '2')) return false;
    const int hour = twoDigits(t, 8);
    if (hour < 0 || hour > 23) return false;
    // First digits of 0 to 5 bound minutes and seconds at 59. The -1 test below catches a second
    // character that is not a digit.
    if (!inRange(t[10], '0', '5') || !inRange(t[12], '0', '5')) return false;
    const int minute = twoDigits(t, 10);
    const int second = twoDigits(t, 12);
    if (minute < 0 || second < 0) return false;
    for (std::size_t i = 14; i < 17; ++i)
        if (!inRange(t[i], '0', '9')) return false;
    const int millis = (t[14] - '0') * 100 + (t[15] - '0') * 10 + (t[16] - '0');
    // Fields are written only after every check has passed, so a rejected text leaves out as it
    // was.
    out.wYear = static_cast<std::uint16_t>(year);
    out.wMonth = static_cast<std::uint16_t>(month);
    out.wDay = static_cast<std::uint16_t>(day);
    out.wHour = static_cast<std::uint16_t>(hour);
    out.wMinute = static_cast<std::uint16_t>(minute);
    out.wSecond = static_cast<std::uint16_t>(second);
    out.wMilliseconds = static_cast<std::uint16_t>(millis);
    return true;
}

void escapeQuotes(std::string& out, std::string_view in) {
    if (in.empty()) return;
    out.clear();
    out.reserve(in.size() + 4);
    // For example, O'Neil becomes O''Neil, which can then be placed inside a single-quoted SQL
    // literal.
    for (char c : in) {
        out += c;
        if (c == '\'') out += '\'';
    }
}

// The table and condition are pasted in as text, and only the values are bound. For example,
// deleteById(db, "T", "JID", 7) runs "DELETE FROM T WHERE JID=?;" with 7 bound.
bool deleteWhere(sqlite3* db, std::string_view table, std::string_view condition, Params params) {
    std::string sql = "DELETE FROM ";
    sql.append(table).append(" WHERE ").append(condition).append(";");
    return exec(db, sql, params);
}

bool deleteById(sqlite3* db, std::string_view table, std::string_view column, std::int64_t id) {
    std::string condition(column);
    condition += "=?";
    const SqlValue value = id;
    return deleteWhere(db, table, condition, Params(&value, 1));
}

bool deleteByRowid(sqlite3* db, std::string_view table, std::int64_t id) {
    return deleteById(db, table, "rowid", id);
}

namespace {

sqlite3* openWith(const std::string& hostPath, int flags) {
    sqlite3* db = nullptr;
    // SQLite can hand back a connection even when opening fails, so it is closed here. The busy
    // timeout is set on every successful open.
    if (sqlite3_open_v2(hostPath.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        if (db) sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

} // namespace

sqlite3* open(const std::string& hostPath) {
    sqlite3* db = openWith(hostPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Takes effect only while the file is still empty: new files are UTF-16le like the device's.
    // On anything else (an existing database, or a file that is not one) it does nothing here.
    if (db) sqlite3_exec(db, "PRAGMA encoding = 'UTF-16le';", nullptr, nullptr, nullptr);
    return db;
}

sqlite3* openExisting(const std::string& hostPath) {
    return openWith(hostPath, SQLITE_OPEN_READWRITE);
}

sqlite3* openForOneThreadAtATime(const std::string& hostPath) {
    return openWith(hostPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
}

void setBusyTimeout(sqlite3* db, int milliseconds) {
    if (db) sqlite3_busy_timeout(db, milliseconds);
}

void close(sqlite3* db) {
    if (db) sqlite3_close(db);
}

// The cancel source is asked before each step. A stop, a failed step or a handler that returns
// false sets ok to false and ends the loop. The statement goes back to the cache on every path.
bool query(sqlite3* db, CancelSource* cancel, std::string_view sql, RowHandler& handler, Params params) {
    if (!db) return false;
    sqlite3_stmt* statement = StatementCache::acquire(db, sql);
    if (!statement) return false;
    bool ok = bind(statement, params);
    while (ok) {
        if (stopRequested(cancel)) {
            ok = false;
            break;
        }
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            // Rejecting a row does not break at once. The while condition sees ok is false and
            // stops before the next step.
            if (!handler.handleRow(cancel, statement)) ok = false;
        } else if (rc == SQLITE_DONE) {
            break;
        } else {
            reportStepError(statement);
            ok = false;
        }
    }
    StatementCache::release(db, sql, statement);
    return ok;
}

bool query(sqlite3* db, CancelSource* cancel, std::string_view sql, RowHandler& handler,
           std::initializer_list<SqlValue> params) {
    return query(db, cancel, sql, handler, Params(params.begin(), params.size()));
}

std::string columnText(sqlite3_stmt* statement, int column) {
    // The text is read before its byte count, so the count describes the UTF-16 form. Dividing the
    // bytes by 2 gives the number of char16_t units.
    const void* text = sqlite3_column_text16(statement, column);
    if (!text) return {};
    const int bytes = sqlite3_column_bytes16(statement, column);
    return plat::Utf16::toUtf8(
        std::u16string_view(static_cast<const char16_t*>(text), static_cast<std::size_t>(bytes) / 2));
}

std::string columnBlob(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    // Both a NULL and a zero-length blob come back as an empty string.
    if (!data || bytes <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(bytes));
}

bool tableExists(sqlite3* db, std::string_view table, bool& exists) {
    exists = false;
    bool found = false;
    RowFunction seen([&](sqlite3_stmt*) {
        found = true;
        return true;
    });
    // No cancel source is passed. The handler only records that a row came back, so the table
    // exists when one row names it.
    if (!query(db, nullptr, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?;", seen,
               {sqlText(table)}))
        return false;
    exists = found;
    return true;
}

std::string errorMessage(sqlite3* db) {
    // A connection whose last call succeeded gives an empty string rather than SQLite's "not an
    // error" text.
    if (!db || sqlite3_errcode(db) == SQLITE_OK) return {};
    return sqlite3_errmsg(db);
}

} // namespace jobdb::DBUtility
