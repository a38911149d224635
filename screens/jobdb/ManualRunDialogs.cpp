/*
 * Runs a manual test's Save Data or Retrieve Data dialog against the open job. runTest picks the
 * dialog types for the test, runFor chooses the save or the retrieve one, and run does the work:
 * it checks the database handle, lists the test's runs, shows the dialog modally through the main
 * window and turns the reply into an Outcome. Each early return fills only the fields its result
 * needs.
 */
#include "screens/jobdb/ManualRunDialogs.h"

#include "jobdb/DBUtility.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/ListManualRunsOp.h"
#include "platform/base/Messages.h"
#include "screens/jobdb/DlgSaveAudioData.h"
#include "screens/jobdb/DlgSaveDMMData.h"
#include "screens/jobdb/DlgSaveFDRData.h"
#include "screens/jobdb/DlgSaveNLJDData.h"
#include "screens/jobdb/DlgSaveRFLevelData.h"
#include "screens/jobdb/DlgSaveRFSpectrumData.h"

namespace {

using Result = ManualRunDialogs::Result;
using Outcome = ManualRunDialogs::Outcome;
using Test = jobdb::ManualResults::Test;

std::string databaseError(sqlite3* db) {
    std::string error = jobdb::DBUtility::errorMessage(db);
    // An empty database message is replaced by a fixed one, so a ListFailed outcome from here
    // never has an empty error.
    return error.empty() ? "Error reading job database." : error;
}

template <typename Dialog> Outcome run(Test test, plat::Window* parent, bool save) {
    Dialog dialog(parent);
    Outcome outcome;
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    if (!db) {
        outcome.result = Result::NoJob;
        return outcome;
    }
    jobdb::RunHeaderArray runs;
    jobdb::ListManualRunsOp list(test, runs);
    if (!list.run(db, 0)) {
        outcome.result = Result::ListFailed;
        outcome.error = databaseError(db);
        return outcome;
    }
    // A save dialog is shown even with no stored runs, since the operator types a new name; a
    // retrieve with none ends here.
    if (!save && runs.empty()) {
        outcome.result = Result::NoRuns;
        return outcome;
    }
    dialog.setRuns(std::move(runs));
    const plat::LResult answer =
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                          reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&dialog)));
    // Any reply but 1, an empty name on save or a row id of 0 on retrieve counts as Cancelled, so
    // a Chosen outcome always carries its answer.
    if (answer != 1 || (save ? dialog.getName().empty() : dialog.getRowId() == 0)) {
        outcome.result = Result::Cancelled;
        return outcome;
    }
    outcome.result = Result::Chosen;
    outcome.rowId = dialog.getRowId();
    outcome.name = dialog.getName();
    return outcome;
}

template <typename Retrieve, typename Save> Outcome runFor(Test test, plat::Window* parent, bool save) {
    return save ? run<Save>(test, parent, true) : run<Retrieve>(test, parent, false);
}

Outcome runTest(Test test, plat::Window* parent, bool save) {
    switch (test) {
    case Test::Audio:
        return runFor<DlgRetrieveAudioData, DlgSaveAudioData>(test, parent, save);
    case Test::Dmm:
        return runFor<DlgRetrieveDMMData, DlgSaveDMMData>(test, parent, save);
    case Test::Fdr:
        return runFor<DlgRetrieveFDRData, DlgSaveFDRData>(test, parent, save);
    case Test::Nljd:
        return runFor<DlgRetrieveNLJDData, DlgSaveNLJDData>(test, parent, save);
    case Test::RfLevel:
        return runFor<DlgRetrieveRFLevelData, DlgSaveRFLevelData>(test, parent, save);
    case Test::RfSpectrum:
        return runFor<DlgRetrieveRFSpectrumData, DlgSaveRFSpectrumData>(test, parent, save);
    }
    // A test outside the switch yields a default Outcome, whose result is Cancelled.
    return {};
}

} // namespace

Outcome ManualRunDialogs::saveRun(Test test, plat::Window* parent) {
    return runTest(test, parent, true);
}

Outcome ManualRunDialogs::retrieveRun(Test test, plat::Window* parent) {
    return runTest(test, parent, false);
}
