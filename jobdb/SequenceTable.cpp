/*
 * Every call that touches T_SEQUENCE first creates it if it is absent. Whole-sequence work is
 * spread over the eight families: each step builds a fresh stage table from StageTableFactory,
 * bound to store_, in kFamilyOrder. Stage -1 means stages 0 through 4 in order, and the first
 * failure stops the walk. Removal takes the sequence row, then the note, then the stage and data
 * rows. Cancellation is polled between steps and reported as failure.
 */
#include "jobdb/SequenceTable.h"

#include "jobdb/DBUtility.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/SequenceNoteTable.h"
#include "jobdb/SequenceResults.h"
#include "jobdb/StageTableFactory.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

namespace jobdb {

namespace {

using TableSupport::withTable;
using namespace ResultTableNames;

// Every whole-stage walk visits the families in this order.
constexpr TestFamily kFamilyOrder[] = {TestFamily::Dmm,      TestFamily::Audio,     TestFamily::RfSpectrum,
                                       TestFamily::RfLevel,  TestFamily::RfAntenna, TestFamily::Fdr,
                                       TestFamily::Classify, TestFamily::Nljd};

} // namespace

bool SequenceTable::createTable(sqlite3* db) {
    // UNIQUE (NAME, TARGET_IID) allows one sequence per name per target; insert relies on this to
    // find the one it replaces.
    return DBUtility::exec(db,
                           withTable("CREATE TABLE IF NOT EXISTS %s (NAME TEXT NOT NULL, DATE TEXT NOT NULL, "
                                     "TARGET_IID INTEGER NOT NULL, UNIQUE (NAME, TARGET_IID));",
                                     kSequence));
}

bool SequenceTable::count(sqlite3* db, CancelSource*, int& out) {
    return TableSupport::countRows(db, kSequence, out);
}

// found is cleared first, so it reads false on every failure path.
bool SequenceTable::exists(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, bool& found) {
    found = false;
    if (!db || !createTable(db)) return false;
    // Id 0 succeeds with found false: the query never runs for an id that cannot be a sequence.
    if (sequenceId == 0) return true;
    RowFunction any([&](sqlite3_stmt*) {
        found = true;
        return true;
    });
    return DBUtility::query(db, cancel, withTable("SELECT ROWID FROM %s WHERE ROWID=?;", kSequence), any,
                            {sequenceId});
}

bool SequenceTable::insert(sqlite3* db, CancelSource* cancel, const std::string& name,
                           std::int64_t targetRowId, std::int64_t& outRowId) {
    if (!db || stopRequested(cancel)) return false;
    if (!createTable(db) || stopRequested(cancel)) return false;
    // A sequence of the same name on the target is replaced: its rows must not outlive it.
    std::int64_t replaced = 0;
    RowFunction find([&](sqlite3_stmt* s) {
        replaced = sqlite3_column_int64(s, 0);
        return true;
    });
    // Looks up the earlier sequence of the same name on this target; replaced stays 0 when there
    // is none.
    if (!DBUtility::query(db, cancel,
                          withTable("SELECT ROWID FROM %s WHERE NAME=? AND TARGET_IID=?;", kSequence), find,
                          {sqlText(name), targetRowId}))
        return false;
    // The replaced sequence's stage, data and note rows go before the new row is written, so none
    // of them outlives the replaced row whatever id the new one gets.
    if (replaced &&
        (!removeStages(db, cancel, replaced, -1) || !SequenceNoteTable().remove(db, cancel, replaced)))
        return false;
    std::string date;
    DBUtility::makeTimestamp(date);
    if (!DBUtility::exec(
            db, withTable("INSERT OR REPLACE INTO %s (NAME, TARGET_IID, DATE) VALUES (?, ?, ?);", kSequence),
            {sqlText(name), targetRowId, sqlText(date)}))
        return false;
    // A last insert row id of 0 means this connection inserted no row, which counts as failure.
    const std::int64_t id = sqlite3_last_insert_rowid(db);
    if (id == 0) return false;
    outRowId = id;
    return true;
}

bool SequenceTable::remove(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId) {
    if (!db || stopRequested(cancel)) return false;
    if (!createTable(db) || stopRequested(cancel)) return false;
    if (!DBUtility::deleteByRowid(db, kSequence, sequenceId) || stopRequested(cancel)) return false;
    // The note goes before the stage rows, keyed by the same id as the deleted sequence row.
    if (!SequenceNoteTable().remove(db, cancel, sequenceId)) return false;
    return removeStages(db, cancel, sequenceId, -1);
}

bool SequenceTable::removeStages(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int stage) {
    if (stage == -1) {
        for (int s = 0; s < 5; ++s)
            if (!removeStages(db, cancel, sequenceId, s)) return false;
        return true;
    }
    if (!db || stopRequested(cancel)) return false;
    // Each family deletes its own stage row and data rows for this stage; a family with no row for
    // it succeeds.
    for (TestFamily f : kFamilyOrder)
        if (!StageTableFactory::create(f, store_)->deleteStage(db, cancel, sequenceId, stage)) return false;
    return true;
}

bool SequenceTable::load(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId) {
    return loadStages(db, cancel, sequenceId, -1);
}

bool SequenceTable::loadStages(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int stage) {
    if (stage == -1) {
        for (int s = 0; s < 5; ++s)
            if (!loadStages(db, cancel, sequenceId, s)) return false;
        return true;
    }
    if (!db || stopRequested(cancel)) return false;
    // Only T_SEQUENCE is ensured here. For a sequence that has no stage rows, each family's
    // loadStage succeeds and loads nothing.
    if (!createTable(db) || stopRequested(cancel)) return false;
    for (TestFamily f : kFamilyOrder)
        if (!StageTableFactory::create(f, store_)->loadStage(db, cancel, sequenceId, stage)) return false;
    return true;
}

bool SequenceTable::saveAll(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int unsavedOnly,
                            int unsavedAndEmpty) {
    return saveStages(db, cancel, sequenceId, unsavedOnly, unsavedAndEmpty, -1);
}

bool SequenceTable::saveStages(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int unsavedOnly,
                               int unsavedAndEmpty, int stage) {
    if (!db || stopRequested(cancel)) return false;
    bool found = false;
    // Writes start only after the sequence row is confirmed, so id 0 or a removed sequence writes
    // nothing and fails.
    if (!exists(db, cancel, sequenceId, found) || !found) return false;
    // Example: stage -1 runs s from 0 to 4; stage 3 runs s from 3 to 3 only.
    for (int s = stage == -1 ? 0 : stage; s <= (stage == -1 ? 4 : stage); ++s) {
        if (stopRequested(cancel)) return false;
        // All families of one stage are written before the next stage begins.
        for (TestFamily f : kFamilyOrder)
            if (!StageTableFactory::create(f, store_)->insertStage(db, cancel, sequenceId, unsavedOnly,
                                                                   unsavedAndEmpty, s))
                return false;
    }
    return true;
}

bool SequenceTable::list(sqlite3* db, CancelSource* cancel, SequenceRowArray& out) {
    if (!db || !createTable(db)) return false;
    bool haveTargets = false;
    // Without T_TARGETS the join below cannot run, so the list comes back empty and the call
    // succeeds.
    if (!DBUtility::tableExists(db, kTargets, haveTargets)) return false;
    SequenceRowArray rows;
    if (haveTargets) {
        RowFunction collect([&](sqlite3_stmt* s) {
            if (sqlite3_column_count(s) != 5) return false;
            SequenceRow row;
            // A bad date only clears dated; the row is still listed.
            row.dated = DBUtility::parseTimestamp(DBUtility::columnText(s, 4), row.date);
            row.rowId = sqlite3_column_int64(s, 0);
            row.name = DBUtility::columnText(s, 1);
            row.targetRowId = sqlite3_column_int64(s, 2);
            row.targetName = DBUtility::columnText(s, 3);
            rows.push_back(std::move(row));
            return true;
        });
        // The inner join drops sequences whose target row no longer exists.
        const std::string sql =
            "SELECT T_SEQUENCE.ROWID, T_SEQUENCE.NAME, TARGET_IID, T_TARGETS.NAME, DATE FROM "
            "T_SEQUENCE, T_TARGETS WHERE T_SEQUENCE.TARGET_IID = T_TARGETS.ROWID ORDER BY "
            "T_SEQUENCE.NAME, T_TARGETS.NAME;";
        // Rows collected before a failure are not handed back: out is emptied instead.
        if (!DBUtility::query(db, cancel, sql, collect)) {
            out.clear();
            return false;
        }
    } else if (stopRequested(cancel)) {
        return false;
    }
    // out is replaced only on success; the no-targets path hands back an empty array.
    out = std::move(rows);
    return true;
}

bool SequenceTable::removeForTarget(sqlite3* db, CancelSource* cancel, std::int64_t targetRowId) {
    if (!db || stopRequested(cancel)) return false;
    if (!createTable(db)) return false;
    // By TARGET_IID alone: the target's row may already be gone.
    std::vector<std::int64_t> ids;
    RowFunction collect([&](sqlite3_stmt* s) {
        ids.push_back(sqlite3_column_int64(s, 0));
        return true;
    });
    // Sequences are removed in name order.
    if (!DBUtility::query(db, cancel,
                          withTable("SELECT ROWID FROM %s WHERE TARGET_IID=? ORDER BY NAME;", kSequence),
                          collect, {targetRowId}))
        return false;
    // Each id is removed only after the query has finished, so no deletion runs while its SELECT
    // is still stepping.
    for (std::int64_t id : ids)
        if (!remove(db, cancel, id)) return false;
    return true;
}

} // namespace jobdb
