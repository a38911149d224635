#pragma once
// Retrieve Data for the stored manual RF spectrum runs.

#include "screens/jobdb/DlgRetrieveRunData.h"

class DlgRetrieveRFSpectrumData : public DlgRetrieveRunData<jobdb::ManualResults::Test::RfSpectrum> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
