#pragma once
// A progress dialog without a window: its modal run starts the worker, waits until the task reports
// success or failure (or a cancel ends it), and stops the worker again. Result 1 or 2, as the
// real dialog gives.

#include "core/model/ProgressTask.h"

#include "platform/base/Event.h"

#include <atomic>

namespace jobdb {

class HeadlessProgressDialog : public ProgressDialogBase {
public:
    void setWorker(WorkerThread* worker) override { worker_ = worker; }
    void onSuccess() override;
    void onFailure() override;
    int runModal() override;
    // The operator's Cancel: asks the worker to stop; the dialog still ends with the task's result.
    void cancel();

private:
    WorkerThread* worker_ = nullptr;
    plat::Event ended_{plat::Event::Reset::Manual, false};
    std::atomic<int> result_{2};
};

} // namespace jobdb
