#pragma once
// Counts the stored runs of one manual test (a read: no transaction).

#include "jobdb/DBOperation.h"
#include "jobdb/ManualResults.h"

namespace jobdb {

template <typename Table> class CountManualRunsOp : public DBOperation {
public:
    explicit CountManualRunsOp(int& count, ManualResults& store = ManualResults::global())
        : count_(count), store_(store) {}

protected:
    int doWork() override { return Table(store_).countRuns(db_, this, count_) ? 1 : 0; }

private:
    int& count_;
    ManualResults& store_;
};

} // namespace jobdb
