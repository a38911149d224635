/*
 * Declares the audio family's stage table: a SequenceStageTable that names its own stage table and
 * overrides the create, delete, write and read steps for its per-pair data rows.
 */
#pragma once
// Sequence audio stages: T_AUDIO_SEQUENCE and T_AUDIO_SEQUENCE_DATA (level and correlation per pair).

#include "jobdb/data/SequenceStageTable.h"

namespace jobdb {

class AudioSequenceTable : public SequenceStageTable {
public:
    using SequenceStageTable::SequenceStageTable;
    // Reports TestFamily::Audio for these stages.
    TestFamily family() const override { return TestFamily::Audio; }
    const char* stageTableName() const override;

protected:
    bool createDataTable(sqlite3* db, CancelSource* cancel) override;
    bool deleteData(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId) override;
    bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
    bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override;
};

} // namespace jobdb
