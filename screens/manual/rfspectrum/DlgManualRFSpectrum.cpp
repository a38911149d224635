/*
 * Runs the manual RF spectrum screen. On the UI thread it resets the settings and the option lock,
 * starts sweep or analyze runs through a worker that runs RfSpectrumPass, and offers keys, knob
 * turns and commands to the view before DlgManual. The pass on the worker thread reports back
 * through Screen callbacks that only post messages: pair done, pairless record or graph drawn.
 * windowProc handles those messages on the UI thread, taking the pairless record out under its
 * mutex. records_ mirror the manual results and are rebuilt on the results event and on a part
 * change.
 */
#include "screens/manual/rfspectrum/DlgManualRFSpectrum.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"
#include "passes/rfspectrum/RfRanges.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/shared/RfSpectrumBoards.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

namespace {

using jobdb::ManualResults;

// Posted by pairlessStored without parameters; the record itself waits in pairless_.
constexpr std::uint32_t kSpectrumPairlessMessage = plat::WM_APP + 1;
// The token of the run on this worker thread, stored by proxyThreadProc and handed back by
// finished().
thread_local std::uintptr_t t_spectrumRun = 0;

RfSpectrumPass::Parts spectrumParts() {
    Device& d = Device::instance();
    return RfSpectrumPass::Parts{
        d.rfSpectrumConfig, d.rfSpectrumResult,      d.audioInput,        d.wirePairs, d.wireMap,
        d.balancedPairs,    ManualResults::global(), RfRanges::instance()};
}

} // namespace

DlgManualRFSpectrum::DlgManualRFSpectrum(plat::Window* parent)
    : DlgManual(kDialogId, parent, ManualResults::Test::RfSpectrum),
      view_(*this, records_, Device::instance().rfSpectrumResult, Device::instance().audioInput,
            [this] {
                // The view counts a run as live only while a test runs system-wide, the view is
                // not in analyze mode and the worker's body is running.
                return ShellSettings::instance().testRunning.get() != 0 && !view_.analyzeMode() &&
                       worker().bodyRunning();
            }),
      pass_(*this, worker(), spectrumParts()) {
    RfSpectrumTemplates::registerAll();
}

DlgManualRFSpectrum::~DlgManualRFSpectrum() {
    endRunsBeforeMembersGo<DlgManual>();
}

// ---------------------------------------------------------------------------------------------------
// Creation and reset

bool DlgManualRFSpectrum::onInitDialog() {
    DlgManual::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);
    setControlFont(T::kShowLabelId, AppFonts::tahoma10Bold(), false);
    view_.bind();
    attachControl(selectedSpanRadio_, T::kSelectedSpanId);
    attachControl(entireSpanRadio_, T::kEntireSpanId);
    view_.setMode(false);
    // Live and reference data are cleared and the display style reset before the first reset.
    clearLive();
    clearReference();
    displayStyle_ = kDisplayStyle;
    view_.focusActive();
    return false;
}

void DlgManualRFSpectrum::checkOptionLockOnReset() {
    ShellSettings& s = ShellSettings::instance();
    const bool single = s.pairsMode.get() == RfSpectrumPass::kSinglePair;
    // Without the lock at 1, continuous mode simply follows the pairs mode: 1 for a single pair, 0
    // otherwise.
    if (s.optionLock.get() != 1) {
        s.continuousMode.set(single ? 1 : 0, 1);
        return;
    }
    // Mismatch means a single pair with continuous off, or another pairs mode with continuous on;
    // for example, single with continuous 0 gives true == true.
    const bool mismatch = single == (s.continuousMode.get() == 0);
    // After a No, resetAskedLock_ stays true, so later resets do not ask again until attachHooks
    // clears it.
    if (!mismatch || resetAskedLock_) return;
    if (ask(kLockQuestion) == 1) {
        s.optionLock.set(0, 1);
        s.continuousMode.set(single ? 1 : 0, 1);
        // After a Yes the flag is cleared, so a later mismatch under a new lock asks again.
        resetAskedLock_ = false;
    } else {
        resetAskedLock_ = true;
    }
}

void DlgManualRFSpectrum::reset() {
    DlgManual::reset();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    checkOptionLockOnReset();
    ActiveTestKind.set(kTestKind, 1);
    plat::debugf("", "DlgManualRFSpectrum::reset()\r\n");
    view_.enableModes();
    view_.focusActive();
    // The screen's style is pushed into the shared value and the DisplayMode update run at once;
    // the two are then equal, so that update does not repaint the list.
    displayModeValue().set(displayStyle_, 1);
    update(EventId::DisplayMode);
    // selectedSpan_ is atomic; the two radios show it and its opposite.
    if (selectedSpanRadio_.exists()) selectedSpanRadio_.setCheck(selectedSpan_.load());
    if (entireSpanRadio_.exists()) entireSpanRadio_.setCheck(!selectedSpan_.load());
    view_.clearFrequency();
    // Attaches or detaches the compare-difference observer to match the current compare mode, then
    // redraws.
    update(EventId::CompareMode);
    view_.updateZoomButtons();
}

// ---------------------------------------------------------------------------------------------------
// Runs

void DlgManualRFSpectrum::start() {
    ShellSettings& s = ShellSettings::instance();
    if (s.testRunning.get() != 0) return; // one test at a time in the whole system
    Device& d = Device::instance();
    const std::uint8_t mode = s.pairsMode.get();
    // A balanced-pairs run with no balanced pairs does not start; only the focus returns to the
    // view.
    if (mode == RfSpectrumPass::kBalancedPairs && d.balancedPairs.count() == 0) {
        view_.focusActive();
        return;
    }
    prepareRun();
    std::uint8_t p = 0, q = 0;
    // The pair for the run is chosen and made the test pair before the no-pair question, so a Yes
    // runs with pair 0,0.
    pairForRun(p, q);
    DlgManual::setTestPair(p, q);
    if (mode == RfSpectrumPass::kSinglePair && p == 0 && q == 0) {
        // Answered Yes, the run ends at once: a pair without relays is never sent to the receiver.
        if (ask("No pair selected.  Continue?") != 1) {
            clearPostWhenFinished();
            view_.focusActive();
            return;
        }
    }
    view_.redraw();
    // In analyze mode the window is placed at the marker before the worker is launched.
    if (view_.analyzeMode()) {
        view_.placeWindowAtMarker();
    }
    view_.focusActive();
    // If the worker cannot be launched, DlgManual::start is not called.
    if (!launchWorker(*this)) return;
    DlgManual::start();
    view_.focusActive();
}

void DlgManualRFSpectrum::stop() {
    // Audio input stops before the worker and the base; the modes are enabled again only after the
    // run ends.
    Device::instance().audioInput.stop();
    stopWorker();
    DlgManual::stop();
    view_.enableModes();
    view_.redraw();
}

int DlgManualRFSpectrum::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    return RfSpectrumBoards::setUp(board, cancel);
}

int DlgManualRFSpectrum::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    return RfSpectrumBoards::putBack(board, cancel);
}

void DlgManualRFSpectrum::onSweep() {
    // A running test is stopped first, with clearPostWhenFinished called before stop as in
    // onAnalyze.
    if (ShellSettings::instance().testRunning.get() != 0) {
        clearPostWhenFinished();
        stop();
    }
    // Sweep is the view's non-analyze mode; start() then runs with the settings as they stand.
    view_.setMode(false);
    start();
    view_.redraw();
    view_.redrawButtons();
}

void DlgManualRFSpectrum::checkOptionLockOnAnalyze() {
    ShellSettings& s = ShellSettings::instance();
    // Without the lock, analyze forces a single pair with continuous 1, but only when the pairs
    // mode is not already single; a single pair with continuous 0 is left as it is.
    if (s.optionLock.get() != 1) {
        if (s.pairsMode.get() != RfSpectrumPass::kSinglePair) {
            s.pairsMode.set(RfSpectrumPass::kSinglePair, 1);
            s.continuousMode.set(1, 1);
        }
        return;
    }
    // Under the lock, anything other than a single pair with continuous 1 asks once, with the same
    // asked-flag rule as on reset.
    const bool typical = s.pairsMode.get() == RfSpectrumPass::kSinglePair && s.continuousMode.get() == 1;
    if (typical || analyzeAskedLock_) return;
    if (ask(kLockQuestion) == 1) {
        s.optionLock.set(0, 1);
        s.pairsMode.set(RfSpectrumPass::kSinglePair, 1);
        s.continuousMode.set(1, 1);
        analyzeAskedLock_ = false;
    } else {
        analyzeAskedLock_ = true;
    }
}

void DlgManualRFSpectrum::onAnalyze() {
    if (ShellSettings::instance().testRunning.get() != 0) {
        clearPostWhenFinished();
        stop();
        // Only when a run was stopped is the spectrum buffer also cleared.
        Device::instance().rfSpectrumResult.clearBuffer();
    }
    RfRanges::instance().centreWindow();
    checkOptionLockOnAnalyze();
    view_.setMode(true);
    start();
    view_.redraw();
    view_.redrawButtons();
}

void DlgManualRFSpectrum::onSelectedSpan(bool selected) {
    selectedSpan_.store(selected);
    view_.focusActive();
}

int DlgManualRFSpectrum::selectPair(std::uint8_t primary, std::uint8_t secondary) {
    // A negative slot leaves the list's shown pairs untouched.
    const int slot = RfSpectrumPass::slotOf(primary, secondary);
    if (slot >= 0) view_.pairList.setShown(slot, true);
    retune_.store(true);
    const int result = DlgManual::selectPair(primary, secondary);
    ShellSettings& s = ShellSettings::instance();
    // During an analyze run in a multi-pair mode, the newly selected pair becomes the test pair at
    // once; the base result is returned either way.
    if (s.testRunning.get() != 0 && s.pairsMode.get() != RfSpectrumPass::kSinglePair && view_.analyzeMode()) {
        retune_.store(true);
        DlgManual::setTestPair(primary, secondary);
    }
    view_.redraw();
    view_.focusActive();
    return result;
}

void DlgManualRFSpectrum::proxyThreadProc(std::uintptr_t run) {
    t_spectrumRun = run;
    pass_.run();
}

std::uint8_t DlgManualRFSpectrum::pairsMode() const {
    return ShellSettings::instance().pairsMode.get();
}

bool DlgManualRFSpectrum::continuousMode() const {
    return ShellSettings::instance().continuousMode.get() != 0;
}

void DlgManualRFSpectrum::pairStored(int row) {
    // Runs on the worker thread; windowProc repaints the list and the sweep graph and does not use
    // the posted row.
    if (exists()) plat::postMessage(hwnd(), plat::WM_APP_PAIR_DONE, 0, row);
}

void DlgManualRFSpectrum::pairlessStored(const RfSpectrumPass::Record& record) {
    {
        // A newer record replaces one not yet taken; the message is posted after the lock is
        // released.
        std::lock_guard lock(pairlessMutex_);
        pairless_ = record;
    }
    if (exists()) plat::postMessage(hwnd(), kSpectrumPairlessMessage, 0, 0);
}

void DlgManualRFSpectrum::windowDrawn() {
    view_.postGraphDrawn(false);
}

void DlgManualRFSpectrum::sweepDrawn() {
    view_.postGraphDrawn(true);
}

void DlgManualRFSpectrum::finished() {
    postRunFinished(t_spectrumRun);
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgManualRFSpectrum::attachHooks() {
    DlgManual::attachHooks();
    // Each attach may ask the option-lock question again, on reset and on analyze.
    resetAskedLock_ = false;
    analyzeAskedLock_ = false;
    Device& d = Device::instance();
    ShellSettings& s = ShellSettings::instance();
    displayModeValue().attach(this, EventId::DisplayMode, 1);
    view_.attachObservers();
    d.wireMap.attach(this, EventId::WireMap, 1);
    s.compareMode.attach(this, EventId::CompareMode, 1);
    // The compare difference is observed only in compare mode 2; the CompareMode update keeps this
    // in step later.
    if (s.compareMode.get() == 2) s.compareDifference.attach(this, EventId::CompareDifference, 1);
    results().attach(this, kResultsEvent, 1);
    // Brings records_ up to the current results before any results event arrives.
    refreshResults();
}

void DlgManualRFSpectrum::detachHooks() {
    stopWorker();
    Device& d = Device::instance();
    ShellSettings& s = ShellSettings::instance();
    displayModeValue().detach(this);
    view_.detachObservers();
    d.wireMap.detach(this);
    s.compareMode.detach(this);
    // Detached whether or not it was attached.
    s.compareDifference.detach(this);
    results().detach(this);
    DlgManual::detachHooks();
}

void DlgManualRFSpectrum::update(std::int32_t eventId) {
    ShellSettings& s = ShellSettings::instance();
    switch (eventId) {
    case kResultsEvent:
        refreshResults();
        break;
    case EventId::DisplayMode:
        // The list is repainted only when the display value really changed.
        if (displayModeValue().get() != displayStyle_) {
            displayStyle_ = displayModeValue().get();
            if (view_.pairList.exists()) view_.pairList.invalidate(false);
        }
        break;
    case EventId::CompareMode:
        if (s.compareMode.get() == 2)
            s.compareDifference.attach(this, EventId::CompareDifference, 1);
        else
            s.compareDifference.detach(this);
        // A compare mode change also redraws, as a difference change does.
        [[fallthrough]];
    case EventId::CompareDifference:
        view_.redraw();
        break;
    case EventId::WireMap:
        if (view_.pairList.exists()) view_.pairList.invalidate(false);
        break;
    default:
        break;
    }
    // The base sees every event, including those handled above.
    DlgManual::update(eventId);
}

// ---------------------------------------------------------------------------------------------------
// Keys and commands

bool DlgManualRFSpectrum::consumesKey(int keyCode, int flag) {
    // The view gets first refusal; the base sees the key only if the view declines it.
    return view_.onKey(keyCode, flag) || DlgManual::consumesKey(keyCode, flag);
}

bool DlgManualRFSpectrum::onKnob(int steps) {
    return view_.onKnob(steps) || DlgManual::onKnob(steps);
}

void DlgManualRFSpectrum::onCommand(int id, int code) {
    if (view_.onCommand(id, code)) return;
    const bool clicked = code == plat::BN_CLICKED;
    switch (id) {
    case T::kSweepId:
        if (clicked) onSweep();
        return;
    case T::kAnalyzeId:
        if (clicked) onAnalyze();
        return;
    case T::kEntireSpanId:
    case T::kSelectedSpanId:
        // Both radios come here; the selected-span radio alone passes true.
        if (clicked) onSelectedSpan(id == T::kSelectedSpanId);
        return;
    default:
        DlgManual::onCommand(id, code);
    }
}

plat::LResult DlgManualRFSpectrum::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == kSpectrumPairlessMessage) {
        std::optional<RfSpectrumPass::Record> record;
        {
            std::lock_guard lock(pairlessMutex_);
            // swap leaves pairless_ empty, so a message with no new record behind it changes
            // nothing.
            record.swap(pairless_);
        }
        if (record) {
            records_.setPairless(&*record);
            view_.redraw();
        }
        return 0;
    }
    // Graph-drawn messages are consumed by the view.
    if (view_.onGraphDrawn(message, w)) return 0;
    if (message == plat::WM_APP_PAIR_DONE) {
        if (view_.pairList.exists()) view_.pairList.invalidate(false);
        if (view_.sweepGraph.exists()) view_.sweepGraph.invalidate(false);
        return 0;
    }
    return DlgManual::windowProc(message, w, l);
}

// ---------------------------------------------------------------------------------------------------
// Results

void DlgManualRFSpectrum::refreshResults() {
    // Rebuilds records_ from the screen's current manual results part.
    records_.takeManual(results());
    view_.redraw();
}

void DlgManualRFSpectrum::partChanged() {
    DlgManual::partChanged();
    refreshResults();
}

void DlgManualRFSpectrum::clearLive() {
    // The worker writes the live records while a run goes on.
    if (ShellSettings::instance().testRunning.get() != 0 && worker().bodyRunning()) return;
    DlgManual::clearLive();
    // A cleared live state also drops the pairless record and the spectrum buffer.
    records_.setPairless(nullptr);
    Device::instance().rfSpectrumResult.clearBuffer();
    view_.redraw();
}

void DlgManualRFSpectrum::showAllPairs() {
    view_.showAllPairs(true);
}

void DlgManualRFSpectrum::hideAllPairs() {
    view_.showAllPairs(false);
}
