#pragma once
// Deletes one stored run with its data rows (with a transaction).

#include "jobdb/DBOperation.h"
#include "jobdb/ManualResults.h"

#include <cstdint>

namespace jobdb {

template <typename Table> class DeleteManualRunOp : public DBOperation {
public:
    explicit DeleteManualRunOp(std::int64_t runId, ManualResults& store = ManualResults::global())
        : runId_(runId), store_(store) {}

protected:
    int doWork() override { return Table(store_).deleteRun(db_, this, runId_) ? 1 : 0; }

private:
    const std::int64_t runId_;
    ManualResults& store_;
};

} // namespace jobdb
