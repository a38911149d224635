#include "jobdb/LoadSequenceOp.h"

#include "jobdb/ReadTransaction.h"
#include "jobdb/SequenceResults.h"
#include "jobdb/SequenceTable.h"

#include <mutex>

namespace jobdb {

namespace {

// A staging sequence holds megabytes of result records; mapping them anew for every load costs about
// as much as reading the rows. One spare is kept between loads and renewed before it is filled; a load
// that finds it taken makes its own.
std::mutex spareMutex;
std::unique_ptr<SequenceResults> spareStaging;

std::unique_ptr<SequenceResults> takeStaging() {
    std::unique_ptr<SequenceResults> staging;
    {
        std::lock_guard lock(spareMutex);
        staging = std::move(spareStaging);
    }
    if (staging) {
        staging->renewData();
    } else {
        staging = std::make_unique<SequenceResults>();
        staging->setDmmDisplay(nullptr); // nobody watches the staging store; the hand-over tells once
    }
    return staging;
}

void giveBack(std::unique_ptr<SequenceResults> staging) {
    std::lock_guard lock(spareMutex);
    if (!spareStaging) spareStaging = std::move(staging);
}

} // namespace

LoadSequenceOp::LoadSequenceOp(std::int64_t sequenceId, SequenceResults& store)
    : sequenceId_(sequenceId), store_(store) {}

LoadSequenceOp::~LoadSequenceOp() {
    worker().stop(WorkerThread::kDestructorWaitMs);
}

int LoadSequenceOp::doWork() {
    staging_ = takeStaging();
    const ReadTransaction read(db_);
    return SequenceTable(*staging_).load(db_, this, sequenceId_) ? 1 : 0;
}

int LoadSequenceOp::runInTransaction() {
    const int ok = DBOperation::runInTransaction();
    if (ok && staging_) store_.replaceDataFrom(*staging_);
    if (staging_) giveBack(std::move(staging_));
    return ok;
}

} // namespace jobdb
