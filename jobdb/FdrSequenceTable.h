#pragma once
// Sequence FDR stages: T_FDR_SEQUENCE and T_FDR_SEQUENCE_DATA (flag and one trace of 4,096 bytes or two of
// 8,192 per pair, NULL for flag 255).

#include "jobdb/SequenceStageTable.h"

namespace jobdb {

class FdrSequenceTable : public SequenceStageTable {
public:
    explicit FdrSequenceTable(SequenceResults& store);

protected:
    bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
    bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
};

} // namespace jobdb
