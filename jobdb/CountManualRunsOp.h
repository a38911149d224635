#pragma once
// Counts the stored runs of one manual test (a read: no transaction).

#include "jobdb/DBOperation.h"
#include "jobdb/ManualTableFactory.h"

namespace jobdb {

class CountManualRunsOp : public DBOperation {
public:
    CountManualRunsOp(ManualResults::Test test, int& count, ManualResults& store = ManualResults::global())
        : test_(test), count_(count), store_(store) {}

protected:
    int doWork() override {
        return ManualTableFactory::create(test_, store_)->countRuns(db_, this, count_) ? 1 : 0;
    }

private:
    const ManualResults::Test test_;
    int& count_;
    ManualResults& store_;
};

} // namespace jobdb
