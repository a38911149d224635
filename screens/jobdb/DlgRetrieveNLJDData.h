#pragma once
// Retrieve Data for the stored manual NLJD runs.

#include "jobdb/NljdManualTable.h"
#include "screens/jobdb/DlgRetrieveRunData.h"

class DlgRetrieveNLJDData : public DlgRetrieveRunData<jobdb::NljdManualTable> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
