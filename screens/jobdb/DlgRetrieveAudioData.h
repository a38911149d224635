#pragma once
// Retrieve Data for the stored manual audio runs.

#include "screens/jobdb/DlgRetrieveRunData.h"

class DlgRetrieveAudioData : public DlgRetrieveRunData<jobdb::ManualResults::Test::Audio> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
