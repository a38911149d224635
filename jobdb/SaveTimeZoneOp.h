#pragma once
// settings.db: the device's time zone name and its AutoDST switch into T_REGISTRY.

#include "jobdb/DBOperation.h"

namespace jobdb {

class SaveTimeZoneOp : public DBOperation {
protected:
    int doWork() override;
};

} // namespace jobdb
