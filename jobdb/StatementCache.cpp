/*
 * Keeps a per-thread stack of caches linked through previous_, with innermost as its top:
 * constructing a cache pushes it, and destroying it finalizes its statements and pops it. Caches
 * must therefore be destroyed in reverse order of creation, on the thread that made them. acquire
 * finds the nearest cache for the connection and hands out its statement for the text, marking it
 * busy. release resets that statement and clears its bindings for reuse, and finalizes any
 * statement the cache does not hold.
 */
#include "jobdb/StatementCache.h"

#include "jobdb/DBUtility.h"

#include <sqlite3.h>

namespace jobdb {

namespace {
thread_local StatementCache* innermost = nullptr;
} // namespace

StatementCache::StatementCache(sqlite3* db) : db_(db), previous_(innermost) {
    innermost = this;
}

StatementCache::~StatementCache() {
    for (auto& [sql, entry] : entries_)
        sqlite3_finalize(entry.statement);
    innermost = previous_;
}

StatementCache* StatementCache::find(sqlite3* db) {
    for (StatementCache* c = innermost; c; c = c->previous_)
        if (c->db_ == db) return c;
    return nullptr;
}

sqlite3_stmt* StatementCache::acquire(sqlite3* db, std::string_view sql) {
    // A null connection or a thread with no cache for db falls back to preparing a fresh statement
    // per call.
    StatementCache* cache = db ? find(db) : nullptr;
    sqlite3_stmt* statement = nullptr;
    if (!cache) return DBUtility::prepare(db, sql, &statement) ? statement : nullptr;
    auto it = cache->entries_.find(sql);
    if (it != cache->entries_.end()) {
        // A busy entry is still being stepped by an outer caller, so a separate statement is
        // prepared; on release its pointer differs from the entry's, so it is finalized.
        if (it->second.busy) return DBUtility::prepare(db, sql, &statement) ? statement : nullptr;
        it->second.busy = true;
        return it->second.statement;
    }
    if (!DBUtility::prepare(db, sql, &statement)) return nullptr;
    cache->entries_.emplace(std::string(sql), Entry{statement, true});
    return statement;
}

void StatementCache::release(sqlite3* db, std::string_view sql, sqlite3_stmt* statement) {
    if (!statement) return;
    StatementCache* cache = db ? find(db) : nullptr;
    if (cache) {
        auto it = cache->entries_.find(sql);
        // Only the exact statement stored for this text is kept; any other pointer, even for the
        // same text, is finalized.
        if (it != cache->entries_.end() && it->second.statement == statement) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            it->second.busy = false;
            return;
        }
    }
    sqlite3_finalize(statement);
}

} // namespace jobdb
