// The device's settings.db, in any state: its stored time zone and touch calibration are read back
// into the registry as at start-up, and the time zone saved again. The restore is the start-up one
// with the operator's Cancel in its closing pause, which only keeps the dialog up for two seconds.

#include "fuzz/FuzzDevice.h"

#include "jobdb/SettingsDB.h"
#include "tests/jobdb/QuickRestoreTimeZoneOp.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzdevice::writeFile("kzo/settings.db", data, size);
    jobdb::SettingsDB& settings = jobdb::SettingsDB::instance();
    sqlite3* db = nullptr;
    if (settings.getHandle(db)) {
        QuickRestoreTimeZoneOp restore;
        restore.run(db, 1);
        // On the handle still held, as when the time zone is saved while the settings are open.
        settings.saveTimeZone();
    }
    settings.close();
    return 0;
}
