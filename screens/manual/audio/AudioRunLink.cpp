/*
 * Adapts the manual audio screen to AudioPass::Screen for the worker thread. Most calls pass
 * straight through to the screen or read the shared shell settings. finished posts the end of the
 * run with the run number that setThreadRun stored on the calling thread.
 */
#include "screens/manual/audio/AudioRunLink.h"

#include "screens/manual/audio/DlgManualAudio.h"
#include "ui/ShellSettings.h"

namespace {
// One value per thread, so each worker reports its own run number; it stays 0 on a thread that
// never called setThreadRun.
thread_local std::uintptr_t t_audioRun = 0;
}

void AudioRunLink::setThreadRun(std::uintptr_t run) {
    t_audioRun = run;
}
std::uint16_t AudioRunLink::testPair() const {
    return screen_.testPair();
}
void AudioRunLink::setTestPair(std::uint16_t pair) {
    screen_.setTestPairWord(pair);
}
std::uint8_t AudioRunLink::pairsMode() const {
    return ShellSettings::instance().pairsMode.get();
}
bool AudioRunLink::continuousMode() const {
    return ShellSettings::instance().continuousMode.get() != 0;
}
bool AudioRunLink::isPairModeReady() const {
    return screen_.isPairModeReady();
}
bool AudioRunLink::isAllSelected() const {
    return screen_.isAllSelected();
}
bool AudioRunLink::readsDc() const {
    return screen_.readsDc();
}
void AudioRunLink::rowStored(AudioPass::List, int) {
    // Nothing to post: the lists repaint from the results store's notification.
}
void AudioRunLink::finished() {
    // This relies on setThreadRun having been called earlier on this same worker thread, as
    // proxyThreadProc does before running the pass.
    screen_.postFinished(t_audioRun);
}
