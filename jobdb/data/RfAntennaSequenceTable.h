#pragma once
// Sequence RF antenna stages: T_RF_ANTENNA_SEQUENCE and T_RF_ANTENNA_SEQUENCE_DATA (one row: low and high
// band).

#include "jobdb/data/SequenceStageTable.h"

namespace jobdb {

class RfAntennaSequenceTable : public SequenceStageTable {
public:
    using SequenceStageTable::SequenceStageTable;
    TestFamily family() const override { return TestFamily::RfAntenna; }
    const char* stageTableName() const override;

protected:
    bool createDataTable(sqlite3* db, CancelSource* cancel) override;
    bool deleteData(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId) override;
    bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
    bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
};

} // namespace jobdb
