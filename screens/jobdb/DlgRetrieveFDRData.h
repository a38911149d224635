#pragma once
// Retrieve Data for the stored manual FDR runs.

#include "jobdb/FdrManualTable.h"
#include "screens/jobdb/DlgRetrieveRunData.h"

class DlgRetrieveFDRData : public DlgRetrieveRunData<jobdb::FdrManualTable> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
