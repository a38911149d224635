#pragma once
// Stored manual FDR runs: T_FDR_MANUAL and T_FDR_MANUAL_DATA, one row per pair that holds a trace: the Short
// trace (4,096 bytes) or both traces (8,192 bytes) as little-endian doubles.

#include "jobdb/ManualRunTable.h"

namespace jobdb {

class FdrManualTable : public ManualRunTable {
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
