/*
 * Keeps one lazily opened SQLite handle to the settings file, guarded by mutex_. Each public
 * operation runs its op on that handle with argument 1. It closes the handle afterwards only when
 * this call found it closed.
 */
#include "jobdb/SettingsDB.h"

#include "jobdb/DBUtility.h"
#include "jobdb/DevicePaths.h"
#include "jobdb/RestoreTimeZoneOp.h"
#include "jobdb/SaveTimeZoneOp.h"
#include "jobdb/SaveTouchCalibrationOp.h"

namespace jobdb {

SettingsDB::~SettingsDB() {
    close();
}

SettingsDB& SettingsDB::instance() {
    static SettingsDB settings;
    return settings;
}

int SettingsDB::getHandle(sqlite3*& out) {
    std::lock_guard lock(mutex_);
    if (!handle_) {
        std::string host;
        // On a failed path mapping or open, handle_ stays null, so the next call tries again.
        if (!DevicePaths::toHost(kPath, host)) return 0;
        handle_ = DBUtility::open(host);
        if (!handle_) return 0;
    }
    out = handle_;
    return 1;
}

void SettingsDB::close() {
    std::lock_guard lock(mutex_);
    if (handle_) DBUtility::close(handle_);
    handle_ = nullptr;
}

template <typename Op> int SettingsDB::runOp() {
    bool opened = false;
    {
        std::lock_guard lock(mutex_);
        // This only records whether a handle existed; getHandle below opens one when it does not.
        opened = handle_ == nullptr;
    }
    sqlite3* db = nullptr;
    if (!getHandle(db)) return 0;
    Op op;
    const int result = op.run(db, 1);
    // A handle that was already open before the call stays open for whoever opened it.
    if (opened) close();
    return result;
}

int SettingsDB::restoreTimeZone() {
    return runOp<RestoreTimeZoneOp>();
}
int SettingsDB::saveTimeZone() {
    return runOp<SaveTimeZoneOp>();
}
int SettingsDB::saveTouchCalibration() {
    return runOp<SaveTouchCalibrationOp>();
}

} // namespace jobdb
