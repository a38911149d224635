#pragma once
// Retrieve Data for the stored manual RF spectrum runs.

#include "jobdb/RfSpectrumManualTable.h"
#include "screens/jobdb/DlgRetrieveRunData.h"

class DlgRetrieveRFSpectrumData : public DlgRetrieveRunData<jobdb::RfSpectrumManualTable> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
