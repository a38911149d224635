/*
 * Builds the open and save-as lists of stored sequences on top of the stored-records dialog, which
 * calls back here for the row count, each row's cells, the pick or typed name, the delete question
 * and the delete itself. The rows come from setRows before the dialog opens, and rows_ is indexed
 * by the list's row index throughout. A delete that succeeds also unhooks the live and reference
 * stores from the deleted row, so neither keeps naming a sequence that no longer exists.
 */
#include "screens/sequence/dialogs/DlgOpenSequence.h"

#include "screens/jobdb/DlgRetrieveData.h"
#include "screens/sequence/dialogs/MainWindowModal.h"
#include "screens/sequence/dialogs/SequenceHeader.h"

#include "jobdb/DeleteSequenceOp.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceClock.h"
#include "platform/gui/GuiMessages.h"
#include "ui/DlgMessage.h"

#include <cstdio>

namespace {

// Column widths of the list, in the order of the headings that onInitDialog passes to initRecords.
constexpr int kNameWidth = 165;
constexpr int kTargetWidth = 130;
constexpr int kDateWidth = 165; // the whole date and time in the list's font

// A store that named the deleted sequence is no longer stored: it keeps its data but not the id.
void forgetDeleted(jobdb::SequenceResults& store, std::int64_t id) {
    // An unstored store has id 0, so a row id of 0 is skipped rather than resetting every store
    // that was never saved.
    if (id != 0 && store.getSequenceId() == id) store.resetIdentity();
}

} // namespace

DlgOpenSequence::DlgOpenSequence(plat::Window* parent)
    : DlgStoredRecords(kDialogId, parent, {kListId, kNameId, kDeleteId, kDeleteFailed}) {
    SequenceTemplates::registerAll();
}

std::string DlgOpenSequence::formatDate(const plat::SystemTime& date) {
    return DlgRetrieveData::formatDate(date);
}

std::string DlgOpenSequence::proposedName(const plat::SystemTime& date) {
    const SequenceHeader h = SequenceHeader::current();
    char day[16];
    std::snprintf(day, sizeof day, "%4d%02d%02d", date.wYear, date.wMonth, date.wDay);
    return h.location + "_" + h.target + "_" + day;
}

int DlgOpenSequence::deleteRecord(const jobdb::SequenceRow& row) {
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    if (!db) return 0;
    // The op must report exactly 1; any other result leaves both stores as they were and returns
    // 0.
    if (jobdb::DeleteSequenceOp(row.rowId, jobdb::LiveSequence).run(db, 1) != 1) return 0;
    forgetDeleted(jobdb::LiveSequence, row.rowId);
    forgetDeleted(jobdb::ReferenceSequence, row.rowId);
    return 1;
}

bool DlgOpenSequence::onInitDialog() {
    DlgPopup::onInitDialog();
    initRecords({{"Name", kNameWidth}, {"Target", kTargetWidth}, {"Date", kDateWidth}}, getTitle());
    if (isOpenMode()) return true;
    // The name box gets the focus and a proposal, and false is returned so that this focus is
    // kept. In open mode, true leaves the focus where the dialog puts it.
    nameBox().setFocus();
    nameBox().setWindowText(proposedName(plat::DeviceClock::instance().getLocalTime()));
    setNamePresent(1);
    return false;
}

std::vector<std::string> DlgOpenSequence::recordCells(std::size_t index) const {
    const jobdb::SequenceRow& r = rows_[index];
    // An undated row shows an empty date cell.
    return {r.name, r.targetName, r.dated ? formatDate(r.date) : std::string()};
}

bool DlgOpenSequence::confirmDelete(std::size_t index) {
    DlgMessage ask(plat::formatString(kDeleteQuestion, rows_[index].name.c_str()), this);
    // Only IDOK from the message box counts as yes, so an answer of 0 (no main window) keeps the
    // row.
    return runThroughMainWindow(ask) == plat::IDOK;
}

void DlgOpenSequence::onSelectionChanged(int index) {
    // An index below 0 means no row is selected, and the name box is then emptied.
    nameBox().setWindowText(index >= 0 ? rows_[static_cast<std::size_t>(index)].name : std::string());
}
