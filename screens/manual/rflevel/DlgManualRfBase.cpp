/*
 * Carries out the parts both manual RF level screens share. The constructor builds the pass from
 * the device's RF level parts, and onInitDialog binds the graph, the bar and the time choice. A
 * run starts in launchRun, which launches the worker, the repaint timers, the history recording
 * and the base, in that order; stop undoes them in roughly the reverse order. The worker thread
 * enters through proxyThreadProc, keeps its run token and runs the line or antenna pass. The pass
 * calls back through the Screen methods, and a refused set-up is posted to the UI thread, where
 * windowProc turns it into the operator's notice.
 */
#include "screens/manual/rflevel/DlgManualRfBase.h"

#include "core/startup/Device.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/shared/AnalogInputPath.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

namespace {

// The token of the run on this worker thread, stored by proxyThreadProc and read back by
// finished() on the same thread; being thread_local, each worker sees only its own.
thread_local std::uintptr_t t_rfLevelRun = 0;
// Posted by setupRefused from the worker with the pair in WParam, and handled in windowProc on the
// UI thread.
constexpr std::uint32_t kRfRefusedMessage = plat::WM_APP + 1;

RfLevelPass::Parts rfLevelParts() {
    Device& d = Device::instance();
    return RfLevelPass::Parts{d.rfLevelConfig, d.rfLevelHistory, d.wirePairs,
                              d.wireMap,       d.balancedPairs,  jobdb::ManualResults::global()};
}

} // namespace

DlgManualRfBase::DlgManualRfBase(int templateId, bool antenna, plat::Window* parent)
    : DlgManual(templateId, parent, antenna ? ResultPart{} : jobdb::ManualResults::Test::RfLevel),
      pass_(*this, worker(), rfLevelParts()), antenna_(antenna),
      views_(RfLevelDisplay::Edge::Sunken, Device::instance().rfLevelHistory) {
    RfLevelTemplates::registerAll();
}

DlgManualRfBase::~DlgManualRfBase() {
    // Called in the destructor body, so any run ends while pass_ and views_, which the worker
    // reaches through the Screen callbacks, still exist.
    endRunsBeforeMembersGo<DlgManual>();
}

bool DlgManualRfBase::onInitDialog() {
    DlgManual::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);
    setControlFont(kTimeLabel, AppFonts::tahoma12Bold(), false);
    views_.bind(*this, kGraph, kLevelBar, kTime);
    setControlFont(kTime, AppFonts::tahoma14(), false);
    return true;
}

void DlgManualRfBase::reset() {
    DlgManual::reset();
}

int DlgManualRfBase::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    // Both screens use the same analog input set-up with the same kept mode bits; only the third
    // argument differs, 24 for the antenna and 32 for the line.
    return AnalogInputPath::setUp(board, kKeptModeBits, antenna_ ? 24 : 32, cancel);
}

void DlgManualRfBase::launchRun() {
    // When the worker cannot be launched, nothing else starts: no timers, no history recording, no
    // base start.
    if (!launchWorker(*this)) return;
    views_.startTimers(*this);
    Device::instance().rfLevelHistory.start();
    DlgManual::start();
    redrawDisplays();
}

void DlgManualRfBase::stop() {
    // History recording stops before the worker, so the graph keeps what was recorded up to the
    // stop; the timers go last, after the base stop.
    Device::instance().rfLevelHistory.stop();
    stopWorker();
    DlgManual::stop();
    views_.stopTimers(*this);
    redrawDisplays();
}

int DlgManualRfBase::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    // Only the analog line has its bias written off; any other line reports 1 without touching a
    // board.
    return board == BoardLines::kAnalog ? Device::instance().lineBias.writeOff(cancel) : 1;
}

void DlgManualRfBase::clearLive() {
    // Only the recorded history is cleared; the redraw then shows an empty graph and a bar from
    // the now empty history.
    Device::instance().rfLevelHistory.clear();
    redrawDisplays();
}

void DlgManualRfBase::redrawDisplays() {
    views_.redraw();
}

void DlgManualRfBase::onTimer(unsigned timerId) {
    views_.onTimer(timerId);
}

void DlgManualRfBase::onCommand(int id, int code) {
    if (id == kTime) {
        // Only a selection change moves the graph's window; every other time-combo notification is
        // swallowed here and never reaches DlgManual.
        if (code == plat::CBN_SELCHANGE) views_.onTimeChosen();
        return;
    }
    DlgManual::onCommand(id, code);
}

plat::LResult DlgManualRfBase::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == kRfRefusedMessage) {
        // Whether the analog board answers is read when the message is handled on the UI thread,
        // not when the worker posted it.
        tell(refusalText(static_cast<std::uint16_t>(w),
                         Device::instance().analogPbxLink().answering(AnalogPbxComm::kAnalogBoard)));
        return 0;
    }
    return DlgManual::windowProc(message, w, l);
}

void DlgManualRfBase::proxyThreadProc(std::uintptr_t run) {
    t_rfLevelRun = run;
    if (antenna_)
        pass_.runAntenna();
    else
        pass_.runLine();
}

std::uint8_t DlgManualRfBase::pairsMode() const {
    return ShellSettings::instance().pairsMode.get();
}

bool DlgManualRfBase::continuousMode() const {
    return ShellSettings::instance().continuousMode.get() != 0;
}

void DlgManualRfBase::pairStored(int) {
    // The antenna keeps no per-pair readings.
}

const char* DlgManualRfBase::refusalText(std::uint16_t pair, const BoardAnswering& analog) {
    // Checked in this order, so pair 0 is reported even when the board is also silent or losing
    // frames.
    if (pair == 0) return "No pair selected.";
    if (!analog.answering()) return BoardNotice::kSilentNotice;
    if (analog.losingFrames()) return BoardNotice::kLosingNotice;
    return kNotConfirmedText;
}

void DlgManualRfBase::setupRefused() {
    // Runs on the worker thread, so the notice is posted rather than shown; nothing is posted once
    // the window is gone. The pair is read at posting time.
    if (exists()) plat::postMessage(hwnd(), kRfRefusedMessage, testPair(), 0);
}

void DlgManualRfBase::finished() {
    // Hands back the token proxyThreadProc stored on this same worker thread.
    postRunFinished(t_rfLevelRun);
}
