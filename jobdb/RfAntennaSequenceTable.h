#pragma once
// Sequence RF antenna stages: T_RF_ANTENNA_SEQUENCE and T_RF_ANTENNA_SEQUENCE_DATA (one row: low and high
// band).

#include "jobdb/SequenceStageTable.h"

namespace jobdb {

class RfAntennaSequenceTable : public SequenceStageTable {
public:
    explicit RfAntennaSequenceTable(SequenceResults& store);

protected:
    bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
    bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
};

} // namespace jobdb
