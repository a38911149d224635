#pragma once
// Retrieve Data for the stored manual RF spectrum runs.

#include "jobdb/data/RfSpectrumManualTable.h"
#include "jobdb/dialogs/DlgRetrieveRunData.h"

class DlgRetrieveRFSpectrumData : public DlgRetrieveRunData<jobdb::RfSpectrumManualTable> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
