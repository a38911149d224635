/*
 * Copies the device's automatic-DST setting and its current time-zone name from the live registry
 * into the settings database.
 */
#include "jobdb/data/SaveTimeZoneOp.h"

#include "jobdb/data/RegistryAccess.h"
#include "jobdb/data/RegistryTable.h"
#include "jobdb/data/SettingsKeys.h"

namespace jobdb {

using namespace SettingsKeys;

int SaveTimeZoneOp::doWork() {
    auto registry = RegistryAccess::current();
    std::uint32_t autoDst = 0;
    std::string zone;
    // If either read fails, nothing is written and the operation returns 0.
    if (!registry->regReadDword(kHkeyLocalMachine, kClockKey, kAutoDst, autoDst) ||
        !registry->regReadString(kHkeyLocalMachine, kTimeZonesKey, kCurrentZone, zone))
        return 0;
    RegistryTable table;
    // The && means the zone name is written only after the DST value was stored. The result is 1
    // only when both writes succeed.
    return table.setDword(db_, this, kHkeyLocalMachine, kClockKey, kAutoDst, autoDst) &&
           table.setString(db_, this, kHkeyLocalMachine, kTimeZonesKey, kCurrentZone, zone);
}

} // namespace jobdb
