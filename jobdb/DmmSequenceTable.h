#pragma once
// Sequence DMM stages: T_DMM_SEQUENCE with the VCR, SHIELD, EG and I data tables. The SHIELD and EG tables
// repeat pair cells 0..7 labelled against lead 12 and lead 11 (written only on hardware that reaches those
// leads); every loaded row tells the sequence DMM display.

#include "jobdb/SequenceStageTable.h"

namespace jobdb {

class DmmSequenceTable : public SequenceStageTable {
public:
    explicit DmmSequenceTable(SequenceResults& store);

protected:
    bool createDataTable(sqlite3* db, CancelSource* cancel) override;
    bool deleteData(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId) override;
    bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
    bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
};

} // namespace jobdb
