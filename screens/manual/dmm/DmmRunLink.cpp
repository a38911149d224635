/*
 * Answers the DMM pass's questions on the worker thread by forwarding to the screen's accessors
 * and to the shell settings. Each worker thread records its run number first, and the end-of-run
 * post carries that number back.
 */
#include "screens/manual/dmm/DmmRunLink.h"

#include "screens/manual/dmm/DlgManualDMM.h"
#include "ui/ShellSettings.h"

namespace {
// thread_local so that two worker threads can each keep their own run number; a thread that never
// set it posts 0.
thread_local std::uintptr_t t_dmmRun = 0;
}

void DmmRunLink::setThreadRun(std::uintptr_t run) {
    t_dmmRun = run;
}

std::uint8_t DmmRunLink::testCode() const {
    return screen_.testCode();
}
std::uint8_t DmmRunLink::rangeCode() const {
    return screen_.rangeCode();
}
std::uint16_t DmmRunLink::testPair() const {
    return screen_.testPair();
}
void DmmRunLink::setTestPair(std::uint16_t pair) {
    screen_.setTestPairWord(pair);
}
std::uint8_t DmmRunLink::pairsMode() const {
    return ShellSettings::instance().pairsMode.get();
}
bool DmmRunLink::continuousMode() const {
    return ShellSettings::instance().continuousMode.get() != 0;
}
bool DmmRunLink::isPairModeReady() const {
    return screen_.isPairModeReady();
}
bool DmmRunLink::isAllSelected() const {
    return screen_.isAllSelected();
}
bool DmmRunLink::debugOutput() const {
    return ShellSettings::instance().debugOutput.get() != 0;
}
void DmmRunLink::rowStored(DmmList, int) {
    // Nothing to post: the lists repaint from the results store's notification.
}
// Tags the finish post with this thread's run so the screen knows which run ended.
void DmmRunLink::finished() {
    screen_.postFinished(t_dmmRun);
}
