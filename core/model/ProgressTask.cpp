#include "core/model/ProgressTask.h"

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
    return result == 1 ? 1 : 0;
}

void ProgressTask::proxyThreadProc(std::uintptr_t param) {
    const int ok = runTask(param);
    if (!dialog_) return;
    if (ok)
        dialog_->onSuccess();
    else
        dialog_->onFailure();
}
