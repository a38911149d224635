/*
 * Gives tests a hook before every file sync: FileSync::sync() and an SQLite file layer both call
 * hold() before the real sync. hold() runs the function set by setHold(), then sleeps the
 * milliseconds of VORNE_TEST_SYNC_HOLD_MS while WriteLog::ending() is true. installForSqlite()
 * registers, once, a copy of SQLite's default layer whose xOpen wraps each file so that its xSync
 * is held and every other method passes straight to the default layer's file.
 */
#include "platform/base/FileSync.h"

#include "platform/base/WriteLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace plat {

namespace {

std::mutex g_holdMutex;
std::function<void()> g_hold;

long environmentHoldMs() {
    // Read once per process: strtol of "250" gives 250 ms, a negative value is clamped to 0, and
    // text that is not a number gives 0, which turns the sleep off.
    static const long ms = [] {
        const char* text = std::getenv("VORNE_TEST_SYNC_HOLD_MS");
        return text ? std::max(0L, std::strtol(text, nullptr, 10)) : 0L;
    }();
    return ms;
}

// The SQLite file layer: SQLite's own default, with each sync held first. A file of this layer is
// SQLite's own file of the layer below, placed right after it.
struct HeldFile {
    // base must come first: SQLite treats the HeldFile as a plain sqlite3_file and reads pMethods
    // from its start.
    sqlite3_file base;
    sqlite3_file* below;
};

// g_below is the default layer found at installation; g_layer is its copy with a new name, file
// size and xOpen.
sqlite3_vfs* g_below = nullptr;
sqlite3_vfs g_layer;

const sqlite3_io_methods* belowOf(sqlite3_file* f) {
    return reinterpret_cast<HeldFile*>(f)->below->pMethods;
}
sqlite3_file* below(sqlite3_file* f) {
    return reinterpret_cast<HeldFile*>(f)->below;
}

int heldClose(sqlite3_file* f) {
    return belowOf(f)->xClose(below(f));
}
int heldRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return belowOf(f)->xRead(below(f), data, amount, offset);
}
int heldWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return belowOf(f)->xWrite(below(f), data, amount, offset);
}
int heldTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return belowOf(f)->xTruncate(below(f), size);
}
int heldSync(sqlite3_file* f, int flags) {
    FileSync::hold();
    return belowOf(f)->xSync(below(f), flags);
}
int heldFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return belowOf(f)->xFileSize(below(f), size);
}
int heldLock(sqlite3_file* f, int level) {
    return belowOf(f)->xLock(below(f), level);
}
int heldUnlock(sqlite3_file* f, int level) {
    return belowOf(f)->xUnlock(below(f), level);
}
int heldCheckReservedLock(sqlite3_file* f, int* out) {
    return belowOf(f)->xCheckReservedLock(below(f), out);
}
int heldFileControl(sqlite3_file* f, int op, void* arg) {
    return belowOf(f)->xFileControl(below(f), op, arg);
}
int heldSectorSize(sqlite3_file* f) {
    return belowOf(f)->xSectorSize(below(f));
}
int heldDeviceCharacteristics(sqlite3_file* f) {
    return belowOf(f)->xDeviceCharacteristics(below(f));
}
int heldShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // The layer declares version 3, so SQLite may call shared-memory methods; when the layer below
    // is older than version 2 it has none, so mapping and locking fail with an I/O error and
    // unmapping does nothing.
    if (belowOf(f)->iVersion < 2) return SQLITE_IOERR;
    return belowOf(f)->xShmMap(below(f), region, size, extend, out);
}
int heldShmLock(sqlite3_file* f, int offset, int n, int flags) {
    if (belowOf(f)->iVersion < 2) return SQLITE_IOERR;
    return belowOf(f)->xShmLock(below(f), offset, n, flags);
}
void heldShmBarrier(sqlite3_file* f) {
    if (belowOf(f)->iVersion >= 2) belowOf(f)->xShmBarrier(below(f));
}
int heldShmUnmap(sqlite3_file* f, int deleteFlag) {
    if (belowOf(f)->iVersion < 2) return SQLITE_OK;
    return belowOf(f)->xShmUnmap(below(f), deleteFlag);
}
int heldFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    // With no xFetch below, a null page tells SQLite to read the page with xRead instead.
    if (belowOf(f)->iVersion < 3) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return belowOf(f)->xFetch(below(f), offset, amount, out);
}
int heldUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    if (belowOf(f)->iVersion < 3) return SQLITE_OK;
    return belowOf(f)->xUnfetch(below(f), offset, page);
}

const sqlite3_io_methods kHeldMethods = {3,
                                         heldClose,
                                         heldRead,
                                         heldWrite,
                                         heldTruncate,
                                         heldSync,
                                         heldFileSize,
                                         heldLock,
                                         heldUnlock,
                                         heldCheckReservedLock,
                                         heldFileControl,
                                         heldSectorSize,
                                         heldDeviceCharacteristics,
                                         heldShmMap,
                                         heldShmLock,
                                         heldShmBarrier,
                                         heldShmUnmap,
                                         heldFetch,
                                         heldUnfetch};

int heldOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* held = reinterpret_cast<HeldFile*>(f);
    // szOsFile was raised by the lower file's size, so the lower file lives right after the
    // HeldFile in the block SQLite allocated.
    held->below = reinterpret_cast<sqlite3_file*>(held + 1);
    const int rc = g_below->xOpen(g_below, name, held->below, flags, outFlags);
    // SQLite closes a file only when it has methods: one that did not open has none.
    held->base.pMethods = held->below->pMethods ? &kHeldMethods : nullptr;
    return rc;
}

} // namespace

// Returns fsync's result: 0, or -1 with errno set.
int FileSync::sync(int fd) {
    hold();
    return ::fsync(fd);
}

void FileSync::setHold(std::function<void()> hold) {
    std::lock_guard lock(g_holdMutex);
    g_hold = std::move(hold);
}

void FileSync::hold() {
    // The function is copied under the lock and called outside it, so a hold may block for long or
    // call setHold() without deadlocking.
    std::function<void()> hold;
    {
        std::lock_guard lock(g_holdMutex);
        hold = g_hold;
    }
    if (hold) hold();
    if (const long ms = environmentHoldMs(); ms > 0 && WriteLog::ending())
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void FileSync::installForSqlite() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_below = sqlite3_vfs_find(nullptr);
        // Without a default layer nothing is installed, and call_once keeps later calls from
        // trying again.
        if (!g_below) return;
        g_layer = *g_below;
        g_layer.zName = "vorne-held-sync";
        // Example: if the default layer's file takes 120 bytes, each file here takes
        // sizeof(HeldFile) + 120 bytes.
        g_layer.szOsFile = static_cast<int>(sizeof(HeldFile)) + g_below->szOsFile;
        g_layer.xOpen = heldOpen;
        // The second argument makes this the default, so connections that name no layer open their
        // files through it.
        sqlite3_vfs_register(&g_layer, 1);
    });
}

} // namespace plat
