/*
 * Holds one process-wide dialog maker behind a mutex and builds dialogs with it, with a headless
 * dialog as the fallback.
 */
#include "jobdb/ProgressDialogFactory.h"

#include "jobdb/HeadlessProgressDialog.h"

#include <mutex>

namespace jobdb {

namespace {
std::mutex& makerMutex() {
    static std::mutex m;
    return m;
}
ProgressDialogFactory::Maker& maker() {
    static ProgressDialogFactory::Maker m;
    return m;
}
} // namespace

void ProgressDialogFactory::setMaker(Maker m) {
    std::lock_guard lock(makerMutex());
    maker() = std::move(m);
}

std::unique_ptr<ProgressDialogBase> ProgressDialogFactory::make(ProgressKind kind) {
    {
        std::lock_guard lock(makerMutex());
        // An empty maker, or one that returns null, gives the headless dialog, built after the
        // lock is released.
        if (maker())
            if (auto dialog = maker()(kind)) return dialog;
    }
    return std::make_unique<HeadlessProgressDialog>();
}

} // namespace jobdb
