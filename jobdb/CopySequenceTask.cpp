#include "jobdb/CopySequenceTask.h"

namespace jobdb {

CopySequenceTask::CopySequenceTask(const SequenceResults& from, SequenceResults& to,
                                   std::unique_ptr<ProgressDialogBase> dialog)
    : from_(from), to_(to), dialog_(std::move(dialog)) {}

CopySequenceTask::~CopySequenceTask() {
    // The worker must be gone before the dialog it reports to.
    worker().stop(WorkerThread::kDestructorWaitMs);
}

int CopySequenceTask::runTask(std::uintptr_t) {
    from_.copyTo(to_);
    return 1;
}

} // namespace jobdb
