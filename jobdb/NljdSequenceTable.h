#pragma once
// Sequence NLJD stages: T_NLJD_SEQUENCE and T_NLJD_SEQUENCE_DATA (power, second and third harmonic per pair).

#include "jobdb/SequenceStageTable.h"

namespace jobdb {

class NljdSequenceTable : public SequenceStageTable {
public:
    explicit NljdSequenceTable(SequenceResults& store);

protected:
    bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
    bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
};

} // namespace jobdb
