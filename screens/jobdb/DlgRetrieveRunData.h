#pragma once
// The Retrieve Data dialog of one manual test: a stored run is deleted through the delete-run operation
// of the test, with a transaction, on the open job.

#include "jobdb/DeleteManualRunOp.h"
#include "jobdb/JobDatabase.h"
#include "screens/jobdb/DlgRetrieveData.h"

template <jobdb::ManualResults::Test Test> class DlgRetrieveRunData : public DlgRetrieveData {
public:
    using DlgRetrieveData::DlgRetrieveData;

    int deleteRecord(const jobdb::RunHeader& header) override {
        jobdb::DeleteManualRunOp op(Test, header.rowId);
        return op.run(jobdb::JobDatabase::instance().getHandle(), 1);
    }
};
