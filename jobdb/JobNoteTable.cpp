/*
 * Keeps the job's one free note in its own table, whose NOTE column is unique. Create makes the
 * table when it is missing. Load takes the first row listed. Save empties the table and inserts
 * the new note, so a save that succeeds leaves exactly one row.
 */
#include "jobdb/JobNoteTable.h"

#include "jobdb/DBUtility.h"
#include "jobdb/TableNames.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

namespace jobdb {

using TableSupport::withTable;
static constexpr const char* kTable = TableNames::kJobNote;

bool JobNoteTable::create(sqlite3* db, CancelSource*) {
    return DBUtility::exec(
        db, withTable("CREATE TABLE IF NOT EXISTS %s (NOTE TEXT NOT NULL, UNIQUE (NOTE));", kTable));
}

bool JobNoteTable::load(sqlite3* db, CancelSource* cancel, std::string& note) {
    note.clear();
    // Only the first row listed is taken, so any further rows are ignored rather than appended.
    bool first = true;
    return TableSupport::list(db, cancel, kTable, withTable("SELECT NOTE FROM %s;", kTable), {}, 1,
                              [&](sqlite3_stmt* statement) {
                                  if (first) note = DBUtility::columnText(statement, 0);
                                  first = false;
                              });
}

bool JobNoteTable::save(sqlite3* db, CancelSource* cancel, std::string_view note) {
    // The table is created first, so a job that has never held a note can still take one.
    if (!create(db, cancel)) return false;
    if (!TableSupport::write(db, cancel, withTable("DELETE FROM %s;", kTable), {})) return false;
    const SqlValue value = sqlText(note);
    return TableSupport::write(db, cancel, withTable("INSERT INTO %s (NOTE) VALUES (?);", kTable),
                               DBUtility::Params(&value, 1));
}

} // namespace jobdb
