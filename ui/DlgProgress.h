#pragma once
// The modal progress dialog around a worker: it starts the worker when it opens, answers the worker's
// stop question, and ends when the worker reports success (9) or failure (8) over WM_APP+3, or after a
// cancel once the worker has ended. It never ends while its worker runs: a close from outside counts
// as Cancel, and a success report whose worker does not end in 3 s keeps the dialog polling.

#include "core/model/ProgressTask.h"
#include "core/model/ThreadProxy.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/ProgressSpinner.h"

class DlgProgress : public DlgPopup, public ProgressDialogBase, public StopCheck {
public:
    static constexpr int kSuccess = 9;
    static constexpr int kFailure = 8;
    static constexpr int kBusyBarId = BaseTemplates::kBusyBarId;
    static constexpr unsigned kPollTimerId = 10;
    static constexpr unsigned kPollMs = 500;
    static constexpr std::uint32_t kStopWaitMs = 3000;

    DlgProgress(int templateId, WorkerThread* worker, plat::Window* parent);

    bool shouldStop(std::uint32_t waitMs) override;
    virtual void finishOk() { postResult(kSuccess, 0); }
    virtual void finishCancel() { postResult(kFailure, 0); }
    // Posts WM_APP+3 (code, lParam) to the dialog; nothing when its window does not exist. Any thread.
    virtual void postResult(int code, plat::LParam l);

    void setWorker(WorkerThread* worker) override { worker_ = worker; }
    WorkerThread* worker() const { return worker_; }
    void onSuccess() override { finishOk(); }
    void onFailure() override { finishCancel(); }
    int runModal() override { return doModal(); }

    void onOK() override { finishOk(); }
    void onCancel() override { finishCancel(); }
    // A close asked from outside while the worker runs is taken as Cancel.
    void endDialog(int result) override;
    bool onInitDialog() override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    ProgressSpinner& busyBar() { return spinner_; }
    bool polling() const { return hasTimer(kPollTimerId); }

private:
    bool workerRunning() const;
    void close(int result);
    void startPolling(int result);

    WorkerThread* worker_;
    ProgressSpinner spinner_;
    int pendingResult_ = 2;
};
