/*
 * Runs the manual FDR screen. It builds an FdrPass over the device parts and the global results,
 * starts it on a worker thread, and turns the worker's posts into plot updates and operator
 * messages. The FdrViewActions member owns the plot, pair list and zoom buttons, and most view
 * events and keys are passed to it before the base dialog. Observers are attached while the screen
 * is shown: results changes refresh the plot model, and calibration mode drives the hint and can
 * start a run. Leaving the screen stops the worker and clears calibration mode.
 */
#include "screens/manual/fdr/DlgManualFDR.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"
#include "passes/fdr/FdrViewSettings.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/fdr/FdrViewActions.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <cstdio>

namespace {

using jobdb::ManualResults;

// Private message numbers: the worker posts them, and windowProc handles them before the base
// dialog.
constexpr std::uint32_t kPairlessMessage = plat::WM_APP + 1;
constexpr std::uint32_t kRefusedMessage = plat::WM_APP + 40; // the screen's own, as the one above

} // namespace

// link_ is declared before pass_, so it is already built when pass_ takes a reference to it.
DlgManualFDR::DlgManualFDR(plat::Window* parent)
    : DlgManual(kDialogId, parent, ManualResults::Test::Fdr),
      pass_(link_, worker(),
            FdrPass::Parts{Device::instance().fdr, Device::instance().fdrSweep, Device::instance().fdrBlock,
                           Device::instance().sweepConfig, Device::instance().fdrCalibration,
                           Device::instance().wirePairs, Device::instance().wireMap,
                           Device::instance().balancedPairs, Device::instance().modeSelect,
                           ManualResults::global()}) {
    FdrTemplates::registerAll();
}

DlgManualFDR::~DlgManualFDR() {
    // Runs in the destructor body, before pass_, link_ and view_ are destroyed.
    endRunsBeforeMembersGo<DlgManual>();
}

// ---------------------------------------------------------------------------------------------------
// Creation and reset

bool DlgManualFDR::onInitDialog() {
    DlgManual::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);

    setControlFont(kHint, AppFonts::tahoma10Bold(), false);
    view_.bind();
    // Starts with empty live and reference results, so traces from another screen never show.
    clearLive();
    clearReference();
    // Matches the style set by reset, so the first DisplayMode event with that style does not
    // redraw the list.
    listDisplayStyle_ = kDisplayStyle;
    redraw();
    return true;
}

void DlgManualFDR::reset() {
    DlgManual::reset();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    ActiveTestKind.set(kTestKind, 1);
    displayModeValue().set(kDisplayStyle, 1);
    redraw();
    // Replays these events so the view matches the current settings without waiting for a change.
    for (std::int32_t e : {EventId::DisplayMode, FdrViewSettings::kCalibrationModeEvent,
                           FdrViewSettings::kDistanceRangeEvent, EventId::CompareMode})
        update(e);
    updateZoomButtons();
}

// ---------------------------------------------------------------------------------------------------
// Runs

void DlgManualFDR::start() {
    ShellSettings& s = ShellSettings::instance();
    // Returns quietly when any test already runs, whichever screen started it.
    if (s.testRunning.get() != 0) return; // one test at a time in the whole system
    Device& d = Device::instance();
    const bool calibrating = s.fdrCalibrationMode.get() != 0;
    std::uint8_t mode = s.pairsMode.get();
    if (calibrating) {
        // The calibration file stays until the new calibration is complete (the pass replaces it).
        mode = FdrPass::kSinglePair;
        setControlText(kHint, kHintCalibrating);
    }
    // Balanced-pairs mode with no balanced pairs ends here, before any run preparation, so nothing
    // has to be undone.
    if (mode == FdrPass::kBalancedPairs && d.balancedPairs.count() == 0) return;
    prepareRun();
    std::uint8_t p = 0, q = 0;
    pairForRun(p, q);
    setTestPair(p, q);
    // An empty selection is questioned only in single-pair measurement; calibration needs no pair.
    if (mode == FdrPass::kSinglePair && p == 0 && q == 0 && !calibrating) {
        if (ask("No pair selected.  Continue?") != 1) {
            // Undoes the post request made by prepareRun when the operator declines.
            clearPostWhenFinished();
            return;
        }
    }
    if (!launchWorker(*this)) {
        // Puts back the idle or calibration hint in place of "Calibrating ....".
        showHint();
        return;
    }
    // The base start runs only once the worker really started.
    DlgManual::start();
    redraw();
}

void DlgManualFDR::stop() {
    // The worker stops before the base state is reset.
    stopWorker();
    DlgManual::stop();
    // Clearing calibration mode makes the next Start a normal measurement.
    ShellSettings::instance().fdrCalibrationMode.set(0, 1);
    redraw();
}

int DlgManualFDR::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    return FdrFrontEnd::prepare(board, cancel);
}

int DlgManualFDR::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    return FdrFrontEnd::stopSweep(board, cancel);
}

int DlgManualFDR::selectPair(std::uint8_t primary, std::uint8_t secondary) {
    const int slot = FdrPass::slotOf(primary, secondary);
    // Makes the selected pair's traces visible; slotOf gives a negative slot for pairs outside the
    // list.
    if (slot >= 0) view_.pairList.setShow(slot, true);
    const int result = DlgManual::selectPair(primary, secondary);
    redraw();
    return result;
}

void DlgManualFDR::proxyThreadProc(std::uintptr_t run) {
    // Must come first on the worker thread, because every post the link makes carries this run
    // number.
    FdrRunLink::setThreadRun(run);
    pass_.run();
}

void DlgManualFDR::postPairless() {
    // Posts nothing once the window is gone.
    if (exists()) postMessage(kPairlessMessage);
}

void DlgManualFDR::postCalibrationRefused(const char* text) {
    // Only the pointer travels in the message, so the text has to outlive the post; windowProc
    // relies on FdrPass's static texts.
    if (exists()) postMessage(kRefusedMessage, reinterpret_cast<plat::WParam>(text));
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgManualFDR::attachHooks() {
    DlgManual::attachHooks();
    ShellSettings& s = ShellSettings::instance();
    view_.attachObservers();
    s.fdrCalibrationMode.attach(this, FdrViewSettings::kCalibrationModeEvent, 1);
    results().attach(this, kResultsEvent, 1);
    // Changes made while the screen was away were not told to it.
    refreshResults();
    // Showing the screen after the "Calibrate FDR" command starts the calibration at once.
    if (s.fdrCalibrationMode.get() != 0) start();
}

void DlgManualFDR::detachHooks() {
    // Stops the worker before detaching, so a running pass finishes while the observers still hear
    // it.
    stopWorker();
    ShellSettings& s = ShellSettings::instance();
    view_.detachObservers();
    s.fdrCalibrationMode.detach(this);
    results().detach(this);
    // Cleared after the detach, so this change does not come back to this screen as an event.
    s.fdrCalibrationMode.set(0, 1);
    DlgManual::detachHooks();
}

void DlgManualFDR::showHint() {
    setControlText(kHint,
                   ShellSettings::instance().fdrCalibrationMode.get() != 0 ? kHintCalibration : kHintIdle);
}

void DlgManualFDR::update(std::int32_t eventId) {
    switch (eventId) {
    case kResultsEvent:
        refreshResults();
        break;
    case FdrViewSettings::kCalibrationModeEvent:
        showHint();
        break;
    case FdrViewSettings::kDistanceRangeEvent:
        view_.onRangeChanged();
        break;
    case EventId::DisplayMode: {
        const std::uint8_t style = displayModeValue().get();
        // The list redraws only for a real change of style.
        if (style != listDisplayStyle_) {
            listDisplayStyle_ = style;
            view_.redrawList();
        }
        break;
    }
    case EventId::CompareMode:
    case EventId::CompareDifference:
        redraw();
        break;
    case EventId::WireMap:
        view_.redrawList();
        break;
    default:
        break;
    }
    // Every event also reaches the base dialog after the screen's own handling.
    DlgManual::update(eventId);
}

void DlgManualFDR::ctlColor(plat::Control& control, plat::CtlColors& colors) {
    DlgManual::ctlColor(control, colors);
    // The base colours apply to every control; only the hint gets its own text colour and a
    // transparent background.
    if (control.id() != kHint) return;
    colors.text = kHintColour;
    colors.mode = plat::BkMode::Transparent;
}

// ---------------------------------------------------------------------------------------------------
// View operations

void DlgManualFDR::zoomIn() {
    view_.zoomIn();
}

void DlgManualFDR::zoomOut() {
    view_.zoomOut();
}

void DlgManualFDR::updateZoomButtons() {
    view_.updateZoomButtons();
}

void DlgManualFDR::onShort() {
    FdrViewActions::switchRange(FdrViewSettings::kShort);
}

void DlgManualFDR::onLong() {
    FdrViewActions::switchRange(FdrViewSettings::kLong);
}

bool DlgManualFDR::onKey(int keyCode, int count) {
    // The view gets the key first; otherwise the base dialog decides whether to consume it.
    return view_.onKey(keyCode, count) || DlgManual::consumesKey(keyCode, count);
}

bool DlgManualFDR::consumesKey(int keyCode, int flag) {
    // The flag is passed on as onKey's count.
    return onKey(keyCode, flag);
}

bool DlgManualFDR::onKnob(int steps) {
    const std::optional<FdrView::Key> key = FdrView::knobKey(steps);
    // A knob turn that maps to no key is still reported as handled.
    if (!key) return true;
    return onKey(key->code, key->count) || DlgManual::onKnob(steps);
}

void DlgManualFDR::onCommand(int id, int code) {
    // The base dialog sees only the commands the view leaves unhandled.
    if (!view_.onCommand(id, code)) DlgManual::onCommand(id, code);
}

plat::LResult DlgManualFDR::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == kPairlessMessage) {
        // The pairless record is taken out of the link; an empty result means nothing is waiting,
        // and the plot stays as it is.
        if (const auto record = link_.takePairless()) {
            view_.plot.setPairTraces(-1, &*record);
            redraw();
        }
        return 0;
    }
    if (message == kRefusedMessage) {
        // The text pointer comes back from the message's w parameter.
        tell(reinterpret_cast<const char*>(w)); // one of FdrPass's static texts
        return 0;
    }
    return DlgManual::windowProc(message, w, l);
}

// ---------------------------------------------------------------------------------------------------
// Results

void DlgManualFDR::redraw() {
    view_.redraw();
}

void DlgManualFDR::refreshResults() {
    // The model copies the current results before the redraw reads them.
    view_.model.take(results());
    redraw();
}

void DlgManualFDR::partChanged() {
    DlgManual::partChanged();
    refreshResults();
}

void DlgManualFDR::clearLive() {
    results().resetPart(ManualResults::Test::Fdr, ManualResults::Live);
    // Clears the pairless traces, which live on the plot and not in the results.
    view_.plot.setPairTraces(-1, nullptr);
    Device::instance().fdr.reset20K();
    Device::instance().fdr.reset80K();
    // Ends with refreshResults, so the emptied part is shown at once.
    partChanged();
}

void DlgManualFDR::showAllPairs() {
    view_.showAllPairs(true);
}

void DlgManualFDR::hideAllPairs() {
    view_.showAllPairs(false);
}
