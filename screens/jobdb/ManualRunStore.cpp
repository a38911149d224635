/*
 * Turns a manual test's dialog outcome into a stored or loaded run and into the text the operator
 * sees. save and recall each run their dialog through ManualRunDialogs, map the outcomes that end
 * early to messages, then fetch the database handle again and run one operation on the results
 * store. failure joins a fixed message with the database's own error when there is one, on a new
 * line.
 */
#include "screens/jobdb/ManualRunStore.h"

#include "jobdb/DBUtility.h"
#include "jobdb/InsertManualRunOp.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/LoadManualRunOp.h"
#include "screens/jobdb/ManualRunDialogs.h"

#include <memory>

namespace {

using jobdb::ManualResults;
using Result = ManualRunDialogs::Result;

std::string failure(const char* what, sqlite3* db) {
    std::string text = what;
    const std::string error = jobdb::DBUtility::errorMessage(db);
    if (!error.empty()) text += "\r\n" + error;
    return text;
}

const char* noRunsText(ManualResults::Test test) {
    switch (test) {
    case ManualResults::Test::Audio:
        return "No manual audio entries.";
    case ManualResults::Test::Dmm:
        return "No manual DMM entries.";
    case ManualResults::Test::Fdr:
        return "No manual FDR entries.";
    case ManualResults::Test::Nljd:
        return "No manual NLJD entries.";
    case ManualResults::Test::RfLevel:
        return "No manual RF entries.";
    case ManualResults::Test::RfSpectrum:
        return "No manual RF entries.";
    }
    return "";
}

} // namespace

std::string ManualRunStore::save(plat::Window& parent) const {
    const ManualRunDialogs::Outcome out = ManualRunDialogs::saveRun(test_, &parent);
    switch (out.result) {
    case Result::NoJob:
        return "No open job.";
    case Result::ListFailed: // the stored runs could not be listed, so nothing was saved
        return out.error.empty() ? "Error saving data to job database."
                                 : "Error saving data to job database.\r\n" + out.error;
    case Result::Chosen:
        break;
    // Cancelled ends quietly with an empty text.
    default:
        return {};
    }
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    // The handle is read again after the dialog closes; if it has become null, the text is the
    // same as for NoJob.
    if (!db) return "No open job.";
    jobdb::InsertManualRunOp insert(test_, out.name, store_);
    if (!insert.run(db, 1)) return failure("Error saving data to job database.", db);
    return {};
}

std::string ManualRunStore::recall(plat::Window& parent) const {
    const ManualRunDialogs::Outcome out = ManualRunDialogs::retrieveRun(test_, &parent);
    switch (out.result) {
    case Result::NoJob:
        return "No open job.";
    case Result::ListFailed:
        return out.error.empty() ? "No data in job to recall." : "No data in job to recall.\r\n" + out.error;
    case Result::NoRuns:
        // Both RF tests share one message.
        return noRunsText(test_);
    case Result::Chosen:
        break;
    default:
        return {};
    }
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    if (!db) return "No open job.";
    // The recalled run must not sit beside cells of another run: clear first, keep a copy to put back.
    auto kept = std::make_unique<ManualResults::Parts>();
    store_.copyPartOut(test_, ManualResults::Live, *kept);
    store_.resetPart(test_, ManualResults::Live);
    jobdb::LoadManualRunOp load(test_, out.rowId, store_);
    if (!load.run(db, 0)) {
        std::string text = failure("Error loading data from job database.", db);
        // On failure the kept copy goes back into the live part, so the operator's results are as
        // they were before the recall.
        store_.copyPartIn(test_, *kept, ManualResults::Live);
        store_.notify(0);
        return text;
    }
    // Observers are told on success as well as on failure, since the live part was cleared and
    // refilled either way.
    store_.notify(0);
    return {};
}
