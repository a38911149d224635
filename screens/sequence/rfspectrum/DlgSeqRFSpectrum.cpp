/*
 * Runs the sequence RF spectrum test in two modes, sweep and analyze, over a view that draws
 * records taken from the live and reference sequences. A run copies the current stage, then
 * launches a worker into proxyThreadProc. The pass reports from the worker thread by posting
 * messages: a stored pair comes back to windowProc and refreshes the records, and a drawn window
 * or sweep goes to the view's graph handling. Switching mode stops any run first, with its finish
 * post cleared, and then starts again. Observers on the wire map, the display mode, the compare
 * settings and the stage blocks either refresh the records or repaint, as each event requires.
 */
#include "screens/sequence/rfspectrum/DlgSeqRFSpectrum.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "passes/rfspectrum/RfRanges.h"
#include "passes/rfspectrum/RfSpectrumPass.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/shared/RfSpectrumBoards.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

namespace {

// Run id of the run on this thread; it is set when the worker enters proxyThreadProc and posted by
// finished() from that same thread.
thread_local std::uintptr_t t_seqSpectrumRun = 0;

// Bundles the spectrum config and result, the audio input, the wire pairs, the wire map, the live
// sequence and the ranges for the pass.
SeqRfSpectrumPass::Parts seqSpectrumParts() {
    Device& d = Device::instance();
    return SeqRfSpectrumPass::Parts{d.rfSpectrumConfig, d.rfSpectrumResult,  d.audioInput,        d.wirePairs,
                                    d.wireMap,          jobdb::LiveSequence, RfRanges::instance()};
}

} // namespace

DlgSeqRFSpectrum::DlgSeqRFSpectrum(plat::Window* parent)
    : DlgSeqBase(kDialogId, parent),
      view_(*this, records_, Device::instance().rfSpectrumResult, Device::instance().audioInput,
            [this] {
                // The view's predicate, which is true only while a test runs in sweep mode and the
                // worker's body is running.
                return ShellSettings::instance().testRunning.get() != 0 && !view_.analyzeMode() &&
                       worker().bodyRunning();
            }),
      pass_(*this, worker(), seqSpectrumParts()) {
    RfSpectrumTemplates::registerAll();
    // The sweep graph reads the sequence compare mode setting directly.
    view_.sweepGraph.setCompareValue(&ShellSettings::instance().seqCompareMode);
}

DlgSeqRFSpectrum::~DlgSeqRFSpectrum() {
    // Called in the body, before members such as pass_ and view_ are destroyed.
    endRunsBeforeMembersGo<DlgSeqBase>();
}

// ---------------------------------------------------------------------------------------------------
// Creation and reset

bool DlgSeqRFSpectrum::onInitDialog() {
    DlgSeqBase::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);
    setControlFont(T::kShowLabelId, AppFonts::tahoma10Bold(), false);
    view_.bind();
    view_.setMode(false);
    // lastDisplay_ starts at the default style and is then updated by each DisplayMode event, so
    // reset() restores the style last chosen.
    lastDisplay_ = kDisplayStyle;
    refreshResults();
    view_.focusActive();
    // Returns false after focusActive has placed the focus itself.
    return false;
}

void DlgSeqRFSpectrum::reset() {
    DlgSeqBase::reset();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    ActiveTestKind.set(kTestKind, 1);
    view_.enableModes();
    displayModeValue().set(lastDisplay_, 1);
    update(EventId::DisplayMode);
    showSequencePanel();
    view_.focusActive();
    view_.clearFrequency();
    view_.updateZoomButtons();
}

int DlgSeqRFSpectrum::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    return RfSpectrumBoards::setUp(board, cancel);
}

int DlgSeqRFSpectrum::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    return RfSpectrumBoards::putBack(board, cancel);
}

// ---------------------------------------------------------------------------------------------------
// Runs

int DlgSeqRFSpectrum::start() {
    ShellSettings& s = ShellSettings::instance();
    if (const int running = s.testRunning.get(); running != 0) return running;
    prepareRun();
    if (view_.analyzeMode()) {
        // In analyze mode the stage results are kept, and the window is placed at the marker
        // instead.
        view_.placeWindowAtMarker();
    } else {
        // A sweep disables the analyze button and starts from an empty stage block and buffer.
        view_.analyzeButton.setEnabled(false);
        clearStageResults();
    }
    takeTargetWires();
    // The stage is copied here for the worker.
    runStage_.store(s.currentStage.get());
    view_.focusActive();
    if (!launchWorker(*this)) {
        // A failed launch gives the analyze button back and returns 0 before the base start.
        view_.analyzeButton.setEnabled(true);
        return 0;
    }
    const int result = DlgSeqBase::start();
    view_.focusActive();
    return result;
}

void DlgSeqRFSpectrum::stop() {
    // The audio input is stopped before the worker.
    Device::instance().audioInput.stop();
    stopWorker();
    DlgSeqBase::stop();
    view_.enableModes();
    view_.redraw();
}

void DlgSeqRFSpectrum::onSweep() {
    if (ShellSettings::instance().testRunning.get() != 0) {
        // The old run's finish post is cleared before that run is stopped, and then a new sweep
        // run starts at once.
        clearPostWhenFinished();
        stop();
    }
    view_.setMode(false);
    start();
    view_.redraw();
    view_.redrawButtons();
}

void DlgSeqRFSpectrum::onAnalyze() {
    if (ShellSettings::instance().testRunning.get() != 0) {
        clearPostWhenFinished();
        stop();
        // When a run was going, its result buffer is emptied as well.
        Device::instance().rfSpectrumResult.clearBuffer();
    }
    // The analysis window is centred before the mode changes and the run starts.
    RfRanges::instance().centreWindow();
    view_.setMode(true);
    start();
    view_.redraw();
    view_.redrawButtons();
}

void DlgSeqRFSpectrum::clearStageResults() {
    if (jobdb::RfSpectrumResultBlock* block =
            SeqRfSpectrumPass::blockOf(jobdb::LiveSequence, ShellSettings::instance().currentStage.get()))
        block->clear(1);
    Device::instance().rfSpectrumResult.clearBuffer();
    refreshResults();
}

int DlgSeqRFSpectrum::selectPair(std::uint8_t primary, std::uint8_t secondary) {
    const int slot = RfSpectrumPass::slotOf(primary, secondary);
    // A negative slot means the pair has no place in the list, so nothing is shown.
    if (slot >= 0) view_.pairList.setShown(slot, true);
    // retune_ is raised for the worker each time a pair is selected.
    retune_.store(true);
    const int result = DlgSeqBase::selectPair(primary, secondary);
    view_.redraw();
    view_.focusActive();
    return result;
}

void DlgSeqRFSpectrum::proxyThreadProc(std::uintptr_t run) {
    t_seqSpectrumRun = run;
    pass_.run();
}

void DlgSeqRFSpectrum::pairStored(int row) {
    // Posted to the dialog itself; windowProc answers it by refreshing the records.
    if (exists()) plat::postMessage(hwnd(), plat::WM_APP_PAIR_DONE, 0, row);
}

void DlgSeqRFSpectrum::windowDrawn() {
    // false marks the analysis window and true the sweep; both are answered in windowProc through
    // onGraphDrawn.
    view_.postGraphDrawn(false);
}

void DlgSeqRFSpectrum::sweepDrawn() {
    view_.postGraphDrawn(true);
}

void DlgSeqRFSpectrum::finished() {
    postRunFinished(t_seqSpectrumRun);
}

// ---------------------------------------------------------------------------------------------------
// Pairs shown and the base's commands

void DlgSeqRFSpectrum::showAll() {
    view_.showAllPairs(true);
}

void DlgSeqRFSpectrum::hideAll() {
    view_.showAllPairs(false);
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgSeqRFSpectrum::attachBlocks(bool attach) {
    watchBlocks(attach, kResultsEvent,
                [](jobdb::SequenceResults& sequence, int stage) -> jobdb::ResultBlock* {
                    return SeqRfSpectrumPass::blockOf(sequence, stage);
                });
}

void DlgSeqRFSpectrum::attachHooks() {
    DlgSeqBase::attachHooks();
    Device& d = Device::instance();
    ShellSettings& s = ShellSettings::instance();
    view_.attachObservers();
    d.wireMap.attach(this, EventId::WireMap, 1);
    displayModeValue().attach(this, EventId::DisplayMode, 1);
    s.seqCompareMode.attach(this, EventId::SeqCompareMode, 1);
    s.seqCompareDifference.attach(this, EventId::SeqCompareDifference, 1);
    attachBlocks(true);
    // Changes made while the screen was away were not told to it.
    refreshResults();
}

void DlgSeqRFSpectrum::detachHooks() {
    stopWorker();
    Device& d = Device::instance();
    ShellSettings& s = ShellSettings::instance();
    view_.detachObservers();
    d.wireMap.detach(this);
    displayModeValue().detach(this);
    s.seqCompareMode.detach(this);
    s.seqCompareDifference.detach(this);
    attachBlocks(false);
    DlgSeqBase::detachHooks();
}

void DlgSeqRFSpectrum::update(std::int32_t eventId) {
    switch (eventId) {
    case EventId::DisplayMode:
        // The style is only remembered for reset(), and no repaint is done in this case.
        lastDisplay_ = displayModeValue().get();
        break;
    case EventId::WireMap:
        // A wire map change needs only the pair list repainted.
        if (view_.pairList.exists()) view_.pairList.invalidate(false);
        break;
    case kResultsEvent:
    case EventId::CurrentStage:
    case EventId::SequenceDataChanged:
    case EventId::SeqCompareMode:
    case EventId::SeqCompareDifference:
    case EventId::SeqCompareSource:
    case EventId::SeqCompareStage:
        // A change to the results, the stage or the compare settings rebuilds the records from
        // both sequences.
        refreshResults();
        break;
    default:
        // Every other event repaints the view.
        view_.redraw();
        break;
    }
    DlgSeqBase::update(eventId);
}

// ---------------------------------------------------------------------------------------------------
// Keys and commands

bool DlgSeqRFSpectrum::consumesKey(int keyCode, int flag) {
    // The view gets each key first, and the base sees only the keys the view leaves.
    return view_.onKey(keyCode, flag) || DlgSeqBase::consumesKey(keyCode, flag);
}

bool DlgSeqRFSpectrum::onKnob(int steps) {
    return view_.onKnob(steps) || DlgSeqBase::onKnob(steps);
}

void DlgSeqRFSpectrum::onCommand(int id, int code) {
    // The view's own controls are served first, then the sweep and analyze clicks, and anything
    // else goes to the base.
    if (view_.onCommand(id, code)) return;
    const bool clicked = code == plat::BN_CLICKED;
    if (id == T::kSweepId && clicked) return onSweep();
    if (id == T::kAnalyzeId && clicked) return onAnalyze();
    DlgSeqBase::onCommand(id, code);
}

plat::LResult DlgSeqRFSpectrum::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    // Graph-drawn messages from the worker are handled by the view and stop here.
    if (view_.onGraphDrawn(message, w)) return 0;
    if (message == plat::WM_APP_PAIR_DONE) {
        // The block's notification brings the records; the list row and the graph repaint with them.
        refreshResults();
        return 0;
    }
    return DlgSeqBase::windowProc(message, w, l);
}

// ---------------------------------------------------------------------------------------------------
// Results

void DlgSeqRFSpectrum::refreshResults() {
    const ShellSettings& s = ShellSettings::instance();
    // The records are rebuilt for the current stage, whether the compare source is set, and the
    // compare stage.
    records_.takeSequence(jobdb::LiveSequence, jobdb::ReferenceSequence,
                          {s.currentStage.get(), s.seqCompareSource.get() != 0, s.seqCompareStage.get()});
    view_.redraw();
}
