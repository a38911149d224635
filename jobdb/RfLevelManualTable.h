#pragma once
// Stored manual RF level runs: T_RF_LEVEL_MANUAL and T_RF_LEVEL_MANUAL_DATA, one row per pair (status,
// level).

#include "jobdb/ManualRunTable.h"

namespace jobdb {

class RfLevelManualTable : public ManualRunTable {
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
