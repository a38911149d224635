#pragma once
// Deletes one stored run of a test with its data rows (with a transaction).

#include "jobdb/DBOperation.h"
#include "jobdb/ManualTableFactory.h"

#include <cstdint>

namespace jobdb {

class DeleteManualRunOp : public DBOperation {
public:
    DeleteManualRunOp(ManualResults::Test test, std::int64_t runId,
                      ManualResults& store = ManualResults::global())
        : test_(test), runId_(runId), store_(store) {}

protected:
    int doWork() override {
        return ManualTableFactory::create(test_, store_)->deleteRun(db_, this, runId_) ? 1 : 0;
    }

private:
    const ManualResults::Test test_;
    const std::int64_t runId_;
    ManualResults& store_;
};

} // namespace jobdb
