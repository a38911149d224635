#pragma once
// Retrieve Data for the stored manual NLJD runs.

#include "screens/jobdb/DlgRetrieveRunData.h"

class DlgRetrieveNLJDData : public DlgRetrieveRunData<jobdb::ManualResults::Test::Nljd> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
