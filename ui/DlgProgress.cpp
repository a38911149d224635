/*
 * Keeps the progress dialog open until its worker has ended. A success report stops the worker and
 * closes at once if it has ended. A failure or an outside close sets the stop event. Otherwise a
 * 500 ms poll timer closes with the pending result once waitDone reports the end. Results are 1
 * for success and 2 for cancel.
 */
#include "ui/DlgProgress.h"

#include "platform/gui/GuiMessages.h"

DlgProgress::DlgProgress(int templateId, WorkerThread* worker, plat::Window* parent)
    : DlgPopup(templateId, parent), worker_(worker) {}

bool DlgProgress::shouldStop(std::uint32_t waitMs) {
    // With no worker the answer is always to stop.
    return worker_ ? worker_->shouldStop(waitMs) : true;
}

void DlgProgress::postResult(int code, plat::LParam l) {
    plat::postMessage(hwnd(), plat::WM_APP_NOTIFY, static_cast<plat::WParam>(code), l);
}

bool DlgProgress::workerRunning() const {
    return worker_ && !worker_->waitDone(0);
}

bool DlgProgress::onInitDialog() {
    DlgPopup::onInitDialog();
    if (attachControl(spinner_, kBusyBarId)) {
        const plat::Rect r = spinner_.windowRect();
        spinner_.moveWindow(plat::Rect::fromXywh(10, r.top, clientRect().width() - 20, 36));
        spinner_.start();
    }
    pendingResult_ = 2;
    if (worker_) worker_->start(nullptr, 0, kStopWaitMs);
    return true;
}

void DlgProgress::close(int result) {
    killTimer(kPollTimerId);
    DlgPopup::endDialog(result);
}

void DlgProgress::startPolling(int result) {
    pendingResult_ = result;
    setTimer(kPollTimerId, kPollMs);
}

void DlgProgress::endDialog(int) {
    if (!worker_) {
        close(2);
        return;
    }
    worker_->stopEvent().set();
    if (workerRunning())
        startPolling(2);
    else
        close(2);
}

plat::LResult DlgProgress::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_APP_NOTIFY) {
        if (w == kSuccess) {
            if (!worker_) {
                close(1);
                return 0;
            }
            worker_->stop(kStopWaitMs);
            if (workerRunning())
                startPolling(1); // the report came, the body has not ended: wait for it
            else
                close(1);
        } else if (w == kFailure) {
            if (!worker_) {
                close(2);
                return 0;
            }
            worker_->stopEvent().set();
            // A failure during polling keeps the result already pending, so a success still
            // waiting for its worker's end closes as 1.
            if (!polling()) startPolling(2);
        }
        return 0;
    }
    if (message == plat::WM_TIMER && w == kPollTimerId && worker_) {
        // waitDone(0) only checks the worker's state, and the timer keeps firing until it reports
        // true.
        if (worker_->waitDone(0)) close(pendingResult_);
        return 0;
    }
    return DlgPopup::windowProc(message, w, l);
}
