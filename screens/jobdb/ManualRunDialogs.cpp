#include "screens/jobdb/ManualRunDialogs.h"

#include "jobdb/JobDatabase.h"
#include "jobdb/ListManualRunsOp.h"
#include "screens/jobdb/DlgSaveAudioData.h"
#include "screens/jobdb/DlgSaveDMMData.h"
#include "screens/jobdb/DlgSaveFDRData.h"
#include "screens/jobdb/DlgSaveNLJDData.h"
#include "screens/jobdb/DlgSaveRFLevelData.h"
#include "screens/jobdb/DlgSaveRFSpectrumData.h"
#include "platform/base/Messages.h"

#include <sqlite3.h>

namespace {

using Result = ManualRunDialogs::Result;
using Outcome = ManualRunDialogs::Outcome;
using Test = jobdb::ManualResults::Test;

std::string databaseError(sqlite3* db) {
    if (sqlite3_errcode(db) == SQLITE_OK) return "Error reading job database.";
    return sqlite3_errmsg(db);
}

template <typename Table, typename Dialog> Outcome run(plat::Window* parent, bool save) {
    Dialog dialog(parent);
    Outcome outcome;
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    if (!db) {
        outcome.result = Result::NoJob;
        return outcome;
    }
    jobdb::RunHeaderArray runs;
    jobdb::ListManualRunsOp<Table> list(runs);
    if (!list.run(db, 0)) {
        outcome.result = Result::ListFailed;
        outcome.error = databaseError(db);
        return outcome;
    }
    if (!save && runs.empty()) {
        outcome.result = Result::NoRuns;
        return outcome;
    }
    dialog.setRuns(std::move(runs));
    const plat::LResult answer =
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                          reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&dialog)));
    if (answer != 1 || (save ? dialog.getName().empty() : dialog.getRowId() == 0)) {
        outcome.result = Result::Cancelled;
        return outcome;
    }
    outcome.result = Result::Chosen;
    outcome.rowId = dialog.getRowId();
    outcome.name = dialog.getName();
    return outcome;
}

template <typename Table, typename Retrieve, typename Save> Outcome runFor(plat::Window* parent, bool save) {
    return save ? run<Table, Save>(parent, true) : run<Table, Retrieve>(parent, false);
}

Outcome runTest(Test test, plat::Window* parent, bool save) {
    switch (test) {
    case Test::Audio:
        return runFor<jobdb::AudioManualTable, DlgRetrieveAudioData, DlgSaveAudioData>(parent, save);
    case Test::Dmm:
        return runFor<jobdb::DmmManualTable, DlgRetrieveDMMData, DlgSaveDMMData>(parent, save);
    case Test::Fdr:
        return runFor<jobdb::FdrManualTable, DlgRetrieveFDRData, DlgSaveFDRData>(parent, save);
    case Test::Nljd:
        return runFor<jobdb::NljdManualTable, DlgRetrieveNLJDData, DlgSaveNLJDData>(parent, save);
    case Test::RfLevel:
        return runFor<jobdb::RfLevelManualTable, DlgRetrieveRFLevelData, DlgSaveRFLevelData>(parent, save);
    case Test::RfSpectrum:
        return runFor<jobdb::RfSpectrumManualTable, DlgRetrieveRFSpectrumData, DlgSaveRFSpectrumData>(parent,
                                                                                                      save);
    }
    return {};
}

} // namespace

Outcome ManualRunDialogs::saveRun(Test test, plat::Window* parent) {
    return runTest(test, parent, true);
}

Outcome ManualRunDialogs::retrieveRun(Test test, plat::Window* parent) {
    return runTest(test, parent, false);
}
