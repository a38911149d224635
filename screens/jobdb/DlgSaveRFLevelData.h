#pragma once
// Save Data for the manual RF level runs.

#include "screens/jobdb/DlgRetrieveRFLevelData.h"
#include "screens/jobdb/DlgSaveRunData.h"

class DlgSaveRFLevelData : public DlgSaveRunData<DlgRetrieveRFLevelData> {
public:
    using DlgSaveRunData::DlgSaveRunData;
};
