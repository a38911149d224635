/*
 * Wraps a SQLite transaction that stays open while a new sequence is saved. It records which
 * result blocks were unsaved when it began, so a rollback can mark them unsaved again. commit runs
 * as a DBOperation, and the destructor rolls back anything not committed.
 */
#include "jobdb/NewSequenceTransaction.h"

#include "jobdb/DBOperation.h"
#include "jobdb/DBUtility.h"
#include "jobdb/ResultBlock.h"
#include "jobdb/SequenceResults.h"
#include "jobdb/StageResults.h"

namespace jobdb {

namespace {

constexpr int kStages = 5;

// The commit is the one step that writes to the medium: it runs under the progress dialog.
class CommitOp : public DBOperation {
protected:
    int doWork() override { return DBUtility::commit(db_) ? 1 : 0; }
};

} // namespace

NewSequenceTransaction::NewSequenceTransaction(sqlite3* db, SequenceResults& live) : db_(db), live_(live) {
    // Inside an already open transaction nothing is collected and open_ stays false, so commit and
    // rollback do nothing.
    if (!db_ || DBUtility::inTransaction(db_)) return;
    for (int stage = 0; stage < kStages; ++stage)
        for (ResultBlock* block : live_.stageAt(stage).blocks())
            if (block->isUnsaved()) unsaved_.push_back(block);
    open_ = DBUtility::begin(db_);
}

NewSequenceTransaction::~NewSequenceTransaction() {
    rollback();
}

bool NewSequenceTransaction::commit() {
    if (!open_) return false;
    if (CommitOp().run(db_, 0) == 1) {
        open_ = false;
        return true;
    }
    rollback();
    return false;
}

void NewSequenceTransaction::rollback() {
    if (!open_) return;
    if (DBUtility::inTransaction(db_)) DBUtility::rollback(db_);
    open_ = false;
    for (ResultBlock* block : unsaved_)
        block->setUnsaved(1, 1);
}

} // namespace jobdb
