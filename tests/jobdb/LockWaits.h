#pragma once
// Another program's lock on a job file, and the waits of this process's connections for it. While a
// LockWaits lives, the default file layer's sleep (what SQLite's busy handler calls between its tries
// for a lock) is counted; `holdUntilAWait` keeps an exclusive lock through an action and lets it go
// only once some connection has waited for it, so a connection that gives up at once on a lock held
// elsewhere fails, whatever the timing.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class LockWaits {
public:
    LockWaits() : vfs_(sqlite3_vfs_find(nullptr)), sleep_(vfs_->xSleep) {
        std::lock_guard lock(mutex());
        waits() = 0;
        original() = sleep_;
        vfs_->xSleep = &countedSleep;
    }
    ~LockWaits() { vfs_->xSleep = sleep_; }
    LockWaits(const LockWaits&) = delete;
    LockWaits& operator=(const LockWaits&) = delete;

    // A connection of its own (as another program's) on the file's bytes.
    static sqlite3* openOther(const std::string& file) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
        return db;
    }

    // Runs the action while `holder` keeps an exclusive lock on its file; the lock goes once a
    // connection waited for it or the action ended, whichever comes first. The action's result;
    // `waited` tells whether any connection waited.
    int holdUntilAWait(sqlite3* holder, const std::function<int()>& action, bool& waited) {
        EXPECT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
        std::unique_lock lock(mutex());
        const int before = waits();
        bool ended = false;
        lock.unlock();
        std::thread releaser([&] {
            std::unique_lock wait(mutex());
            // Generous: a connection that waits at all waits long before this.
            changed().wait_for(wait, std::chrono::minutes(2), [&] { return ended || waits() > before; });
            wait.unlock();
            sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
        });
        const int result = action();
        lock.lock();
        ended = true;
        waited = waits() > before;
        lock.unlock();
        changed().notify_all();
        releaser.join();
        return result;
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::condition_variable& changed() {
        static std::condition_variable c;
        return c;
    }
    static int& waits() {
        static int n = 0;
        return n;
    }
    using Sleep = int (*)(sqlite3_vfs*, int);
    static Sleep& original() {
        static Sleep s = nullptr;
        return s;
    }
    static int countedSleep(sqlite3_vfs* vfs, int microseconds) {
        Sleep sleep = nullptr;
        {
            std::lock_guard lock(mutex());
            ++waits();
            sleep = original();
        }
        changed().notify_all();
        return sleep(vfs, microseconds);
    }

    sqlite3_vfs* vfs_;
    Sleep sleep_;
};
