#pragma once
// Sequence RF spectrum stages: T_RF_SPECTRUM_SEQUENCE and T_RF_SPECTRUM_SEQUENCE_DATA (flag and the
// 8,498-byte record per pair, NULL for flag 255).

#include "jobdb/SequenceStageTable.h"

namespace jobdb {

class RfSpectrumSequenceTable : public SequenceStageTable {
public:
    explicit RfSpectrumSequenceTable(SequenceResults& store);

protected:
    bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
    bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
};

} // namespace jobdb
