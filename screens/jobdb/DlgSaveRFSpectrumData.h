#pragma once
// Save Data for the manual RF spectrum runs.

#include "screens/jobdb/DlgRetrieveRFSpectrumData.h"
#include "screens/jobdb/DlgSaveRunData.h"

class DlgSaveRFSpectrumData : public DlgSaveRunData<DlgRetrieveRFSpectrumData> {
public:
    using DlgSaveRunData::DlgSaveRunData;
};
