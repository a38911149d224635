/*
 * Keeps a case-insensitive tree of keys and typed values in one SQLite file: reg_keys links each
 * key to its parent's id, and reg_values is keyed by key id and folded value name. Public calls
 * lock the registry's mutex and resolve a backslash path to a key id with findKey. They then
 * either read, or write inside one IMMEDIATE transaction through changeKey, which rolls back on
 * any error. open() creates the schema and, once, the seeded defaults in a single transaction,
 * marked by a 'seeded' row in reg_meta. A process-wide shared pointer names the registry other
 * code should use.
 */
#include "platform/base/Registry.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/FileSync.h"
#include "platform/base/RegistrySeed.h"
#include "platform/base/WriteLog.h"

#include <sqlite3.h>

namespace plat {

namespace {

// The registry that current() hands out, guarded by g_registryMutex; a caller's copy of the
// pointer keeps that registry alive after setCurrent replaces it.
std::mutex g_registryMutex;
std::shared_ptr<Registry> g_currentRegistry;

// Uppercases only ASCII a-z and leaves other bytes as they are: "Run" and "RUN" both fold to
// "RUN", so the unique and primary keys treat them as one name, while the name column keeps the
// spelling first written.
std::string fold(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// One prepared statement, finalized when it goes out of scope.
class Statement {
public:
    // A preparation failure is kept in ok_ rather than reported, so callers chain binds and learn
    // of any failure from step().
    Statement(sqlite3* db, const char* sql) {
        ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return ok_; }
    Statement& bind(int i, std::int64_t v) {
        // Once ok_ is false, later binds are skipped, so the first failure is the one that sticks.
        ok_ = ok_ && sqlite3_bind_int64(stmt_, i, v) == SQLITE_OK;
        return *this;
    }
    Statement& bind(int i, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as fold(name) may be
        // gone before step().
        ok_ = ok_ && sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Statement& bindBlob(int i, const void* data, std::size_t size) {
        // A zero-length blob gets a non-null pointer, so SQLite binds an empty blob instead of
        // NULL, which the NOT NULL data column would refuse.
        ok_ = ok_ && sqlite3_bind_blob(stmt_, i, size ? data : "", static_cast<int>(size),
                                       SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE, or an error code (also when preparing or binding failed).
    int step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    // A NULL column reads as an empty string; the length comes from sqlite3_column_bytes, so
    // embedded zero bytes are kept.
    std::string text(int column) const {
        const auto* p = sqlite3_column_text(stmt_, column);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
    }
    std::vector<std::uint8_t> blob(int column) const {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
        const int n = sqlite3_column_bytes(stmt_, column);
        return p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

// Ids 1 to 4 are the roots, with parent 0; findKey maps a RegRoot to these ids by its distance
// from HKEY_CLASSES_ROOT, so their order follows the RegRoot values.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reg_keys (id INTEGER PRIMARY KEY, parent INTEGER NOT NULL,"
    " name TEXT NOT NULL, fold TEXT NOT NULL, UNIQUE (parent, fold));"
    "CREATE TABLE IF NOT EXISTS reg_values (key INTEGER NOT NULL, name TEXT NOT NULL,"
    " fold TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,"
    " PRIMARY KEY (key, fold));"
    "CREATE TABLE IF NOT EXISTS reg_meta (name TEXT PRIMARY KEY, value INTEGER);"
    "INSERT OR IGNORE INTO reg_keys (id, parent, name, fold) VALUES"
    " (1, 0, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT'),"
    " (2, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),"
    " (3, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE'),"
    " (4, 0, 'HKEY_USERS', 'HKEY_USERS');";

} // namespace

// BEGIN IMMEDIATE now; ROLLBACK unless commit() succeeded.
class Registry::Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so a competing writer waits here, up to the
    // busy time-out, rather than failing at its first write.
    explicit Transaction(const Registry& registry) : registry_(registry) {
        began_ = registry_.exec("BEGIN IMMEDIATE");
    }
    ~Transaction() {
        // Leaving scope without commit(), as each early error return in changeKey and prepareStore
        // does, undoes everything written inside.
        if (began_ && !committed_) registry_.exec("ROLLBACK");
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool began() const { return began_; }
    bool commit() {
        committed_ = began_ && registry_.exec("COMMIT");
        return committed_;
    }

private:
    const Registry& registry_;
    bool began_ = false;
    bool committed_ = false;
};

Registry::~Registry() {
    close();
}

std::filesystem::path Registry::defaultPath(const std::filesystem::path& deviceRoot) {
    return deviceRoot / "windows" / "registry.db";
}

void Registry::setCurrent(std::shared_ptr<Registry> registry) {
    std::lock_guard lock(g_registryMutex);
    g_currentRegistry = std::move(registry);
}

std::shared_ptr<Registry> Registry::current() {
    std::lock_guard lock(g_registryMutex);
    return g_currentRegistry;
}

// While open() runs, the reason goes to openError_ for open() to report, not to the log.
bool Registry::exec(const char* sql) const {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const char* why = message ? message : sqlite3_errstr(rc);
        if (opening_)
            openError_ = why;
        else
            logAlways("Registry::exec", "%s\r\n", why);
        sqlite3_free(message);
        return false;
    }
    return true;
}

std::int32_t Registry::open(const std::filesystem::path& hostPath) {
    std::lock_guard lock(mutex_);
    // Reopening closes any earlier store first; a failure below leaves db_ null, not the old
    // store.
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    openError_.clear();
    std::error_code ec;
    // A failure to create the folder is ignored here; sqlite3_open_v2 then fails and reports it.
    std::filesystem::create_directories(hostPath.parent_path(), ec);
    // Its syncs, as every store's, through the one place a test can hold them.
    FileSync::installForSqlite();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(hostPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite may return a handle even when the open fails; that handle carries the message and
        // is still closed. With no handle, allocation failed.
        openError_ = "cannot open " + hostPath.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return ERROR_CANTOPEN;
    }
    db_ = db;
    // A statement waits up to 5000 milliseconds for another connection's lock before it gives up
    // as busy.
    sqlite3_busy_timeout(db_, 5000);
    opening_ = true;
    const std::int32_t rc = prepareStore();
    opening_ = false;
    if (rc != ERROR_SUCCESS) {
        // The reason exec recorded during preparation, if any, follows the path.
        openError_ = hostPath.string() + " is not usable" + (openError_.empty() ? "" : ": " + openError_);
        sqlite3_close(db_);
        db_ = nullptr;
    }
    return rc;
}

std::string Registry::openError() const {
    std::lock_guard lock(mutex_);
    return openError_;
}

std::int32_t Registry::prepareStore() {
    // Write-ahead logging: readers never wait for a writer; a full sync at each commit keeps every
    // value written, even across a power cut.
    if (!exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;")) return ERROR_BADDB;
    // An already seeded store skips the schema transaction, so a normal open takes no write lock.
    if (isSeeded()) return ERROR_SUCCESS;
    Transaction transaction(*this);
    if (!transaction.began() || !exec(kSchema)) return ERROR_BADDB;
    // Seeding shares the schema's transaction: a store cut off half-seeded is seeded again.
    if (!isSeeded()) {
        if (const std::int32_t rc = seed(); rc != ERROR_SUCCESS) return rc;
    }
    return transaction.commit() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

bool Registry::isSeeded() const {
    // The table is checked first, so a fresh file reads as unseeded.
    Statement table(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'reg_meta'");
    if (table.step() != SQLITE_ROW) return false;
    Statement query(db_, "SELECT value FROM reg_meta WHERE name = 'seeded'");
    return query.step() == SQLITE_ROW;
}

std::int32_t Registry::seed() {
    // Each entry's key path is created as needed; entries marked keyOnly add the key without a
    // value.
    for (const RegistrySeed::Entry& entry : RegistrySeed::deviceDefaults()) {
        std::int64_t key = 0;
        if (const std::int32_t rc = findKey(entry.root, entry.subkey, true, key); rc != ERROR_SUCCESS)
            return rc;
        if (entry.keyOnly) continue;
        if (const std::int32_t rc =
                writeValue(key, entry.name, entry.type, entry.data.data(), entry.data.size());
            rc != ERROR_SUCCESS)
            return rc;
    }
    // The marker row comes last: until the transaction commits, isSeeded() reports false and the
    // next open seeds again.
    return exec("INSERT INTO reg_meta (name, value) VALUES ('seeded', 1)") ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

void Registry::close() {
    std::lock_guard lock(mutex_);
    if (!db_) return;
    // The close writes the journal back into the store and waits for the card.
    WriteLog::Write logged("the registry's close", "every value written stays in the registry's journal");
    // db_ is cleared whatever the result, so a failed close is logged and not tried again.
    const int rc = sqlite3_close(db_);
    db_ = nullptr;
    logged.done(rc == SQLITE_OK, sqlite3_errstr(rc));
}

bool Registry::isOpen() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

bool Registry::integrityOk() const {
    std::lock_guard lock(mutex_);
    if (!db_) return false;
    Statement check(db_, "PRAGMA integrity_check");
    // SQLite's check yields a single row "ok" when it finds nothing wrong; any other first row, or
    // no row at all, counts as damage.
    return check.step() == SQLITE_ROW && check.text(0) == "ok";
}

// The caller holds mutex_. The path is walked one backslash-separated name at a time from the
// root's id, skipping empty names: "\A\\B\" visits A, then B, and an empty subkey leaves id at the
// root. With create, a missing name is inserted under the current id and the walk goes on from it;
// without create, the first missing name ends with ERROR_FILE_NOT_FOUND.
std::int32_t Registry::findKey(RegRoot root, std::string_view subkey, bool create, std::int64_t& id) const {
    if (!db_ || root < HKEY_CLASSES_ROOT || root > HKEY_USERS) return ERROR_INVALID_HANDLE;
    id = static_cast<std::int64_t>(root - HKEY_CLASSES_ROOT) + 1;
    std::size_t start = 0;
    while (start <= subkey.size()) {
        std::size_t end = subkey.find('\\', start);
        if (end == std::string_view::npos) end = subkey.size();
        const std::string_view name = subkey.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        // kMaxKeyName bounds each path element, not the whole path; an embedded zero byte is
        // refused.
        if (name.size() > kMaxKeyName || name.find('\0') != std::string_view::npos)
            return ERROR_INVALID_PARAMETER;
        const std::string folded = fold(name);
        Statement select(db_, "SELECT id FROM reg_keys WHERE parent = ? AND fold = ?");
        select.bind(1, id).bind(2, folded);
        const int rc = select.step();
        if (rc == SQLITE_ROW) {
            id = select.integer(0);
            continue;
        }
        if (rc != SQLITE_DONE) return ERROR_CANTREAD;
        if (!create) return ERROR_FILE_NOT_FOUND;
        Statement insert(db_, "INSERT INTO reg_keys (parent, name, fold) VALUES (?, ?, ?)");
        insert.bind(1, id).bind(2, name).bind(3, folded);
        if (insert.step() != SQLITE_DONE) return ERROR_CANTWRITE;
        // The new key's id becomes the parent for the next name.
        id = sqlite3_last_insert_rowid(db_);
    }
    return ERROR_SUCCESS;
}

// The caller holds mutex_ and an open transaction. Sizes above 0x7FFFFFFF are refused because the
// blob length reaches SQLite as an int.
std::int32_t Registry::writeValue(std::int64_t key, std::string_view name, std::uint32_t type,
                                  const void* data, std::size_t size) {
    if (name.size() > kMaxValueName || name.find('\0') != std::string_view::npos || (size > 0 && !data) ||
        size > 0x7FFFFFFF)
        return ERROR_INVALID_PARAMETER;
    // Matched by folded name, an existing value keeps its row, its rowid and its first spelling;
    // only type and data change.
    Statement upsert(db_,
                     "INSERT INTO reg_values (key, name, fold, type, data) VALUES (?, ?, ?, ?, ?)"
                     " ON CONFLICT (key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
    upsert.bind(1, key)
        .bind(2, name)
        .bind(3, fold(name))
        .bind(4, static_cast<std::int64_t>(type))
        .bindBlob(5, data, size);
    return upsert.step() == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

std::int32_t Registry::changeKey(RegRoot root, std::string_view subkey, bool create,
                                 const std::function<std::int32_t(std::int64_t key)>& change) {
    // Holding mutex_ for the whole transaction keeps this registry's other calls out; other
    // connections are held off by the transaction's write lock.
    std::lock_guard lock(mutex_);
    if (!db_) return ERROR_INVALID_HANDLE;
    WriteLog::Write logged("the registry's key \"" + std::string(subkey) + "\"",
                           "the registry's journal keeps the key as it was or as written");
    Transaction transaction(*this);
    if (!transaction.began()) return ERROR_CANTWRITE;
    std::int64_t key = 0;
    if (const std::int32_t rc = findKey(root, subkey, create, key); rc != ERROR_SUCCESS) return rc;
    // A failing change returns before commit, so the Transaction's destructor rolls back whatever
    // it or findKey wrote, including keys created on the way.
    if (const std::int32_t rc = change(key); rc != ERROR_SUCCESS) return rc;
    const bool committed = transaction.commit();
    logged.done(committed, "the change was not committed");
    return committed ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

std::int32_t Registry::createKey(RegRoot root, std::string_view subkey) {
    // With create and a change that does nothing, each missing key on the path is inserted and
    // committed.
    return changeKey(root, subkey, true, [](std::int64_t) { return ERROR_SUCCESS; });
}

// Only reports whether the path exists; no id or handle leaves the registry.
std::int32_t Registry::openKey(RegRoot root, std::string_view subkey) const {
    std::lock_guard lock(mutex_);
    std::int64_t id = 0;
    return findKey(root, subkey, false, id);
}

// The value name is matched through its fold; a missing key and a missing value both give
// ERROR_FILE_NOT_FOUND.
std::int32_t Registry::queryValue(RegRoot root, std::string_view subkey, std::string_view name,
                                  RegValue& value) const {
    std::lock_guard lock(mutex_);
    std::int64_t key = 0;
    if (const std::int32_t rc = findKey(root, subkey, false, key); rc != ERROR_SUCCESS) return rc;
    Statement select(db_, "SELECT type, data FROM reg_values WHERE key = ? AND fold = ?");
    select.bind(1, key).bind(2, fold(name));
    const int rc = select.step();
    if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
    if (rc != SQLITE_ROW) return ERROR_CANTREAD;
    value.type = static_cast<std::uint32_t>(select.integer(0));
    value.data = select.blob(1);
    return ERROR_SUCCESS;
}

std::int32_t Registry::setValue(RegRoot root, std::string_view subkey, std::string_view name,
                                std::uint32_t type, const void* data, std::size_t size) {
    // create is false, so a value under a missing key gives ERROR_FILE_NOT_FOUND instead of
    // creating the key.
    return changeKey(root, subkey, false,
                     [&](std::int64_t key) { return writeValue(key, name, type, data, size); });
}

std::int32_t Registry::deleteValue(RegRoot root, std::string_view subkey, std::string_view name) {
    return changeKey(root, subkey, false, [&](std::int64_t key) -> std::int32_t {
        Statement remove(db_, "DELETE FROM reg_values WHERE key = ? AND fold = ?");
        remove.bind(1, key).bind(2, fold(name));
        if (remove.step() != SQLITE_DONE) return ERROR_CANTWRITE;
        // No matching row reports ERROR_FILE_NOT_FOUND, which also rolls back the transaction.
        return sqlite3_changes(db_) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
    });
}

std::int32_t Registry::deleteKey(RegRoot root, std::string_view subkey) {
    // An empty or all-backslash subkey resolves to a root id from 1 to 4, which the check below
    // refuses.
    return changeKey(root, subkey, false, [&](std::int64_t key) -> std::int32_t {
        if (key <= 4) return ERROR_INVALID_PARAMETER; // a predefined root stays
        // The recursive query gathers the key and every descendant through their parent links.
        static constexpr const char* kTree = "WITH RECURSIVE tree(id) AS (SELECT ? UNION ALL"
                                             " SELECT k.id FROM reg_keys k JOIN tree ON k.parent = tree.id) ";
        Statement values(db_, (std::string(kTree) + "DELETE FROM reg_values WHERE key IN tree").c_str());
        values.bind(1, key);
        Statement keys(db_, (std::string(kTree) + "DELETE FROM reg_keys WHERE id IN tree").c_str());
        keys.bind(1, key);
        // Values are deleted before keys; if that fails, the keys statement never runs and the
        // rollback restores both tables.
        return values.step() == SQLITE_DONE && keys.step() == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTWRITE;
    });
}

std::int32_t Registry::listNames(RegRoot root, std::string_view subkey, const char* sql,
                                 std::vector<std::string>& names) const {
    std::lock_guard lock(mutex_);
    // Cleared first, so a missing key returns an empty list; a read error partway may leave the
    // names read so far.
    names.clear();
    std::int64_t key = 0;
    if (const std::int32_t rc = findKey(root, subkey, false, key); rc != ERROR_SUCCESS) return rc;
    Statement select(db_, sql);
    select.bind(1, key);
    int rc = 0;
    while ((rc = select.step()) == SQLITE_ROW)
        names.push_back(select.text(0));
    return rc == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTREAD;
}

std::int32_t Registry::enumSubkeys(RegRoot root, std::string_view subkey,
                                   std::vector<std::string>& names) const {
    // Subkeys come out in case-insensitive order of their folded names.
    return listNames(root, subkey, "SELECT name FROM reg_keys WHERE parent = ? ORDER BY fold", names);
}

std::int32_t Registry::enumValues(RegRoot root, std::string_view subkey,
                                  std::vector<std::string>& names) const {
    // Values come out in the order they were first written: the upsert's update keeps the rowid,
    // so rewriting a value does not move it.
    return listNames(root, subkey, "SELECT name FROM reg_values WHERE key = ? ORDER BY rowid", names);
}

} // namespace plat
