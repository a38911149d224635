#include "jobdb/LoadSequenceOp.h"

#include "jobdb/ReadTransaction.h"
#include "jobdb/SequenceResults.h"
#include "jobdb/SequenceTable.h"

namespace jobdb {

LoadSequenceOp::LoadSequenceOp(std::int64_t sequenceId, SequenceResults& store)
    : sequenceId_(sequenceId), store_(store) {}

LoadSequenceOp::~LoadSequenceOp() {
    worker().stop(WorkerThread::kDestructorWaitMs);
}

int LoadSequenceOp::doWork() {
    staging_ = std::make_unique<SequenceResults>();
    staging_->setDmmDisplay(nullptr); // nobody watches the staging store; the hand-over tells once
    const ReadTransaction read(db_);
    return SequenceTable(*staging_).load(db_, this, sequenceId_) ? 1 : 0;
}

int LoadSequenceOp::runInTransaction() {
    const int ok = DBOperation::runInTransaction();
    if (ok && staging_) store_.replaceDataFrom(*staging_);
    staging_.reset();
    return ok;
}

} // namespace jobdb
