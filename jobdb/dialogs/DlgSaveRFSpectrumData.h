#pragma once
// Save Data for the manual RF spectrum runs.

#include "jobdb/dialogs/DlgRetrieveRFSpectrumData.h"
#include "jobdb/dialogs/DlgSaveRunData.h"

class DlgSaveRFSpectrumData : public DlgSaveRunData<DlgRetrieveRFSpectrumData> {
public:
    using DlgSaveRunData::DlgSaveRunData;
};
