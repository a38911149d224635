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

constexpr std::uint32_t kPairlessMessage = plat::WM_APP + 1;

FdrViewSettings& views() {
    return FdrViewSettings::instance();
}

} // namespace

DlgManualFDR::DlgManualFDR(plat::Window* parent)
    : DlgManual(kDialogId, parent, ManualResults::Test::Fdr),
      pass_(link_, worker(),
            FdrPass::Parts{Device::instance().fdr, Device::instance().fdrSweep, Device::instance().fdrBlock,
                           Device::instance().sweepConfig, Device::instance().fdrCalibration,
                           Device::instance().wirePairs, Device::instance().wireMap,
                           Device::instance().balancedPairs, Device::instance().modeSelect,
                           ManualResults::global()}) {
    FdrTemplates::registerAll();
    pairList_.setPlot(&plot_);
    plot_.setPairList(&pairList_);
}

DlgManualFDR::~DlgManualFDR() {
    endRunsBeforeMembersGo();
}

// ---------------------------------------------------------------------------------------------------
// Creation and reset

bool DlgManualFDR::onInitDialog() {
    DlgManual::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);

    setControlFont(kShowLabel, AppFonts::tahoma10Bold(), false);
    for (int id : {kMeasurementLabel, kVelocityLabel, kGainLabel, kDistanceLabel})
        setControlFont(id, AppFonts::tahoma12Bold(), false);
    setControlFont(kHint, AppFonts::tahoma10Bold(), false);

    attachControl(velocity_, kVelocity);
    FdrViewActions::fillVelocities(velocity_);

    attachOwnerDrawButton(zoomIn_, kZoomIn);
    attachOwnerDrawButton(zoomOut_, kZoomOut);
    attachControl(plot_, kPlot);
    setupGridList(pairList_, kPairList);
    FdrViewActions::layout(plot_, zoomIn_, zoomOut_, pairList_);
    attachControl(gain_, kGain);
    gain_.setRange(FdrGainSlider::kMin, FdrGainSlider::kMax);
    gain_.setPos(plot_.gain());
    attachControl(english_, kEnglish);
    attachControl(metric_, kMetric);
    attachControl(short_, kShort);
    attachControl(long_, kLong);

    clearLive();
    clearReference();
    plot_.setVelocity(FdrViewActions::kDefaultVelocity);
    plot_.setFeet(true);
    english_.setCheck(true);
    short_.setCheck(true);
    listDisplayStyle_ = kDisplayStyle;
    redraw();
    return true;
}

void DlgManualFDR::reset() {
    DlgManual::reset();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    d.volume.silence(kBoardTries, nullptr);
    ActiveTestKind.set(kTestKind, 1);
    displayModeValue().set(kDisplayStyle, 1);
    std::uint8_t mode = 0, level = 0;
    d.modeSelect.getMode(mode, level);
    d.audioSource.set(0, kBoardTries, nullptr);
    d.modeSelect.setMode(static_cast<std::uint8_t>(mode | FdrPass::kFdrInputPath), level, kBoardTries, nullptr);
    d.lineBias.writeOff();
    std::uint8_t p = 0, s = 0;
    d.wirePairs.getPair(p, s);
    d.fdrSweep.write(AnalogFDRSweep::kLoad, p, s, kSweepStart, kSweepStop, kSweepStep, kSweepDwell, kBoardTries,
                     nullptr);
    redraw();
    for (std::int32_t e : {EventId::DisplayMode, FdrViewSettings::kCalibrationModeEvent,
                           FdrViewSettings::kDistanceRangeEvent, EventId::CompareMode})
        update(e);
    updateZoomButtons();
}

// ---------------------------------------------------------------------------------------------------
// Runs

void DlgManualFDR::start() {
    ShellSettings& s = ShellSettings::instance();
    if (s.testRunning.get() != 0) return; // one test at a time in the whole system
    Device& d = Device::instance();
    const bool calibrating = s.fdrCalibrationMode.get() != 0;
    std::uint8_t mode = s.pairsMode.get();
    if (calibrating) {
        // The calibration file stays until the new calibration is complete (the pass replaces it).
        mode = FdrPass::kSinglePair;
        setControlText(kHint, kHintCalibrating);
    }
    if (mode == FdrPass::kBalancedPairs && d.balancedPairs.count() == 0) return;
    prepareRun();
    std::uint8_t p = 0, q = 0;
    d.wirePairs.getPair(p, q);
    setTestPair(p, q);
    if (mode == FdrPass::kSinglePair && p == 0 && q == 0 && !calibrating) {
        if (ask("No pair selected.  Continue?") != 1) {
            clearPostWhenFinished();
            return;
        }
    }
    if (!launchWorker(*this)) {
        showHint();
        return;
    }
    DlgManual::start();
    redraw();
}

void DlgManualFDR::stop() {
    stopWorker();
    DlgManual::stop();
    ShellSettings::instance().fdrCalibrationMode.set(0, 1);
    redraw();
}

bool DlgManualFDR::screenChangeAllowed() {
    stop();
    Device& d = Device::instance();
    d.lineBias.writeOff();
    std::uint8_t p = 0, s = 0;
    d.wirePairs.getPair(p, s);
    d.fdrSweep.write(AnalogFDRSweep::kStop, p, s, kSweepStart, kSweepStop, kSweepStep, kSweepDwell, kBoardTries,
                     nullptr);
    return true;
}

int DlgManualFDR::selectPair(std::uint8_t primary, std::uint8_t secondary) {
    const int slot = FdrPass::slotOf(primary, secondary);
    if (slot >= 0) pairList_.setShow(slot, true);
    const int result = DlgManual::selectPair(primary, secondary);
    redraw();
    return result;
}

void DlgManualFDR::proxyThreadProc(std::uintptr_t run) {
    FdrRunLink::setThreadRun(run);
    pass_.run();
}

void DlgManualFDR::postPairless() {
    if (exists()) postMessage(kPairlessMessage);
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgManualFDR::attachHooks() {
    DlgManual::attachHooks();
    Device& d = Device::instance();
    ShellSettings& s = ShellSettings::instance();
    FdrViewSettings& v = views();
    v.shortView.attach(&plot_, FdrViewSettings::kViewEvent, 1);
    v.longView.attach(&plot_, FdrViewSettings::kViewEvent, 1);
    s.traceDrawing.attach(&plot_, FdrViewSettings::kTraceSmoothingEvent, 1);
    v.distanceRange.attach(&plot_, FdrViewSettings::kDistanceRangeEvent, 1);
    s.fdrCalibrationMode.attach(this, FdrViewSettings::kCalibrationModeEvent, 1);
    v.distanceRange.attach(this, FdrViewSettings::kDistanceRangeEvent, 1);
    d.wireMap.attach(this, EventId::WireMap, 1);
    d.wirePairs.attach(&plot_, EventId::WirePairSelection, 1);
    results().attach(this, kResultsEvent, 1);
    // Changes made while the screen was away were not told to it.
    refreshResults();
    // Showing the screen after the "Calibrate FDR" command starts the calibration at once.
    if (s.fdrCalibrationMode.get() != 0) start();
}

void DlgManualFDR::detachHooks() {
    stopWorker();
    Device& d = Device::instance();
    ShellSettings& s = ShellSettings::instance();
    FdrViewSettings& v = views();
    v.shortView.detach(&plot_);
    v.longView.detach(&plot_);
    s.traceDrawing.detach(&plot_);
    v.distanceRange.detach(&plot_);
    s.fdrCalibrationMode.detach(this);
    v.distanceRange.detach(this);
    d.wireMap.detach(this);
    d.wirePairs.detach(&plot_);
    results().detach(this);
    s.fdrCalibrationMode.set(0, 1);
    DlgManual::detachHooks();
}

void DlgManualFDR::showHint() {
    setControlText(kHint, ShellSettings::instance().fdrCalibrationMode.get() != 0 ? kHintCalibration : kHintIdle);
}

void DlgManualFDR::update(std::int32_t eventId) {
    switch (eventId) {
    case kResultsEvent:
        refreshResults();
        break;
    case FdrViewSettings::kCalibrationModeEvent:
        showHint();
        break;
    case FdrViewSettings::kDistanceRangeEvent: {
        const bool isLong = views().distanceRange.get() != 0;
        if (long_.exists()) long_.setCheck(isLong);
        if (short_.exists()) short_.setCheck(!isLong);
        updateZoomButtons();
        break;
    }
    case EventId::DisplayMode: {
        const std::uint8_t style = displayModeValue().get();
        if (style != listDisplayStyle_) {
            listDisplayStyle_ = style;
            if (pairList_.exists()) pairList_.invalidate(false);
        }
        break;
    }
    case EventId::CompareMode:
    case EventId::CompareDifference:
        redraw();
        break;
    case EventId::WireMap:
        if (pairList_.exists()) pairList_.invalidate(false);
        break;
    default:
        break;
    }
    DlgManual::update(eventId);
}

void DlgManualFDR::ctlColor(plat::Control& control, plat::CtlColors& colors) {
    DlgManual::ctlColor(control, colors);
    if (control.id() != kHint) return;
    colors.text = kHintColour;
    colors.mode = plat::BkMode::Transparent;
}

// ---------------------------------------------------------------------------------------------------
// View operations

void DlgManualFDR::zoomIn() {
    FdrViewActions::zoomIn();
    if (plot_.exists()) plot_.invalidate(false);
    updateZoomButtons();
}

void DlgManualFDR::zoomOut() {
    FdrViewActions::zoomOut();
    if (plot_.exists()) plot_.invalidate(false);
    updateZoomButtons();
}

void DlgManualFDR::updateZoomButtons() {
    FdrViewActions::updateZoomButtons(zoomIn_, zoomOut_);
}

void DlgManualFDR::onShort() {
    FdrViewActions::switchRange(FdrViewSettings::kShort);
}

void DlgManualFDR::onLong() {
    FdrViewActions::switchRange(FdrViewSettings::kLong);
}

bool DlgManualFDR::otherControlHasFocus() const {
    for (const plat::Window* w : std::initializer_list<const plat::Window*>{
             &velocity_, &english_, &metric_, &short_, &long_, &gain_, &zoomIn_, &zoomOut_, &pairList_})
        if (w->exists() && w->hasFocus()) return true;
    return false;
}

bool DlgManualFDR::onKey(int keyCode, int count) {
    if (!FdrViewActions::isViewKey(keyCode)) return DlgManual::consumesKey(keyCode, count);
    // The keys reach the plot when it has the focus or nothing else of the screen has it.
    if (otherControlHasFocus()) return DlgManual::consumesKey(keyCode, count);
    if (plot_.exists() && !plot_.hasFocus()) plot_.setFocus();
    FdrViewActions::applyKey(keyCode, count);
    updateZoomButtons();
    return true;
}

bool DlgManualFDR::consumesKey(int keyCode, int flag) {
    return onKey(keyCode, flag);
}

bool DlgManualFDR::onKnob(int steps) {
    const std::optional<FdrView::Key> key = FdrView::knobKey(steps);
    if (!key) return true;
    return onKey(key->code, key->count) || DlgManual::onKnob(steps);
}

void DlgManualFDR::onVelocityChosen() {
    const int velocity = FdrViewActions::chosenVelocity(velocity_);
    if (velocity == 0) return;
    plot_.setVelocity(velocity);
    if (plot_.exists()) plot_.invalidate(false);
}

void DlgManualFDR::onCommand(int id, int code) {
    const bool clicked = code == plat::BN_CLICKED;
    switch (id) {
    case kZoomIn:
        if (clicked) zoomIn();
        return;
    case kZoomOut:
        if (clicked) zoomOut();
        return;
    case kEnglish:
    case kMetric:
        if (clicked) {
            plot_.setFeet(id == kEnglish);
            if (plot_.exists()) plot_.invalidate(false);
        }
        return;
    case kShort:
        if (clicked) onShort();
        return;
    case kLong:
        if (clicked) onLong();
        return;
    case kVelocity:
        if (code == plat::CBN_SELCHANGE) onVelocityChosen();
        return;
    default:
        DlgManual::onCommand(id, code);
    }
}

plat::LResult DlgManualFDR::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == kPairlessMessage) {
        if (const auto record = link_.takePairless()) {
            plot_.setPairTraces(-1, &*record);
            redraw();
        }
        return 0;
    }
    return DlgManual::windowProc(message, w, l);
}

// ---------------------------------------------------------------------------------------------------
// Results

void DlgManualFDR::redraw() {
    if (plot_.exists()) plot_.invalidate(false);
    if (pairList_.exists()) pairList_.invalidate(false);
}

void DlgManualFDR::refreshResults() {
    model_.take(results());
    redraw();
}

void DlgManualFDR::partChanged() {
    DlgManual::partChanged();
    refreshResults();
}

void DlgManualFDR::clearLive() {
    results().resetPart(ManualResults::Test::Fdr, ManualResults::Live);
    plot_.setPairTraces(-1, nullptr);
    Device::instance().fdr.reset20K();
    Device::instance().fdr.reset80K();
    partChanged();
}

void DlgManualFDR::showAllPairs() {
    for (int slot = 0; slot < ManualResults::kPairs; ++slot)
        pairList_.setShow(slot, true);
    redraw();
}

void DlgManualFDR::hideAllPairs() {
    for (int slot = 0; slot < ManualResults::kPairs; ++slot)
        pairList_.setShow(slot, false);
    redraw();
}
