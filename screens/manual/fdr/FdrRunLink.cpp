/*
 * Bridges the FDR pass's worker-thread calls to the manual FDR screen. Modes are read from the
 * shared settings and the test pair goes through the screen. A pair-less record is parked under
 * the mutex until the UI thread takes it after the posted message.
 */
#include "screens/manual/fdr/FdrRunLink.h"

#include "screens/manual/fdr/DlgManualFDR.h"
#include "ui/ShellSettings.h"

namespace {
// Per thread: finished() posts the run of the calling worker, which is 0 if that thread never
// called setThreadRun.
thread_local std::uintptr_t t_fdrRun = 0;
}

void FdrRunLink::setThreadRun(std::uintptr_t run) {
    t_fdrRun = run;
}

bool FdrRunLink::calibrating() const {
    return ShellSettings::instance().fdrCalibrationMode.get() != 0;
}
std::uint16_t FdrRunLink::testPair() const {
    return screen_.testPair();
}
void FdrRunLink::setTestPair(std::uint16_t pair) {
    screen_.setTestPairWord(pair);
}
std::uint8_t FdrRunLink::pairsMode() const {
    return ShellSettings::instance().pairsMode.get();
}
bool FdrRunLink::continuousMode() const {
    return ShellSettings::instance().continuousMode.get() != 0;
}
void FdrRunLink::pairStored(int) {
    // Nothing to post: the plot and the pair list repaint from the results store's notification.
}
void FdrRunLink::pairlessStored(const jobdb::ManualResults::FdrRecord& record) {
    {
        std::lock_guard lock(mutex_);
        pairless_ = record;
    }
    screen_.postPairless();
}
void FdrRunLink::calibrationRefused(const char* text) {
    screen_.postCalibrationRefused(text);
}
void FdrRunLink::calibrationMissing() {
    screen_.postCalibrationRefused(FdrPass::kMissingText);
}
void FdrRunLink::finished() {
    screen_.postFinished(t_fdrRun);
}

std::optional<jobdb::ManualResults::FdrRecord> FdrRunLink::takePairless() {
    std::lock_guard lock(mutex_);
    std::optional<jobdb::ManualResults::FdrRecord> out;
    // Swapping leaves pairless_ empty, so each stored record is handed out once; a second store
    // before a take replaces the first.
    out.swap(pairless_);
    return out;
}
