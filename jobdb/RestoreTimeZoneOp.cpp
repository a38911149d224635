#include "jobdb/RestoreTimeZoneOp.h"

#include "core/util/RegistryHelpers.h"
#include "core/util/TimeZoneLoader.h"
#include "jobdb/RegistryTable.h"
#include "jobdb/SettingsKeys.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceClock.h"

namespace jobdb {

using namespace SettingsKeys;

int RestoreTimeZoneOp::doWork() {
    std::string zoneName = kDefaultZone;
    std::uint32_t autoDst = 1;
    RegistryTable table;
    if (!table.getDword(db_, this, plat::HKEY_LOCAL_MACHINE, kClockKey, kAutoDst, autoDst, false)) {
        autoDst = 1;
        plat::debugRaw("Could not read AutoDST from settings.db\r\n");
    }
    std::string stored;
    if (table.getString(db_, this, plat::HKEY_LOCAL_MACHINE, kTimeZonesKey, kCurrentZone, stored, false))
        zoneName = stored;
    else
        plat::debugRaw("Could not read Time Zones from settings.db\r\n");

    // The zone is checked before anything is written, so the registry never names a zone the
    // device does not know.
    plat::TimeZoneInformation zone;
    std::string display;
    if (!core::loadTimeZone(zoneName, zone, display)) {
        plat::debugRaw("Could not find time zone in registry\r\n");
        return 0;
    }
    if (!core::regWriteDword(plat::HKEY_LOCAL_MACHINE, kClockKey, kAutoDst, autoDst))
        plat::debugRaw("Could not set AutoDST in registry\r\n");
    if (!core::regWriteString(plat::HKEY_LOCAL_MACHINE, kTimeZonesKey, kCurrentZone, zoneName))
        plat::debugRaw("Could not set Time Zones in regisry\r\n");
    plat::debugRaw("Settings time zone information:\r\n\tTime zone: %s\r\n\tStd name: %s\r\n\tDst name: "
                   "%s\r\n\tAutoDST: "
                   "%d\r\n",
                   zoneName.c_str(), zone.StandardName.c_str(), zone.DaylightName.c_str(),
                   static_cast<int>(autoDst));
    // The device's own clock takes the zone; it cannot refuse one that loaded.
    plat::DeviceClock::instance().setTimeZone(zone);
    // The zone is applied whatever happens now: a Cancel only ends the pause sooner.
    shouldStop(kShowMs);
    return 1;
}

} // namespace jobdb
