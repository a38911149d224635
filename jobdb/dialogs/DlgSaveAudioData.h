#pragma once
// Save Data for the manual audio runs.

#include "jobdb/dialogs/DlgRetrieveAudioData.h"
#include "jobdb/dialogs/DlgSaveRunData.h"

class DlgSaveAudioData : public DlgSaveRunData<DlgRetrieveAudioData> {
public:
    using DlgSaveRunData::DlgSaveRunData;
};
