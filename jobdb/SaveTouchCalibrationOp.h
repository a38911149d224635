#pragma once
// settings.db: the touch-screen calibration text into T_REGISTRY.

#include "jobdb/DBOperation.h"

namespace jobdb {

class SaveTouchCalibrationOp : public DBOperation {
protected:
    int doWork() override;
};

} // namespace jobdb
