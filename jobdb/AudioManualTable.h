#pragma once
// Stored manual audio runs: T_AUDIO_MANUAL with the pair, shield and earth data tables. A row keeps
// the status and the peak level; a recalled cell gets the peak as its level too (the last level is
// not stored).

#include "jobdb/ManualRunTable.h"

namespace jobdb {

class AudioManualTable : public ManualRunTable {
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
