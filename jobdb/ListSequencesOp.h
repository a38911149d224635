#pragma once
// Lists the job's stored sequences with their targets (a read: no transaction).

#include "jobdb/DBOperation.h"
#include "jobdb/SequenceTable.h"

namespace jobdb {

class ListSequencesOp : public DBOperation {
public:
    ListSequencesOp(SequenceRowArray& rows, SequenceResults& store) : rows_(rows), store_(store) {}

protected:
    int doWork() override { return SequenceTable(store_).list(db_, this, rows_) ? 1 : 0; }

private:
    SequenceRowArray& rows_;
    SequenceResults& store_;
};

} // namespace jobdb
