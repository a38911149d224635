#include "core/model/ProgressTask.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Messages.h"

ProgressTask::~ProgressTask() {
    worker_.stop(WorkerThread::kDestructorWaitMs);
}

int ProgressTask::post() {
    worker_.setTarget(this, 0);
    ProgressDialogBase* dialog = progressDialog();
    if (!dialog) return 0;
    dialog->setWorker(&worker_);
    dialog_ = dialog;
    auto* request = static_cast<plat::ModalRequest*>(dialog);
    const plat::LResult result = plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                                                   reinterpret_cast<plat::LParam>(request));
    finishBody();
    return result == 1 ? 1 : 0;
}

// The dialog may have ended before the body did (closed from elsewhere, or the send released at shut-down).
// The caller destroys the task once post returns, so the body is stopped and waited for here, while
// every part of the task it uses still exists.
void ProgressTask::finishBody() {
    worker_.stop(WorkerThread::kDestructorWaitMs);
    if (!worker_.bodyRunning()) return;
    plat::logAlways("ProgressTask::post", "the dialog ended before its work; waiting for the work to end");
    worker_.stop(plat::kInfinite);
}

void ProgressTask::proxyThreadProc(std::uintptr_t param) {
    const int ok = runTask(param);
    if (!dialog_) return;
    if (ok)
        dialog_->onSuccess();
    else
        dialog_->onFailure();
}
