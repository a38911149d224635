#pragma once
// Retrieve Data for the stored manual audio runs.

#include "jobdb/data/AudioManualTable.h"
#include "jobdb/dialogs/DlgRetrieveRunData.h"

class DlgRetrieveAudioData : public DlgRetrieveRunData<jobdb::AudioManualTable> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
