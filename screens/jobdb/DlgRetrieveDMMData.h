#pragma once
// Retrieve Data for the stored manual DMM runs.

#include "jobdb/DmmManualTable.h"
#include "screens/jobdb/DlgRetrieveRunData.h"

class DlgRetrieveDMMData : public DlgRetrieveRunData<jobdb::DmmManualTable> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
