#pragma once
// Retrieve Data for the stored manual audio runs.

#include "jobdb/AudioManualTable.h"
#include "screens/jobdb/DlgRetrieveRunData.h"

class DlgRetrieveAudioData : public DlgRetrieveRunData<jobdb::AudioManualTable> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
