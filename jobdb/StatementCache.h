#pragma once
// Prepared statements kept for the length of one database operation on one connection: while a cache
// is alive on a thread, the statements DBUtility runs on its connection are prepared once and reused
// (reset and unbound between uses) instead of being prepared and finalized for every row. A nested
// use of the same text while the statement is still stepping gets a statement of its own.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace jobdb {

class StatementCache {
public:
    explicit StatementCache(sqlite3* db);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A statement for sql on db: a cached one when this thread has a cache for db, else a fresh one.
    // Null when it does not prepare. Every statement taken is handed back with release.
    static sqlite3_stmt* acquire(sqlite3* db, std::string_view sql);
    static void release(sqlite3* db, std::string_view sql, sqlite3_stmt* statement);

private:
    struct Entry {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
    };
    // Looked up by the statement's text as given, without copying it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    static StatementCache* find(sqlite3* db);

    sqlite3* db_;
    StatementCache* previous_;
    std::unordered_map<std::string, Entry, TextHash, std::equal_to<>> entries_;
};

} // namespace jobdb
