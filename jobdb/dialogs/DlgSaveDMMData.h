#pragma once
// Save Data for the manual DMM runs.

#include "jobdb/dialogs/DlgRetrieveDMMData.h"
#include "jobdb/dialogs/DlgSaveRunData.h"

class DlgSaveDMMData : public DlgSaveRunData<DlgRetrieveDMMData> {
public:
    using DlgSaveRunData::DlgSaveRunData;
};
