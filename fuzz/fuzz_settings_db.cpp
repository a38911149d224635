// The device's settings.db, in any state: its stored time zone and touch calibration are read back
// into the registry as at start-up, and the time zone saved again.

#include "fuzz/FuzzDevice.h"

#include "jobdb/SettingsDB.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzdevice::writeFile("kzo/settings.db", data, size);
    jobdb::SettingsDB& settings = jobdb::SettingsDB::instance();
    settings.close();
    settings.restoreTimeZone();
    settings.saveTimeZone();
    settings.close();
    return 0;
}
