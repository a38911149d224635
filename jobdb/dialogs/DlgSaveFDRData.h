#pragma once
// Save Data for the manual FDR runs.

#include "jobdb/dialogs/DlgRetrieveFDRData.h"
#include "jobdb/dialogs/DlgSaveRunData.h"

class DlgSaveFDRData : public DlgSaveRunData<DlgRetrieveFDRData> {
public:
    using DlgSaveRunData::DlgSaveRunData;
};
