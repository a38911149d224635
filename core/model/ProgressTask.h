#pragma once
// A unit of work that runs on its own WorkerThread while a modal progress dialog is shown by the main
// window (WM_APP+12). Database operations, the update-package installer and the sequence copy derive
// from it.

#include "core/model/ThreadProxy.h"
#include "core/model/WorkerThread.h"

#include "platform/base/UiBridge.h"

// The progress dialog as the task sees it; the UI's progress dialogs implement it. It starts the worker
// when it opens and stops it when it closes; the task's body ends it through onSuccess / onFailure.
class ProgressDialogBase : public plat::ModalRequest {
public:
    virtual void setWorker(WorkerThread* worker) = 0;
    // Ends the dialog with result 1.
    virtual void onSuccess() = 0;
    // Ends the dialog with result 2.
    virtual void onFailure() = 0;
};

class ProgressTask : public ThreadProxy {
public:
    ProgressTask() = default;
    ~ProgressTask() override;

    virtual bool shouldStop(std::uint32_t timeoutMs) { return worker_.shouldStop(timeoutMs); }
    // Shows the progress dialog modally through the main window; 1 when its result is 1, else 0.
    // Returns only once the work has ended, so the task may go as soon as it returns.
    virtual int post();
    // The work; nonzero = success.
    virtual int runTask(std::uintptr_t param) = 0;
    virtual ProgressDialogBase* progressDialog() = 0;

    void proxyThreadProc(std::uintptr_t param) override;
    WorkerThread& worker() { return worker_; }

private:
    // Stops the work and waits for it to end, however long that takes.
    void finishBody();

    WorkerThread worker_;
    ProgressDialogBase* dialog_ = nullptr;
};
