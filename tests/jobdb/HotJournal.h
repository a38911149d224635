#pragma once
// Jobs whose last save was cut short: a small database file, a process killed in the middle of a
// change to it (its hot journal stays beside the file), and another process holding the file's lock
// so that nobody can play that journal back.

#include <sqlite3.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace hot_journal {

inline sqlite3* openFile(const std::string& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// A database of `rows` rows of filler text in table T.
inline void makeDatabase(const std::string& file, int rows) {
    sqlite3* db = openFile(file);
    ASSERT_NE(db, nullptr);
    std::string sql = "CREATE TABLE T (N INTEGER, TEXT TEXT); BEGIN;";
    for (int i = 0; i < rows; ++i)
        sql += "INSERT INTO T VALUES (" + std::to_string(i) + ", 'filler filler filler');";
    sql += "COMMIT;";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A process dies with the change half written into the file: the hot journal stays beside it. A
// change that still fits the page cache (`spill` false) never reached the file, and its journal was
// never synced: its header is still zero, and SQLite neither plays it back nor removes it.
inline void killMidChange(const std::string& file, const std::string& change, bool spill = true) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = openFile(file);
        // A one-page cache spills the change into the file long before the commit.
        sqlite3_exec(db, ((spill ? "PRAGMA cache_size=1; BEGIN; " : "BEGIN; ") + change).c_str(), nullptr,
                     nullptr, nullptr);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(std::filesystem::exists(file + "-journal"));
}

// The integrity check's answer and the row count of T (a hot journal beside the file is played back
// first, as by any reader); "" when there is no file.
inline std::string state(const std::string& file) {
    if (!std::filesystem::exists(file)) return {};
    sqlite3* db = openFile(file);
    if (!db) return {};
    std::string out;
    const auto collect = [](void* text, int columns, char** values, char**) {
        for (int i = 0; i < columns; ++i)
            *static_cast<std::string*>(text) += std::string(values[i] ? values[i] : "") + ";";
        return 0;
    };
    if (sqlite3_exec(db, "PRAGMA integrity_check; SELECT count(*) FROM T;", collect, &out, nullptr) != SQLITE_OK)
        out = "error: " + std::string(sqlite3_errmsg(db));
    sqlite3_close(db);
    return out;
}

// Another process holds the file's pending lock while this object lives: no reader gets in, so a
// hot journal beside the file cannot be played back.
class LockHolder {
public:
    explicit LockHolder(const std::string& file) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(file.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 0x40000000; // the lock byte every reader passes
            lock.l_len = 1;
            const char ok = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 1 : 0;
            (void)!::write(ready[1], &ok, 1);
            char done = 0;
            (void)!::read(release[0], &done, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char ok = 0;
        locked_ = ::read(ready[0], &ok, 1) == 1 && ok == 1;
        ::close(ready[0]);
        release_ = release[1];
    }
    ~LockHolder() {
        if (release_ >= 0) ::close(release_);
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
    }
    bool locked() const { return locked_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

} // namespace hot_journal
