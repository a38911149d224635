#pragma once
// Retrieve Data for the stored manual RF level runs.

#include "screens/jobdb/DlgRetrieveRunData.h"

class DlgRetrieveRFLevelData : public DlgRetrieveRunData<jobdb::ManualResults::Test::RfLevel> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
