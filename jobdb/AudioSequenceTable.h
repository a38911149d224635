#pragma once
// Sequence audio stages: T_AUDIO_SEQUENCE and T_AUDIO_SEQUENCE_DATA (level and correlation per pair).

#include "jobdb/SequenceStageTable.h"

namespace jobdb {

class AudioSequenceTable : public SequenceStageTable {
public:
    explicit AudioSequenceTable(SequenceResults& store);

protected:
    bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
    bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
};

} // namespace jobdb
