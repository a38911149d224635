#pragma once
// Stored manual DMM runs: T_DMM_MANUAL with the pair (VCR), shield, earth and current (I) data tables. Shield
// and earth cells carry four measurements; their rows' AFOM columns hold the no-value mark and are ignored on
// recall. Every recalled row tells the manual DMM display (the store's observers).

#include "jobdb/ManualRunTable.h"

namespace jobdb {

class DmmManualTable : public ManualRunTable {
public:
    using ManualRunTable::ManualRunTable;
    const char* headerTableName() const override;

protected:
    bool createDataTables(sqlite3* db, CancelSource* cancel) override;
    bool saveData(sqlite3* db, CancelSource* cancel, std::int64_t runId) override;
    bool deleteData(sqlite3* db, CancelSource* cancel, std::int64_t runId) override;
    bool loadData(sqlite3* db, CancelSource* cancel, std::int64_t runId) override;
};

} // namespace jobdb
