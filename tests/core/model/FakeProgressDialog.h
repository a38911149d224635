#pragma once
// A progress dialog for the tests of tasks run under one: it starts the worker as it opens and ends
// when the task reports, giving 1 after a success and 2 after a failure. And a main window that runs
// every modal request it is sent, as the main screen does.

#include "core/model/ProgressTask.h"
#include "core/model/WorkerThread.h"

#include "platform/base/FakeUiLoop.h"
#include "platform/base/Messages.h"

#include <atomic>

namespace progress_test {

struct FakeProgressDialog : ProgressDialogBase {
    WorkerThread* worker = nullptr;
    plat::Event ended;
    std::atomic<int> result{0};
    void setWorker(WorkerThread* w) override { worker = w; }
    void onSuccess() override {
        result = 1;
        ended.set();
    }
    void onFailure() override {
        result = 2;
        ended.set();
    }
    int runModal() override {
        worker->start(nullptr, 0, 3000);
        ended.wait(5000);
        worker->stop(3000);
        return result;
    }
};

// Makes the loop's main window one that runs the modal requests sent to it.
inline void installModalMainWindow(plat::FakeUiLoop& loop) {
    plat::setMainWindow(loop.createWindow([](std::uint32_t msg, plat::WParam, plat::LParam l) -> plat::LResult {
        if (msg == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        return 0;
    }));
}

} // namespace progress_test
