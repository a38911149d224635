#pragma once
// Stored manual NLJD runs: T_NLJD_MANUAL and T_NLJD_MANUAL_DATA, one row per pair with the second- and
// third-harmonic status, last and highest level.

#include "jobdb/ManualRunTable.h"

namespace jobdb {

class NljdManualTable : public ManualRunTable {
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
