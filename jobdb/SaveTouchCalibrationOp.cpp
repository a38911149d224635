/*
 * Copies the touch calibration text from the device registry into the database's registry table. A
 * failed read returns 0 and writes nothing; otherwise the result is setString's.
 */
#include "jobdb/SaveTouchCalibrationOp.h"

#include "core/util/RegistryHelpers.h"
#include "jobdb/RegistryTable.h"
#include "jobdb/SettingsKeys.h"

namespace jobdb {

using namespace SettingsKeys;

int SaveTouchCalibrationOp::doWork() {
    std::string calibration;
    if (!core::regReadString(plat::HKEY_LOCAL_MACHINE, kTouchKey, kCalibrationData, calibration)) return 0;
    return RegistryTable().setString(db_, this, plat::HKEY_LOCAL_MACHINE, kTouchKey, kCalibrationData,
                                     calibration);
}

} // namespace jobdb
