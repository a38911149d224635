#pragma once
// Recalls one stored run into the live part of the manual results (a read: no transaction).

#include "jobdb/DBOperation.h"
#include "jobdb/ManualResults.h"

#include <cstdint>

namespace jobdb {

template <typename Table> class LoadManualRunOp : public DBOperation {
public:
    explicit LoadManualRunOp(std::int64_t runId, ManualResults& store = ManualResults::global())
        : runId_(runId), store_(store) {}

protected:
    int doWork() override { return Table(store_).loadRun(db_, this, runId_) ? 1 : 0; }

private:
    const std::int64_t runId_;
    ManualResults& store_;
};

} // namespace jobdb
