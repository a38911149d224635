#pragma once
// settings.db: puts the saved time zone and AutoDST back into the registry and makes the zone the
// system's ("Central Standard Time" with AutoDST 1 when nothing is stored).

#include "jobdb/DBOperation.h"

namespace jobdb {

class RestoreTimeZoneOp : public DBOperation {
public:
    // How long the dialog stays up after the zone was set, so the operator sees it.
    static constexpr std::uint32_t kShowMs = 2000;

protected:
    int doWork() override;
};

} // namespace jobdb
