#pragma once
// Saves the live manual results of one test as a new named run. Runs with a transaction, so a cancel
// or a failure leaves neither a header row nor data rows.

#include "jobdb/DBOperation.h"
#include "jobdb/ManualTableFactory.h"

#include <string>

namespace jobdb {

class InsertManualRunOp : public DBOperation {
public:
    InsertManualRunOp(ManualResults::Test test, std::string name,
                      ManualResults& store = ManualResults::global())
        : test_(test), name_(std::move(name)), store_(store) {}

protected:
    int doWork() override {
        return ManualTableFactory::create(test_, store_)->insertRun(db_, this, name_) ? 1 : 0;
    }

private:
    const ManualResults::Test test_;
    const std::string name_;
    ManualResults& store_;
};

} // namespace jobdb
