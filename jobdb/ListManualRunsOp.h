#pragma once
// Lists the stored runs of one manual test: row id, name and date (a read: no transaction).

#include "jobdb/DBOperation.h"
#include "jobdb/ManualTableFactory.h"
#include "jobdb/RunHeader.h"

namespace jobdb {

class ListManualRunsOp : public DBOperation {
public:
    ListManualRunsOp(ManualResults::Test test, RunHeaderArray& runs,
                     ManualResults& store = ManualResults::global())
        : test_(test), runs_(runs), store_(store) {}

protected:
    int doWork() override {
        return ManualTableFactory::create(test_, store_)->listRuns(db_, this, runs_) ? 1 : 0;
    }

private:
    const ManualResults::Test test_;
    RunHeaderArray& runs_;
    ManualResults& store_;
};

} // namespace jobdb
