#pragma once
// Retrieve Data for the stored manual FDR runs.

#include "jobdb/data/FdrManualTable.h"
#include "jobdb/dialogs/DlgRetrieveRunData.h"

class DlgRetrieveFDRData : public DlgRetrieveRunData<jobdb::FdrManualTable> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
