/*
 * Runs the sequence FDR screen. A worker-thread SeqFdrPass stores sweeps into the FDR block of the
 * stage captured at start; only stages 2 to 4 have one. view_ owns the trace plot, the pair list
 * and the zoom buttons. source_ fills view_.model from the live and reference sequences as the
 * compare settings ask. The worker's callbacks post messages so that repainting and the
 * missing-calibration notice happen on the UI thread. The FDR blocks of stages 2 and later are
 * watched as observers, and their changes reach update() as kResultsEvent.
 */
#include "screens/sequence/fdr/DlgSeqFDR.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "passes/fdr/FdrPass.h"
#include "passes/fdr/FdrViewSettings.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/fdr/FdrViewActions.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

namespace {

// Run token set by proxyThreadProc on the worker thread and read by finished() there.
thread_local std::uintptr_t t_seqFdrRun = 0;

// The screen's own message: the run found no calibration (lParam unused).
constexpr std::uint32_t kCalibrationMissingMessage = plat::WM_APP + 40;

// The screen watches the FDR blocks of this stage and the later ones.
constexpr int kFirstFdrStage = 2;

// The parts the pass works on, gathered once while the constructor initialises pass_.
SeqFdrPass::Parts seqFdrParts() {
    Device& d = Device::instance();
    return SeqFdrPass::Parts{d.fdr,        d.fdrSweep,       d.wireMap,
                             d.modeSelect, d.fdrCalibration, jobdb::LiveSequence};
}

} // namespace

DlgSeqFDR::DlgSeqFDR(plat::Window* parent)
    : DlgSeqBase(kDialogId, parent), source_(jobdb::LiveSequence, jobdb::ReferenceSequence),
      pass_(*this, worker(), seqFdrParts()) {
    SequenceTemplates::registerAll();
    // The plot reads the shell's compare mode directly.
    view_.plot.setCompareValue(&ShellSettings::instance().seqCompareMode);
}

DlgSeqFDR::~DlgSeqFDR() {
    endRunsBeforeMembersGo<DlgSeqBase>();
}

// ---------------------------------------------------------------------------------------------------
// Creation and reset

bool DlgSeqFDR::onInitDialog() {
    // The base dialog is initialised before view_ binds its controls.
    DlgSeqBase::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);
    view_.bind();
    lastDisplay_ = kDisplayStyle;
    refreshResults();
    // Focus goes to the plot so the cursor and zoom keys reach it.
    if (view_.plot.exists()) view_.plot.setFocus();
    return true;
}

void DlgSeqFDR::reset() {
    DlgSeqBase::reset();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    ActiveTestKind.set(kTestKind, 1);
    displayModeValue().set(lastDisplay_, 1);
    // Here DisplayMode only records the style; the distance-range update then makes the view
    // re-read its range.
    update(EventId::DisplayMode);
    showSequencePanel();
    update(FdrViewSettings::kDistanceRangeEvent);
    if (view_.plot.exists()) view_.plot.setFocus();
    updateZoomButtons();
}

int DlgSeqFDR::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    return FdrFrontEnd::prepare(board, cancel);
}

int DlgSeqFDR::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    return FdrFrontEnd::stopSweep(board, cancel);
}

// ---------------------------------------------------------------------------------------------------
// Runs

int DlgSeqFDR::start() {
    ShellSettings& s = ShellSettings::instance();
    // There is no test-type check here. An active test returns its nonzero value; a failed launch
    // returns 0 with the stage block already cleared.
    if (const int running = s.testRunning.get(); running != 0) return running;
    prepareRun();
    // Calibration mode and FdrMode are both set to 0 before the run.
    s.fdrCalibrationMode.set(0, 1);
    FdrMode.set(0, 1);
    clearStageResults();
    takeTargetWires();
    runStage_.store(s.currentStage.get());
    if (!launchWorker(*this)) return 0;
    const int result = DlgSeqBase::start();
    // Focus is given back to the plot after the base start.
    if (view_.plot.exists()) view_.plot.setFocus();
    return result;
}

void DlgSeqFDR::stop() {
    stopWorker();
    DlgSeqBase::stop();
    // Repaints after the run has ended.
    redraw();
}

void DlgSeqFDR::clearStageResults() {
    const int stage = ShellSettings::instance().currentStage.get();
    if (stage >= 2 && stage <= 4)
        if (jobdb::FdrResultBlock* block = SeqFdrPass::blockOf(jobdb::LiveSequence, stage)) block->clear(1);
    Device::instance().fdr.reset20K();
    Device::instance().fdr.reset80K();
    refreshResults();
}

void DlgSeqFDR::proxyThreadProc(std::uintptr_t run) {
    t_seqFdrRun = run;
    pass_.run();
}

void DlgSeqFDR::pairStored(int row) {
    if (exists()) plat::postMessage(hwnd(), plat::WM_APP_PAIR_DONE, 0, row);
}

void DlgSeqFDR::finished() {
    postRunFinished(t_seqFdrRun);
}

void DlgSeqFDR::calibrationMissing() {
    // Posted so the notice is shown on the UI thread.
    if (exists()) postMessage(kCalibrationMissingMessage);
}

// ---------------------------------------------------------------------------------------------------
// Pairs shown and the base's commands

void DlgSeqFDR::showAll() {
    view_.showAllPairs(true);
}

void DlgSeqFDR::hideAll() {
    view_.showAllPairs(false);
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgSeqFDR::attachBlocks(bool attach) {
    watchBlocks(attach, kResultsEvent,
                [](jobdb::SequenceResults& sequence, int stage) -> jobdb::ResultBlock* {
                    // Stages below 2 give null, so their blocks are never watched. The same lambda
                    // serves both attach and detach.
                    return stage >= kFirstFdrStage ? SeqFdrPass::blockOf(sequence, stage) : nullptr;
                });
}

void DlgSeqFDR::attachHooks() {
    DlgSeqBase::attachHooks();
    view_.attachObservers();
    displayModeValue().attach(this, EventId::DisplayMode, 1);
    attachBlocks(true);
    // Changes made while the screen was away were not told to it.
    refreshResults();
}

void DlgSeqFDR::detachHooks() {
    // The worker is stopped before the observers are detached.
    stopWorker();
    view_.detachObservers();
    displayModeValue().detach(this);
    attachBlocks(false);
    DlgSeqBase::detachHooks();
}

void DlgSeqFDR::update(std::int32_t eventId) {
    switch (eventId) {
    case FdrViewSettings::kDistanceRangeEvent:
        view_.onRangeChanged();
        break;
    case EventId::DisplayMode:
        lastDisplay_ = displayModeValue().get();
        break;
    case EventId::WireMap:
        view_.redrawList();
        break;
    case kResultsEvent:
    case EventId::CurrentStage:
    case EventId::SequenceDataChanged:
    case EventId::SeqCompareMode:
    case EventId::SeqCompareDifference:
    case EventId::SeqCompareSource:
    case EventId::SeqCompareStage:
        refreshResults();
        break;
    default:
        // Any other event, including the base's own events, repaints the view.
        redraw();
        break;
    }
    DlgSeqBase::update(eventId);
}

// ---------------------------------------------------------------------------------------------------
// View operations

void DlgSeqFDR::updateZoomButtons() {
    view_.updateZoomButtons();
}

void DlgSeqFDR::zoomIn() {
    view_.zoomIn();
}

void DlgSeqFDR::zoomOut() {
    view_.zoomOut();
}

void DlgSeqFDR::onShort() {
    FdrViewActions::switchRange(FdrViewSettings::kShort);
}

void DlgSeqFDR::onLong() {
    FdrViewActions::switchRange(FdrViewSettings::kLong);
}

bool DlgSeqFDR::onKey(int keyCode, int count) {
    // The view gets the key first. The base is called by qualified name, so the call does not loop
    // back through consumesKey.
    return view_.onKey(keyCode, count) || DlgSeqBase::consumesKey(keyCode, count);
}

bool DlgSeqFDR::consumesKey(int keyCode, int flag) {
    // The flag is passed on as the key count.
    return onKey(keyCode, flag);
}

bool DlgSeqFDR::onKnob(int steps) {
    const std::optional<FdrView::Key> key = FdrView::knobKey(steps);
    // A knob turn that maps to no key is consumed without any action.
    if (!key) return true;
    return onKey(key->code, key->count) || DlgSeqBase::onKnob(steps);
}

void DlgSeqFDR::onCommand(int id, int code) {
    // The base sees a command only if the view did not handle it.
    if (!view_.onCommand(id, code)) DlgSeqBase::onCommand(id, code);
}

plat::LResult DlgSeqFDR::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_APP_PAIR_DONE) {
        view_.redrawList();
        return 0;
    }
    if (message == kCalibrationMissingMessage) {
        // The missing-calibration notice is shown here on the UI thread.
        tell(FdrPass::kMissingText);
        return 0;
    }
    return DlgSeqBase::windowProc(message, w, l);
}

// ---------------------------------------------------------------------------------------------------
// Results

void DlgSeqFDR::redraw() {
    view_.redraw();
}

void DlgSeqFDR::refreshResults() {
    const ShellSettings& s = ShellSettings::instance();
    // The source fills the plot model for the current stage and compare choice, then the view is
    // repainted.
    source_.refresh({s.currentStage.get(), s.seqCompareSource.get() != 0, s.seqCompareStage.get()},
                    view_.model);
    redraw();
}
