#pragma once
// Sequence RF level stages: T_RF_LEVEL_SEQUENCE and T_RF_LEVEL_SEQUENCE_DATA (one level per pair).

#include "jobdb/SequenceStageTable.h"

namespace jobdb {

class RfLevelSequenceTable : public SequenceStageTable {
public:
    explicit RfLevelSequenceTable(SequenceResults& store);

protected:
    bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
    bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
};

} // namespace jobdb
