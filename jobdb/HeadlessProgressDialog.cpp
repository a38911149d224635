#include "jobdb/HeadlessProgressDialog.h"

namespace jobdb {

void HeadlessProgressDialog::onSuccess() {
    result_ = 1;
    ended_.set();
}

void HeadlessProgressDialog::onFailure() {
    result_ = 2;
    ended_.set();
}

int HeadlessProgressDialog::runModal() {
    if (!worker_) return 2;
    ended_.reset();
    result_ = 2;
    if (!worker_->start(nullptr, 0, 3000)) return 2;
    // The body always reports; the done event covers a body that ends without a word.
    while (!ended_.wait(50)) {
        if (worker_->waitDone(0) && !ended_.wait(0)) break;
    }
    worker_->stop(3000);
    return result_;
}

void HeadlessProgressDialog::cancel() {
    if (worker_) worker_->stopEvent().set();
}

} // namespace jobdb
