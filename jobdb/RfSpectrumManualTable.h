#pragma once
// Stored manual RF spectrum runs: T_RF_SPECTRUM_MANUAL and T_RF_SPECTRUM_MANUAL_DATA, one row per pair that
// holds a spectrum (8,498 bytes).

#include "jobdb/ManualRunTable.h"

namespace jobdb {

class RfSpectrumManualTable : public ManualRunTable {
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
