/*
 * Runs the sequence NLJD test from a dialog. start() checks that the screen is idle, copies the
 * pair and the power into atomics, and launches a worker whose thread enters proxyThreadProc and
 * drives pass_. The pass reads those copies through selectedPair() and power(). It reports back on
 * the worker thread through pairStored() and finished(), which only post messages. Results live in
 * the NLJD block of the live sequence; attachHooks watches that block and the view, and changes
 * end in a list repaint where each row draws both harmonics through rowValue(). The power bar
 * takes knob steps and plus and minus keys only while no test runs.
 */
#include "screens/sequence/nljd/DlgSeqNLJD.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/nljd/DrawNljdCell.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <algorithm>

namespace {

// Run id of the run this thread is executing; it is set when the worker enters proxyThreadProc, so
// finished(), called later on that same thread, posts the matching run.
thread_local std::uintptr_t t_seqNljdRun = 0;

// Bundles the device's NLJD config, NLJD result, wire map and the live sequence for the pass built
// in the constructor's initializer list.
SeqNljdPass::Parts seqNljdParts() {
    Device& d = Device::instance();
    return SeqNljdPass::Parts{d.nljdConfig, d.nljdResult, d.wireMap, jobdb::LiveSequence};
}

} // namespace

DlgSeqNLJD::DlgSeqNLJD(plat::Window* parent)
    : DlgSeqBase(kDialogId, parent), pass_(*this, worker(), seqNljdParts()) {
    NljdTemplates::registerAll();
    view_.pairList.setPainter([this](plat::DrawContext& dc, const plat::Rect& cell, int row, int column) {
        drawCell(dc, cell, row, column);
    });
}

// Called in the body, which runs before members such as pass_ and view_ are destroyed, so the run
// is ended while they still exist.
DlgSeqNLJD::~DlgSeqNLJD() {
    endRunsBeforeMembersGo<DlgSeqBase>();
}

bool DlgSeqNLJD::idle() {
    return ShellSettings::instance().testRunning.get() == 0;
}

bool DlgSeqNLJD::onInitDialog() {
    DlgSeqBase::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);
    view_.bind(&DlgSeqNLJD::idle);
    view_.show(kDisplayStyle);
    if (view_.bars.powerBar().exists()) view_.bars.powerBar().setFocus();
    return true;
}

void DlgSeqNLJD::reset() {
    DlgSeqBase::reset();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    ActiveTestKind.set(kTestKind, 1);
    displayModeValue().set(view_.display(), 1);
    update(EventId::DisplayMode);
    showSequencePanel();
    if (view_.bars.powerBar().exists()) view_.bars.powerBar().setFocus();
    update(NljdBars::kPowerEvent);
    update(NljdBars::kResultEvent);
}

int DlgSeqNLJD::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    return NljdView::setUpBoard(board, cancel);
}

int DlgSeqNLJD::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    return NljdView::putBackBoard(board, cancel);
}

int DlgSeqNLJD::start() {
    ShellSettings& s = ShellSettings::instance();
    // A run already going wins: its nonzero value is returned and nothing new starts.
    if (const int running = s.testRunning.get(); running != 0) return running;
    Device& d = Device::instance();
    // With pairs mode 1 and no balanced pairs there is nothing to run, so focus goes back to the
    // power bar and 0 is returned.
    if (s.pairsMode.get() == 1 && d.balancedPairs.count() == 0) {
        if (view_.bars.powerBar().exists()) view_.bars.powerBar().setFocus();
        return 0;
    }
    prepareRun();
    clearStageResults();
    takeTargetWires();
    std::uint8_t p = 0, q = 0;
    pairForRun(p, q);
    // The primary pair goes in the high byte and the secondary in the low byte: p 3 and q 5 give
    // 0x0305, and the worker reads this back through selectedPair().
    runPair_.store(static_cast<std::uint16_t>(p << 8 | q));
    // The power is copied once here, so the worker reads a fixed value through power() and never
    // reads the bar itself.
    powerCopy_.store(view_.bars.power().get());
    // When the worker cannot be launched, the base start is skipped and 0 is returned.
    if (!launchWorker(*this)) return 0;
    const int result = DlgSeqBase::start();
    if (view_.bars.powerBar().exists()) view_.bars.powerBar().setFocus();
    return result;
}

void DlgSeqNLJD::stop() {
    stopWorker();
    DlgSeqBase::stop();
}

void DlgSeqNLJD::clearStageResults() {
    // Only the NLJD pass's own stage has a block to clear; on any other stage the list is just
    // repainted.
    if (ShellSettings::instance().currentStage.get() == SeqNljdPass::kStage)
        if (jobdb::NljdResultBlock* block = SeqNljdPass::block(jobdb::LiveSequence)) block->clear(1);
    redrawList();
}

void DlgSeqNLJD::proxyThreadProc(std::uintptr_t run) {
    t_seqNljdRun = run;
    pass_.run();
}

void DlgSeqNLJD::pairStored(int row) {
    // Called on the worker thread; the row travels in the message's last parameter, and the list
    // repaints it when it handles the message.
    if (view_.pairList.exists()) plat::postMessage(view_.pairList.hwnd(), plat::WM_APP_PAIR_DONE, 0, row);
}

void DlgSeqNLJD::finished() {
    postRunFinished(t_seqNljdRun);
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgSeqNLJD::attachBlocks(bool attach) {
    watchBlocks(attach, kResultsEvent,
                [](jobdb::SequenceResults& sequence, int stage) -> jobdb::ResultBlock* {
                    // No other stage has a block to watch.
                    return stage == SeqNljdPass::kStage ? SeqNljdPass::block(sequence) : nullptr;
                });
}

void DlgSeqNLJD::attachHooks() {
    DlgSeqBase::attachHooks();
    view_.attachObservers();
    attachBlocks(true);
    redrawList();
}

void DlgSeqNLJD::detachHooks() {
    // The worker is stopped before the observers are detached.
    stopWorker();
    view_.detachObservers();
    attachBlocks(false);
    DlgSeqBase::detachHooks();
}

void DlgSeqNLJD::update(std::int32_t eventId) {
    // Events the view does not take repaint the list, and the base sees every event either way.
    if (!view_.update(eventId)) redrawList();
    DlgSeqBase::update(eventId);
}

bool DlgSeqNLJD::otherControlHasFocus() const {
    return view_.pairList.exists() && view_.pairList.hasFocus();
}

bool DlgSeqNLJD::consumesKey(int keyCode, int flag) {
    // While a run goes on, or for any key but plus and minus, the base handles the key.
    if (!idle() || (keyCode != NljdBars::kPlusKey && keyCode != NljdBars::kMinusKey))
        return DlgSeqBase::consumesKey(keyCode, flag);
    // With no bar focused and the pair list focused, the keys stay with the list.
    if (!view_.bars.focused() && otherControlHasFocus()) return DlgSeqBase::consumesKey(keyCode, flag);
    if (!view_.bars.focused() && view_.bars.powerBar().exists()) view_.bars.powerBar().setFocus();
    // Each key press counts as two knob steps, scaled by flag when it is above one: plus with flag
    // 3 gives onKnob(6), and minus with flag 0 gives onKnob(-2).
    onKnob((keyCode == NljdBars::kPlusKey ? 2 : -2) * std::max(flag, 1));
    return true;
}

bool DlgSeqNLJD::onKnob(int steps) {
    // Zero steps, steps outside -128..127 or a running test go to the base unchanged.
    if (!idle() || steps == 0 || steps < -128 || steps > 127) return DlgSeqBase::onKnob(steps);
    NljdLevelCtrl* bar = view_.bars.focused();
    if (bar != &view_.bars.powerBar()) {
        // A knob step first brings the focus to the power bar; the power moves from the next step on.
        if (view_.bars.powerBar().exists()) view_.bars.powerBar().setFocus();
        // When another bar had the focus, the step is consumed; with no bar focused, the base gets
        // it.
        return bar ? true : DlgSeqBase::onKnob(steps);
    }
    view_.bars.adjust(view_.bars.powerBar(), NljdBars::halfSteps(steps));
    return true;
}

void DlgSeqNLJD::ctlColor(plat::Control& control, plat::CtlColors& colors) {
    DlgSeqBase::ctlColor(control, colors);
    NljdView::hintColours(control, colors);
}

// ---------------------------------------------------------------------------------------------------
// The list

std::optional<int> DlgSeqNLJD::rowValue(int row, int harmonic) const {
    int natural = row;
    // Rows come in the current wire order; a row the wire map cannot turn into a natural pair has
    // no value.
    if (!Device::instance().wireMap.orderedToNaturalPair(row, &natural)) return std::nullopt;
    const ShellSettings& s = ShellSettings::instance();
    return NljdCells::sequence(jobdb::LiveSequence, jobdb::ReferenceSequence, s.seqCompareSource.get() != 0,
                               {s.seqCompareMode.get(), s.seqCompareDifference.get()}, natural, harmonic);
}

void DlgSeqNLJD::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) {
    // Both harmonics of the row go to the cell drawer, which places them by column and display
    // style.
    DrawNljdCell::sequence(dc, cell, column, rowValue(row, 0), rowValue(row, 1), view_.display());
}

void DlgSeqNLJD::redrawList() {
    view_.redrawList();
}
