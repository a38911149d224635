/*
 * Handles the header-table side of a manual test's stored runs, and leaves the data tables to the
 * derived class's createDataTables, saveData, deleteData and loadData. Saving and deleting make
 * the tables first and check the cancel source between steps. They return false as soon as a step
 * fails or a stop is requested. A save writes the header row and then the data under its row id; a
 * load reads only data; listing reads only headers.
 */
#include "jobdb/ManualRunTable.h"

#include "jobdb/DBUtility.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

namespace jobdb {

using TableSupport::withTable;

bool ManualRunTable::createTables(sqlite3* db, CancelSource* cancel) {
    if (!DBUtility::exec(db,
                         withTable("CREATE TABLE IF NOT EXISTS %s (NAME TEXT NOT NULL, DATE TEXT NOT NULL, "
                                   "UNIQUE (NAME, DATE));",
                                   headerTableName())))
        return false;
    return createDataTables(db, cancel);
}

bool ManualRunTable::insertRun(sqlite3* db, CancelSource* cancel, const std::string& name,
                               std::int64_t* outRunId) {
    if (!db || stopRequested(cancel)) return false;
    if (!createTables(db, cancel) || stopRequested(cancel)) return false;
    // The date is the current time as text, so with UNIQUE (NAME, DATE) a second save of the same
    // name and timestamp text meets the first run's row.
    std::string date;
    DBUtility::makeTimestamp(date);
    // A run of the same name and time would be replaced: its data rows go with it.
    std::int64_t replaced = 0;
    RowFunction find([&](sqlite3_stmt* s) {
        replaced = sqlite3_column_int64(s, 0);
        return true;
    });
    if (!DBUtility::query(db, cancel,
                          withTable("SELECT ROWID FROM %s WHERE NAME=? AND DATE=?;", headerTableName()), find,
                          {sqlText(name), sqlText(date)}))
        return false;
    // The old data rows go first, because the replacing header row may get a different row id and
    // the old rows would stay behind under the old RIID.
    if (replaced && !deleteData(db, cancel, replaced)) return false;
    if (!DBUtility::exec(
            db, withTable("INSERT OR REPLACE INTO %s (NAME, DATE) VALUES (?, ?);", headerTableName()),
            {sqlText(name), sqlText(date)}))
        return false;
    // This is read straight after the INSERT, before any other statement on this connection can
    // change the last row id.
    const std::int64_t runId = sqlite3_last_insert_rowid(db);
    if (stopRequested(cancel)) return false;
    if (!saveData(db, cancel, runId) || stopRequested(cancel)) return false;
    if (outRunId) *outRunId = runId;
    return true;
}

bool ManualRunTable::deleteRun(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    if (!db || stopRequested(cancel)) return false;
    if (!createTables(db, cancel) || stopRequested(cancel)) return false;
    if (!DBUtility::deleteByRowid(db, headerTableName(), runId) || stopRequested(cancel)) return false;
    return deleteData(db, cancel, runId) && !stopRequested(cancel);
}

bool ManualRunTable::loadRun(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    if (!db) return false;
    return loadData(db, cancel, runId);
}

bool ManualRunTable::countRuns(sqlite3* db, CancelSource*, int& out) {
    return TableSupport::countRows(db, headerTableName(), out);
}

bool ManualRunTable::listRuns(sqlite3* db, CancelSource* cancel, RunHeaderArray& out) {
    if (!db || !createTables(db, cancel)) return false;
    // Rows collect in a local array and move into out only on success, so out ends up holding
    // either the full list or nothing.
    RunHeaderArray rows;
    RowFunction collect([&](sqlite3_stmt* s) {
        if (sqlite3_column_count(s) != 3) return false;
        RunHeader h;
        // A DATE that does not parse still gives a listed row; dated records whether parsing
        // succeeded.
        h.dated = DBUtility::parseTimestamp(DBUtility::columnText(s, 2), h.date);
        h.rowId = sqlite3_column_int64(s, 0);
        h.name = DBUtility::columnText(s, 1);
        rows.push_back(std::move(h));
        return true;
    });
    if (!DBUtility::query(
            db, cancel,
            withTable("SELECT ROWID, NAME, DATE FROM %s ORDER BY NAME, DATE DESC;", headerTableName()),
            collect)) {
        out.clear();
        return false;
    }
    out = std::move(rows);
    return true;
}

} // namespace jobdb
