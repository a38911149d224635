/*
 * Shared stage-table logic for one family. createTables makes the stage table and then the
 * family's data tables. insertStage, deleteStage and loadStage each look up the stage row first,
 * then hand its id to saveData, deleteData or loadData, which move rows between the data tables
 * and this family's block in the store. Every method returns false on a failed step or a
 * cancellation, and all writes go into the caller's transaction. Stage -1 fans out to stages 0..4
 * in order.
 */
#include "jobdb/SequenceStageTable.h"

#include "jobdb/DBUtility.h"
#include "jobdb/SequenceResults.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

namespace jobdb {

using TableSupport::withTable;

bool SequenceStageTable::createTables(sqlite3* db, CancelSource* cancel) {
    if (!DBUtility::exec(
            db, withTable("CREATE TABLE IF NOT EXISTS %s (SEQIID INTEGER NOT NULL, STAGE INTEGER NOT "
                          "NULL, DATE TEXT NOT NULL, UNIQUE (SEQIID, STAGE));",
                          stageTableName())))
        return false;
    // The data tables are created only after the stage table exists.
    return createDataTable(db, cancel);
}

bool SequenceStageTable::findStageRowid(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int stage,
                                        std::int64_t& out) {
    // The tables are created before every lookup, so a job never saved with this family reads as
    // having no stage row instead of failing the SELECT.
    if (!db || !createTables(db, cancel)) return false;
    std::int64_t found = 0;
    // UNIQUE (SEQIID, STAGE) allows at most one row, so found stays 0 when the stage was never
    // stored.
    RowFunction first([&](sqlite3_stmt* s) {
        found = sqlite3_column_int64(s, 0);
        return true;
    });
    if (!DBUtility::query(db, cancel,
                          withTable("SELECT ROWID FROM %s WHERE SEQIID=? AND STAGE=?;", stageTableName()),
                          first, {sequenceId, std::int32_t{stage}}))
        return false;
    out = found;
    return true;
}

// Example: unsavedOnly=1 and unsavedAndEmpty=0 on a saved, empty block gives false. With
// unsavedAndEmpty=1 the same block gives true through the last line.
bool SequenceStageTable::resultSetForStage(int unsavedOnly, int unsavedAndEmpty, int stage) const {
    if (stage < 0 || stage > 4) return false;
    // A stage the family does not carry still counts as selected, so insertStage writes its stage
    // row; saveData skips the data.
    if (!stageCarries(stage, family())) return true;
    if (!unsavedOnly && !unsavedAndEmpty) return true;
    const ResultBlock* block = store_.stageAt(stage).block(family());
    if (block->isUnsaved()) return true;
    return unsavedAndEmpty && block->isEmpty();
}

bool SequenceStageTable::insertStage(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId,
                                     int unsavedOnly, int unsavedAndEmpty, int stage) {
    if (stage == -1) {
        for (int s = 0; s < 5; ++s)
            if (!insertStage(db, cancel, sequenceId, unsavedOnly, unsavedAndEmpty, s)) return false;
        return true;
    }
    if (!db || stopRequested(cancel)) return false;
    if (stage < 0 || stage > 4) return false;
    // A block the rule leaves out writes nothing and still succeeds, so the walk over stages goes
    // on.
    if (!resultSetForStage(unsavedOnly, unsavedAndEmpty, stage)) return true;
    std::int64_t stageRowId = 0;
    if (!findStageRowid(db, cancel, sequenceId, stage, stageRowId) || stopRequested(cancel)) return false;
    std::string date;
    // One fresh timestamp serves both the update and the insert branch.
    DBUtility::makeTimestamp(date);
    if (stageRowId) {
        // The stage keeps its row: its data rows are replaced below.
        if (!DBUtility::exec(db, withTable("UPDATE %s SET DATE=? WHERE ROWID=?;", stageTableName()),
                             {sqlText(date), stageRowId}))
            return false;
    } else {
        if (!DBUtility::exec(
                db, withTable("INSERT INTO %s (SEQIID, STAGE, DATE) VALUES (?, ?, ?);", stageTableName()),
                {sequenceId, std::int32_t{stage}, sqlText(date)}))
            return false;
        // A new stage row's id is read from this connection right after the INSERT, before any
        // other insert can change it.
        stageRowId = sqlite3_last_insert_rowid(db);
    }
    if (stopRequested(cancel)) return false;
    // saveData applies the save rule again and then replaces the data rows under stageRowId.
    return saveData(db, cancel, stageRowId, unsavedOnly, unsavedAndEmpty, stage) && !stopRequested(cancel);
}

bool SequenceStageTable::deleteStage(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int stage) {
    if (stage == -1) {
        for (int s = 0; s < 5; ++s)
            if (!deleteStage(db, cancel, sequenceId, s)) return false;
        return true;
    }
    if (!db || stopRequested(cancel)) return false;
    std::int64_t stageRowId = 0;
    if (!findStageRowid(db, cancel, sequenceId, stage, stageRowId)) return false;
    // Data rows are reached only through the stage row id, so a stage without a row has nothing to
    // delete.
    if (!stageRowId) return true;
    const SqlValue key[] = {sequenceId, std::int32_t{stage}};
    // The stage row goes first. Its id, already read, still selects the data rows deleted next.
    if (!DBUtility::deleteWhere(db, stageTableName(), "SEQIID=? AND STAGE=?", key) || stopRequested(cancel))
        return false;
    return deleteData(db, cancel, stageRowId) && !stopRequested(cancel);
}

bool SequenceStageTable::loadStage(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int stage) {
    if (stage == -1) {
        for (int s = 0; s < 5; ++s)
            if (!loadStage(db, cancel, sequenceId, s)) return false;
        return true;
    }
    std::int64_t stageRowId = 0;
    if (!findStageRowid(db, cancel, sequenceId, stage, stageRowId)) return false;
    // A stage never saved leaves the block as it is.
    if (!stageRowId) return true;
    return loadData(db, cancel, stageRowId, stage);
}

bool SequenceStageTable::saveData(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, int unsavedOnly,
                                  int unsavedAndEmpty, int stage) {
    if (stopRequested(cancel)) return false;
    if (stage < 0 || stage > 4) return false;
    if (!stageCarries(stage, family())) return true;
    if (!resultSetForStage(unsavedOnly, unsavedAndEmpty, stage)) return true;
    ResultBlock& block = *store_.stageAt(stage).block(family());
    // The old data rows are deleted before writing, so a second save replaces the stage's rows
    // instead of adding to them.
    if (!deleteData(db, cancel, stageRowId)) return false;
    return writeRows(db, cancel, stageRowId, block) && !stopRequested(cancel);
}

bool SequenceStageTable::loadData(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, int stage) {
    if (stopRequested(cancel)) return false;
    if (stage < 0 || stage > 4) return false;
    if (!stageCarries(stage, family())) return true;
    ResultBlock& block = *store_.stageAt(stage).block(family());
    // readRows fills the block through its setters and marks it saved after each stored row.
    return readRows(db, cancel, stageRowId, block) && !stopRequested(cancel);
}

} // namespace jobdb
