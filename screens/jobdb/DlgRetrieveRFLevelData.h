#pragma once
// Retrieve Data for the stored manual RF level runs.

#include "jobdb/RfLevelManualTable.h"
#include "screens/jobdb/DlgRetrieveRunData.h"

class DlgRetrieveRFLevelData : public DlgRetrieveRunData<jobdb::RfLevelManualTable> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
