/*
 * Keeps one note text per sequence id. load, save and remove each run createTable first, so they
 * also work on a job file that lacks the table. A null database fails each of them.
 */
#include "jobdb/SequenceNoteTable.h"

#include "jobdb/DBUtility.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

namespace jobdb {

using TableSupport::withTable;
static constexpr const char* kSequenceNoteTable = ResultTableNames::kSequenceNote;

bool SequenceNoteTable::createTable(sqlite3* db) {
    // UNIQUE (PIID) lets save's INSERT OR REPLACE swap an existing note instead of adding a second
    // row.
    return DBUtility::exec(
        db,
        withTable("CREATE TABLE IF NOT EXISTS %s (PIID INTEGER NOT NULL, NOTE TEXT NOT NULL, UNIQUE (PIID));",
                  kSequenceNoteTable));
}

bool SequenceNoteTable::load(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, std::string& out) {
    if (!db || !createTable(db)) return false;
    std::string note;
    // Each row overwrites note. When no row matches, note stays empty and out receives the empty
    // text.
    RowFunction first([&](sqlite3_stmt* s) {
        note = DBUtility::columnText(s, 0);
        return true;
    });
    if (!DBUtility::query(db, cancel, withTable("SELECT NOTE FROM %s WHERE PIID=?;", kSequenceNoteTable), first,
                          {sequenceId}))
        return false;
    // out is written only after the query succeeds, so on failure the caller's string is
    // unchanged.
    out = std::move(note);
    return true;
}

bool SequenceNoteTable::save(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId,
                             const std::string& note) {
    // Cancellation is checked once, before the single write.
    if (!db || !createTable(db) || stopRequested(cancel)) return false;
    return DBUtility::exec(db, withTable("INSERT OR REPLACE INTO %s (PIID, NOTE) VALUES (?, ?);", kSequenceNoteTable),
                           {sequenceId, sqlText(note)});
}

bool SequenceNoteTable::remove(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId) {
    if (!db || !createTable(db) || stopRequested(cancel)) return false;
    return DBUtility::deleteById(db, kSequenceNoteTable, "PIID", sequenceId);
}

} // namespace jobdb
