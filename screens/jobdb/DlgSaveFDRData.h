#pragma once
// Save Data for the manual FDR runs.

#include "screens/jobdb/DlgRetrieveFDRData.h"
#include "screens/jobdb/DlgSaveRunData.h"

class DlgSaveFDRData : public DlgSaveRunData<DlgRetrieveFDRData> {
public:
    using DlgSaveRunData::DlgSaveRunData;
};
