/*
 * Copies the AutoDST value and the current zone name from the device registry into the registry
 * table of the database.
 */
#include "jobdb/SaveTimeZoneOp.h"

#include "core/util/RegistryHelpers.h"
#include "jobdb/RegistryTable.h"
#include "jobdb/SettingsKeys.h"

namespace jobdb {

using namespace SettingsKeys;

int SaveTimeZoneOp::doWork() {
    std::uint32_t autoDst = 0;
    std::string zone;
    // Both values are read before anything is written, so a failed read returns 0 and leaves the
    // table untouched.
    if (!core::regReadDword(plat::HKEY_LOCAL_MACHINE, kClockKey, kAutoDst, &autoDst) ||
        !core::regReadString(plat::HKEY_LOCAL_MACHINE, kTimeZonesKey, kCurrentZone, zone))
        return 0;
    RegistryTable table;
    // setString runs only when setDword succeeded.
    return table.setDword(db_, this, plat::HKEY_LOCAL_MACHINE, kClockKey, kAutoDst, autoDst) &&
           table.setString(db_, this, plat::HKEY_LOCAL_MACHINE, kTimeZonesKey, kCurrentZone, zone);
}

} // namespace jobdb
