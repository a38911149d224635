#pragma once
// Save Data for the manual NLJD runs.

#include "jobdb/dialogs/DlgRetrieveNLJDData.h"
#include "jobdb/dialogs/DlgSaveRunData.h"

class DlgSaveNLJDData : public DlgSaveRunData<DlgRetrieveNLJDData> {
public:
    using DlgSaveRunData::DlgSaveRunData;
};
