/*
 * Saves the live DMM results to the open job as a named run, or replaces them with a stored run,
 * after the shared Save Data or Retrieve Data dialog has chosen it. Every path returns the text to
 * show, empty for success or when the dialog ends without a choice.
 */
#include "screens/manual/dmm/DmmRunStore.h"

#include "jobdb/DmmManualTable.h"
#include "jobdb/InsertManualRunOp.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/LoadManualRunOp.h"
#include "jobdb/ManualResults.h"
#include "screens/jobdb/ManualRunDialogs.h"

#include <sqlite3.h>

namespace {

using jobdb::ManualResults;
using Result = ManualRunDialogs::Result;

// Adds the database's own message on a new line only when a handle exists and its last error code
// is set.
std::string failure(const char* what, sqlite3* db) {
    std::string text = what;
    if (db && sqlite3_errcode(db) != SQLITE_OK) {
        text += "\r\n";
        text += sqlite3_errmsg(db);
    }
    return text;
}

} // namespace

std::string DmmRunStore::save(plat::Window& parent) {
    const ManualRunDialogs::Outcome out = ManualRunDialogs::saveRun(ManualResults::Test::Dmm, &parent);
    switch (out.result) {
    case Result::NoJob:
        return "No open job.";
    case Result::ListFailed: // the stored runs could not be listed, so nothing was saved
        return out.error.empty() ? "Error saving data to job database."
                                 : "Error saving data to job database.\r\n" + out.error;
    case Result::Chosen:
        break;
    // Any other dialog outcome has nothing to report.
    default:
        return {};
    }
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    // The job can close between the dialog and this call, so the handle is checked again.
    if (!db) return "No open job.";
    jobdb::InsertManualRunOp<jobdb::DmmManualTable> insert(out.name);
    if (!insert.run(db, 1)) return failure("Error saving data to job database.", db);
    return {};
}

std::string DmmRunStore::recall(plat::Window& parent) {
    const ManualRunDialogs::Outcome out = ManualRunDialogs::retrieveRun(ManualResults::Test::Dmm, &parent);
    switch (out.result) {
    case Result::NoJob:
        return "No open job.";
    case Result::ListFailed:
        return out.error.empty() ? "No data in job to recall." : "No data in job to recall.\r\n" + out.error;
    case Result::NoRuns:
        return "No manual DMM entries.";
    case Result::Chosen:
        break;
    default:
        return {};
    }
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    if (!db) return "No open job.";
    ManualResults& store = ManualResults::global();
    // The recalled run must not sit beside cells of another run: clear first, keep a copy to put back.
    const ManualResults::DmmPart kept =
        store.read(ManualResults::Live, [](const ManualResults::Parts& p) { return p.dmm; });
    store.resetPart(ManualResults::Test::Dmm, ManualResults::Live);
    jobdb::LoadManualRunOp<jobdb::DmmManualTable> load(out.rowId);
    // On failure the kept copy is written back before notifying, so the operator loses no live
    // results.
    if (!load.run(db, 0)) {
        std::string text = failure("Error loading data from job database.", db);
        store.write(ManualResults::Live, [&](ManualResults::Parts& p) { p.dmm = kept; });
        // Both paths notify so that the lists repaint from whatever the store now holds.
        store.notify(0);
        return text;
    }
    // The loaded run replaces the cleared live part.
    store.notify(0);
    return {};
}
