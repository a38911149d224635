#pragma once
// Lists the stored runs of one manual test: row id, name and date (a read: no transaction).

#include "jobdb/DBOperation.h"
#include "jobdb/ManualResults.h"
#include "jobdb/RunHeader.h"

namespace jobdb {

template <typename Table> class ListManualRunsOp : public DBOperation {
public:
    explicit ListManualRunsOp(RunHeaderArray& runs, ManualResults& store = ManualResults::global())
        : runs_(runs), store_(store) {}

protected:
    int doWork() override { return Table(store_).listRuns(db_, this, runs_) ? 1 : 0; }

private:
    RunHeaderArray& runs_;
    ManualResults& store_;
};

} // namespace jobdb
