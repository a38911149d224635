#pragma once
// Retrieve Data for the stored manual FDR runs.

#include "screens/jobdb/DlgRetrieveRunData.h"

class DlgRetrieveFDRData : public DlgRetrieveRunData<jobdb::ManualResults::Test::Fdr> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
