#pragma once
// Saves the live manual results of one test as a new named run. One operation per family: the
// template argument is the family's table (AudioManualTable .. RfSpectrumManualTable). Runs with a
// transaction, so a cancel or a failure leaves neither a header row nor data rows.

#include "jobdb/DBOperation.h"
#include "jobdb/ManualResults.h"

#include <string>

namespace jobdb {

template <typename Table> class InsertManualRunOp : public DBOperation {
public:
    explicit InsertManualRunOp(std::string name, ManualResults& store = ManualResults::global())
        : name_(std::move(name)), store_(store) {}

protected:
    int doWork() override { return Table(store_).insertRun(db_, this, name_) ? 1 : 0; }

private:
    const std::string name_;
    ManualResults& store_;
};

} // namespace jobdb
