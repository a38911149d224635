#pragma once
// Sequence classify stages: T_CLASSIFY_SEQUENCE and T_CLASSIFY_SEQUENCE_DATA (rows 0, 1, 3 and 4 of each pair
// as VDC, VAC, R and IFOM; row 2 is not stored).

#include "jobdb/SequenceStageTable.h"

namespace jobdb {

class ClassifySequenceTable : public SequenceStageTable {
public:
    explicit ClassifySequenceTable(SequenceResults& store);

protected:
    bool deleteData(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId) override;
    bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
    bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
};

} // namespace jobdb
