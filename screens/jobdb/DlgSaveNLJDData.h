#pragma once
// Save Data for the manual NLJD runs.

#include "screens/jobdb/DlgRetrieveNLJDData.h"
#include "screens/jobdb/DlgSaveRunData.h"

class DlgSaveNLJDData : public DlgSaveRunData<DlgRetrieveNLJDData> {
public:
    using DlgSaveRunData::DlgSaveRunData;
};
