#pragma once
// Save Data for the manual audio runs.

#include "screens/jobdb/DlgRetrieveAudioData.h"
#include "screens/jobdb/DlgSaveRunData.h"

class DlgSaveAudioData : public DlgSaveRunData<DlgRetrieveAudioData> {
public:
    using DlgSaveRunData::DlgSaveRunData;
};
