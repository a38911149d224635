#pragma once
// The stored stages of one sequence test family: a stage table (SEQIID, STAGE, DATE; one row per
// sequence and stage) and the family's data tables, whose rows carry the stage row id in RIID. The
// base class owns the stage table and the save rule; StageFamilyTable moves each family's rows to and
// from its result block in the given SequenceResults, as the family's description says
// (StageTableFactory makes the table of a family).
//
// Saving a stage again keeps its stage row (a new date) and replaces that row's data, all in the
// caller's transaction (a deviation: see the list in docs/architecture.md).
// Cells are labelled with explicit pair modes; nothing here reads or changes the operator's pair
// mode. Every value travels as a bound parameter.

#include "jobdb/CancelSource.h"
#include "jobdb/ResultBlock.h"
#include "jobdb/TestFamily.h"

#include <cstdint>

struct sqlite3;

namespace jobdb {

class SequenceResults;

class SequenceStageTable {
public:
    SequenceStageTable(SequenceResults& store, TestFamily family, const char* stageTable)
        : store_(store), family_(family), stageTable_(stageTable) {}
    virtual ~SequenceStageTable() = default;

    virtual bool createTables(sqlite3* db, CancelSource* cancel);
    // Stage -1 in the next three walks stages 0..4, stopping at the first failure.
    // The stage's rows into the store's block; a stage never saved loads nothing and succeeds.
    virtual bool loadStage(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int stage);
    // Writes the stage row and the block's rows when the save rule selects the block.
    virtual bool insertStage(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int unsavedOnly,
                             int unsavedAndEmpty, int stage);
    // Removes the stage row and its data rows; a stage without a row succeeds.
    virtual bool deleteStage(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int stage);
    // The stage row's id, 0 when there is none.
    virtual bool findStageRowid(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int stage,
                                std::int64_t& out);

    // The save rule. "All sequence data" (neither flag): every block. Otherwise the unsaved blocks,
    // and with unsavedAndEmpty also the empty ones. A stage this family does not carry gets a stage
    // row without data; a stage outside 0..4 nothing.
    virtual bool resultSetForStage(int unsavedOnly, int unsavedAndEmpty, int stage) const;

    TestFamily family() const { return family_; }
    const char* stageTableName() const { return stageTable_; }

protected:
    // The family's data tables.
    virtual bool createDataTable(sqlite3* db, CancelSource* cancel) = 0;
    virtual bool saveData(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, int unsavedOnly,
                          int unsavedAndEmpty, int stage);
    // The data tables' rows of the stage row.
    virtual bool deleteData(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId) = 0;
    virtual bool loadData(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, int stage);
    // Every cell of the block, value or no-value mark.
    virtual bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                           ResultBlock& block) = 0;
    // Each row through the block's setters (notify 1), the block then marked saved.
    virtual bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) = 0;

    // After a row went into the block.
    static void rowStored(ResultBlock& block) { block.setUnsaved(0, 1); }

    SequenceResults& store_;

private:
    TestFamily family_;
    const char* stageTable_;
};

} // namespace jobdb
