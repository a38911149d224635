#pragma once
// Retrieve Data for the stored manual RF level runs.

#include "jobdb/data/RfLevelManualTable.h"
#include "jobdb/dialogs/DlgRetrieveRunData.h"

class DlgRetrieveRFLevelData : public DlgRetrieveRunData<jobdb::RfLevelManualTable> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
