#pragma once
// Sequence NLJD stages: T_NLJD_SEQUENCE and T_NLJD_SEQUENCE_DATA (power, second and third harmonic per pair).

#include "jobdb/data/SequenceStageTable.h"

namespace jobdb {

class NljdSequenceTable : public SequenceStageTable {
public:
    using SequenceStageTable::SequenceStageTable;
    TestFamily family() const override { return TestFamily::Nljd; }
    const char* stageTableName() const override;

protected:
    bool createDataTable(sqlite3* db, CancelSource* cancel) override;
    bool deleteData(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId) override;
    bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
    bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
};

} // namespace jobdb
