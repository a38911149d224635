#pragma once
// The Retrieve Data dialog of one manual test: a stored run is deleted through the delete-run operation
// of the test's run table, with a transaction, on the open job.

#include "jobdb/DeleteManualRunOp.h"
#include "jobdb/JobDatabase.h"
#include "screens/jobdb/DlgRetrieveData.h"

template <typename Table> class DlgRetrieveRunData : public DlgRetrieveData {
public:
    using DlgRetrieveData::DlgRetrieveData;

    int deleteRecord(const jobdb::RunHeader& header) override {
        jobdb::DeleteManualRunOp<Table> op(header.rowId);
        return op.run(jobdb::JobDatabase::instance().getHandle(), 1);
    }
};
