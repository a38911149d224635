#pragma once
// Retrieve Data for the stored manual NLJD runs.

#include "jobdb/data/NljdManualTable.h"
#include "jobdb/dialogs/DlgRetrieveRunData.h"

class DlgRetrieveNLJDData : public DlgRetrieveRunData<jobdb::NljdManualTable> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
