#pragma once
// Sequence FDR stages: T_FDR_SEQUENCE and T_FDR_SEQUENCE_DATA (flag and one trace of 4,096 bytes or two of
// 8,192 per pair, NULL for flag 255).

#include "jobdb/data/SequenceStageTable.h"

namespace jobdb {

class FdrSequenceTable : public SequenceStageTable {
public:
    using SequenceStageTable::SequenceStageTable;
    TestFamily family() const override { return TestFamily::Fdr; }
    const char* stageTableName() const override;

protected:
    bool createDataTable(sqlite3* db, CancelSource* cancel) override;
    bool deleteData(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId) override;
    bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
    bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
};

} // namespace jobdb
