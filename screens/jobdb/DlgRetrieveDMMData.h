#pragma once
// Retrieve Data for the stored manual DMM runs.

#include "screens/jobdb/DlgRetrieveRunData.h"

class DlgRetrieveDMMData : public DlgRetrieveRunData<jobdb::ManualResults::Test::Dmm> {
public:
    using DlgRetrieveRunData::DlgRetrieveRunData;
};
