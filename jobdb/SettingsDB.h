#pragma once
// The one handle on "\kzo\settings.db", the device's mirror of the time zone, its daylight-saving
// switch and the touch calibration. Opened on first use; the three operations close it again when
// they opened it.

#include <mutex>
#include <string>

struct sqlite3;

namespace jobdb {

class SettingsDB {
public:
    static constexpr const char* kPath = "\\kzo\\settings.db";

    SettingsDB() = default;
    virtual ~SettingsDB();
    static SettingsDB& instance();

    // Opens the file when no handle is held; 0 when it cannot be opened.
    int getHandle(sqlite3*& out);
    void close();

    int restoreTimeZone();
    int saveTimeZone();
    int saveTouchCalibration();

private:
    template <typename Op> int runOp();

    std::mutex mutex_;
    sqlite3* handle_ = nullptr;
};

} // namespace jobdb
