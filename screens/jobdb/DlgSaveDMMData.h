#pragma once
// Save Data for the manual DMM runs.

#include "screens/jobdb/DlgRetrieveDMMData.h"
#include "screens/jobdb/DlgSaveRunData.h"

class DlgSaveDMMData : public DlgSaveRunData<DlgRetrieveDMMData> {
public:
    using DlgSaveRunData::DlgSaveRunData;
};
