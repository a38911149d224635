/*
 * Copies the touch calibration string from the live registry into the settings database. It
 * returns 0 and writes nothing when the read fails.
 */
#include "jobdb/data/SaveTouchCalibrationOp.h"

#include "jobdb/data/RegistryAccess.h"
#include "jobdb/data/RegistryTable.h"
#include "jobdb/data/SettingsKeys.h"

namespace jobdb {

using namespace SettingsKeys;

int SaveTouchCalibrationOp::doWork() {
    std::string calibration;
    if (!RegistryAccess::current()->regReadString(kHkeyLocalMachine, kTouchKey, kCalibrationData,
                                                  calibration))
        return 0;
    return RegistryTable().setString(db_, this, kHkeyLocalMachine, kTouchKey, kCalibrationData, calibration);
}

} // namespace jobdb
