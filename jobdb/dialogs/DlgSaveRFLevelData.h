#pragma once
// Save Data for the manual RF level runs.

#include "jobdb/dialogs/DlgRetrieveRFLevelData.h"
#include "jobdb/dialogs/DlgSaveRunData.h"

class DlgSaveRFLevelData : public DlgSaveRunData<DlgRetrieveRFLevelData> {
public:
    using DlgSaveRunData::DlgSaveRunData;
};
