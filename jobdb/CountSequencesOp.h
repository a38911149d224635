#pragma once
// Counts the job's stored sequences (a read: no transaction).

#include "jobdb/DBOperation.h"
#include "jobdb/SequenceTable.h"

namespace jobdb {

class CountSequencesOp : public DBOperation {
public:
    CountSequencesOp(int& count, SequenceResults& store) : count_(count), store_(store) {}

protected:
    int doWork() override { return SequenceTable(store_).count(db_, this, count_) ? 1 : 0; }

private:
    int& count_;
    SequenceResults& store_;
};

} // namespace jobdb
