#pragma once
// Retrieve Data for the stored manual DMM runs.

#include "jobdb/data/DmmManualTable.h"
#include "jobdb/dialogs/DlgRetrieveRunData.h"

class DlgRetrieveDMMData : public DlgRetrieveRunData<jobdb::DmmManualTable> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
