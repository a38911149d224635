#include "screens/sequence/fdr/DlgSeqFDR.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/model/ActiveTestKind.h"
#include "core/model/CurrentTarget.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "passes/fdr/FdrViewSettings.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/fdr/FdrViewActions.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <initializer_list>

namespace {

thread_local std::uintptr_t t_run = 0;

// The stages whose FDR blocks the screen watches.
constexpr int kFdrStages[] = {2, 3, 4};

SeqFdrPass::Parts deviceParts() {
    Device& d = Device::instance();
    return SeqFdrPass::Parts{d.fdr, d.fdrSweep, d.wireMap, d.modeSelect, jobdb::LiveSequence};
}

FdrViewSettings& views() {
    return FdrViewSettings::instance();
}

} // namespace

DlgSeqFDR::DlgSeqFDR(plat::Window* parent)
    : DlgSeqBase(kDialogId, parent), source_(jobdb::LiveSequence, jobdb::ReferenceSequence),
      pass_(*this, worker(), deviceParts()) {
    SequenceTemplates::registerAll();
    pairList_.setPlot(&plot_);
    plot_.setPairList(&pairList_);
    plot_.setCompareValue(&ShellSettings::instance().seqCompareMode);
}

DlgSeqFDR::~DlgSeqFDR() {
    clearPostWhenFinished();
    stopWorker();
    // The body uses this screen's members: it must be gone before they are.
    if (worker().bodyRunning()) worker().waitDone(kBodyEndWaitMs);
    if (ShellSettings::instance().testRunning.get() && exists()) DlgSeqBase::stop();
}

// ---------------------------------------------------------------------------------------------------
// Creation and reset

bool DlgSeqFDR::onInitDialog() {
    DlgSeqBase::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);
    setControlFont(F::kShowLabelId, AppFonts::tahoma10Bold(), false);
    for (int id : {F::kMeasurementLabelId, F::kVelocityLabelId, F::kGainLabelId, F::kDistanceLabelId})
        setControlFont(id, AppFonts::tahoma12Bold(), false);
    attachControl(velocity_, F::kVelocityId);
    FdrViewActions::fillVelocities(velocity_);
    attachOwnerDrawButton(zoomIn_, F::kZoomInId);
    attachOwnerDrawButton(zoomOut_, F::kZoomOutId);
    attachControl(plot_, F::kPlotId);
    setupGridList(pairList_, F::kPairListId);
    FdrViewActions::layout(plot_, zoomIn_, zoomOut_, pairList_);
    attachControl(gain_, F::kGainId);
    gain_.setRange(FdrGainSlider::kMin, FdrGainSlider::kMax);
    gain_.setPos(plot_.gain());
    attachControl(english_, F::kEnglishId);
    attachControl(metric_, F::kMetricId);
    attachControl(short_, F::kShortId);
    attachControl(long_, F::kLongId);

    plot_.setVelocity(FdrViewActions::kDefaultVelocity);
    plot_.setFeet(true);
    english_.setCheck(true);
    short_.setCheck(true);
    lastDisplay_ = kDisplayStyle;
    refreshResults();
    if (plot_.exists()) plot_.setFocus();
    return true;
}

void DlgSeqFDR::reset() {
    DlgSeqBase::reset();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    d.volume.silence(kBoardTries, nullptr);
    ActiveTestKind.set(kTestKind, 1);
    displayModeValue().set(lastDisplay_, 1);
    update(EventId::DisplayMode);
    std::uint8_t mode = 0, level = 0;
    d.modeSelect.getMode(mode, level);
    d.audioSource.set(0, kBoardTries, nullptr);
    d.modeSelect.setMode(static_cast<std::uint8_t>(mode | SeqFdrPass::kFdrInputPath), level, kBoardTries, nullptr);
    d.lineBias.writeOff();
    std::uint8_t p = 0, s = 0;
    d.wirePairs.getPair(p, s);
    d.fdrSweep.write(AnalogFDRSweep::kLoad, p, s, kSweepStart, kSweepStop, kSweepStep, kSweepDwell, kBoardTries,
                     nullptr);
    if (currentPanelValue().get() != kSequencePanel && plat::mainWindow())
        plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, kSequencePanel);
    update(FdrViewSettings::kDistanceRangeEvent);
    if (plot_.exists()) plot_.setFocus();
    updateZoomButtons();
}

bool DlgSeqFDR::screenChangeAllowed() {
    stop();
    Device& d = Device::instance();
    d.lineBias.writeOff();
    std::uint8_t p = 0, s = 0;
    d.wirePairs.getPair(p, s);
    d.fdrSweep.write(AnalogFDRSweep::kStop, p, s, kSweepStart, kSweepStop, kSweepStep, kSweepDwell, kBoardTries,
                     nullptr);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Runs

int DlgSeqFDR::start() {
    ShellSettings& s = ShellSettings::instance();
    if (const int running = s.testRunning.get(); running != 0) return running;
    prepareRun();
    s.fdrCalibrationMode.set(0, 1);
    FdrMode.set(0, 1);
    clearStageResults();
    if (jobdb::LiveSequence.getSequenceId() != 0)
        if (JobTreeNode* target = jobdb::LiveSequence.getTarget())
            Device::instance().wireMap.setAvailableWires(CurrentTarget::availableWiresOf(target), 1);
    runStage_.store(s.currentStage.get());
    if (!launchWorker(*this)) return 0;
    const int result = DlgSeqBase::start();
    if (plot_.exists()) plot_.setFocus();
    return result;
}

void DlgSeqFDR::stop() {
    stopWorker();
    DlgSeqBase::stop();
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
    t_run = run;
    pass_.run();
}

void DlgSeqFDR::pairStored(int row) {
    if (exists()) plat::postMessage(hwnd(), plat::WM_APP_PAIR_DONE, 0, row);
}

void DlgSeqFDR::finished() {
    postRunFinished(t_run);
}

// ---------------------------------------------------------------------------------------------------
// Pairs shown and the base's commands

void DlgSeqFDR::showAll() {
    for (int slot = 0; slot < jobdb::ManualResults::kPairs; ++slot)
        pairList_.setShow(slot, true);
    redraw();
}

void DlgSeqFDR::hideAll() {
    for (int slot = 0; slot < jobdb::ManualResults::kPairs; ++slot)
        pairList_.setShow(slot, false);
    redraw();
}

void DlgSeqFDR::requestOpenSequence() {
    DlgSeqBase::requestOpenSequence();
    refreshResults();
}

void DlgSeqFDR::clearReference() {
    DlgSeqBase::clearReference();
    refreshResults();
}

void DlgSeqFDR::requestCopySequence() {
    DlgSeqBase::requestCopySequence();
    refreshResults();
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgSeqFDR::attachBlocks(bool attach) {
    for (jobdb::SequenceResults* sequence : {&jobdb::LiveSequence, &jobdb::ReferenceSequence})
        for (int stage : kFdrStages)
            if (jobdb::FdrResultBlock* block = SeqFdrPass::blockOf(*sequence, stage)) {
                if (attach)
                    block->attach(this, kResultsEvent, 1);
                else
                    block->detach(this);
            }
}

void DlgSeqFDR::attachHooks() {
    DlgSeqBase::attachHooks();
    Device& d = Device::instance();
    ShellSettings& s = ShellSettings::instance();
    FdrViewSettings& v = views();
    v.shortView.attach(&plot_, FdrViewSettings::kViewEvent, 1);
    v.longView.attach(&plot_, FdrViewSettings::kViewEvent, 1);
    s.traceDrawing.attach(&plot_, FdrViewSettings::kTraceSmoothingEvent, 1);
    v.distanceRange.attach(&plot_, FdrViewSettings::kDistanceRangeEvent, 1);
    d.wirePairs.attach(&plot_, EventId::WirePairSelection, 1);
    v.distanceRange.attach(this, FdrViewSettings::kDistanceRangeEvent, 1);
    d.wireMap.attach(this, EventId::WireMap, 1);
    displayModeValue().attach(this, EventId::DisplayMode, 1);
    s.seqCompareSource.attach(this, EventId::SeqCompareSource, 1);
    s.seqCompareStage.attach(this, EventId::SeqCompareStage, 1);
    attachBlocks(true);
    // Changes made while the screen was away were not told to it.
    refreshResults();
}

void DlgSeqFDR::detachHooks() {
    stopWorker();
    Device& d = Device::instance();
    ShellSettings& s = ShellSettings::instance();
    FdrViewSettings& v = views();
    v.shortView.detach(&plot_);
    v.longView.detach(&plot_);
    s.traceDrawing.detach(&plot_);
    v.distanceRange.detach(&plot_);
    d.wirePairs.detach(&plot_);
    v.distanceRange.detach(this);
    d.wireMap.detach(this);
    displayModeValue().detach(this);
    s.seqCompareSource.detach(this);
    s.seqCompareStage.detach(this);
    attachBlocks(false);
    DlgSeqBase::detachHooks();
}

void DlgSeqFDR::update(std::int32_t eventId) {
    switch (eventId) {
    case FdrViewSettings::kDistanceRangeEvent: {
        const bool isLong = views().distanceRange.get() != 0;
        if (long_.exists()) long_.setCheck(isLong);
        if (short_.exists()) short_.setCheck(!isLong);
        updateZoomButtons();
        break;
    }
    case EventId::DisplayMode:
        lastDisplay_ = displayModeValue().get();
        break;
    case EventId::WireMap:
        if (pairList_.exists()) pairList_.invalidate(false);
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
        redraw();
        break;
    }
    DlgSeqBase::update(eventId);
}

// ---------------------------------------------------------------------------------------------------
// View operations

void DlgSeqFDR::updateZoomButtons() {
    FdrViewActions::updateZoomButtons(zoomIn_, zoomOut_);
}

void DlgSeqFDR::zoomIn() {
    FdrViewActions::zoomIn();
    updateZoomButtons();
}

void DlgSeqFDR::zoomOut() {
    FdrViewActions::zoomOut();
    updateZoomButtons();
}

void DlgSeqFDR::onShort() {
    FdrViewActions::switchRange(FdrViewSettings::kShort);
}

void DlgSeqFDR::onLong() {
    FdrViewActions::switchRange(FdrViewSettings::kLong);
}

bool DlgSeqFDR::otherControlHasFocus() const {
    for (const plat::Window* w : std::initializer_list<const plat::Window*>{
             &velocity_, &english_, &metric_, &short_, &long_, &gain_, &zoomIn_, &zoomOut_, &pairList_})
        if (w->exists() && w->hasFocus()) return true;
    return false;
}

bool DlgSeqFDR::onKey(int keyCode, int count) {
    if (!FdrViewActions::isViewKey(keyCode) || otherControlHasFocus()) return DlgSeqBase::consumesKey(keyCode, count);
    if (plot_.exists() && !plot_.hasFocus()) plot_.setFocus();
    FdrViewActions::applyKey(keyCode, count);
    updateZoomButtons();
    return true;
}

bool DlgSeqFDR::consumesKey(int keyCode, int flag) {
    return onKey(keyCode, flag);
}

bool DlgSeqFDR::onKnob(int steps) {
    const std::optional<FdrView::Key> key = FdrView::knobKey(steps);
    if (!key) return true;
    return onKey(key->code, key->count) || DlgSeqBase::onKnob(steps);
}

void DlgSeqFDR::onCommand(int id, int code) {
    const bool clicked = code == plat::BN_CLICKED;
    switch (id) {
    case F::kZoomInId:
        if (clicked) zoomIn();
        return;
    case F::kZoomOutId:
        if (clicked) zoomOut();
        return;
    case F::kEnglishId:
    case F::kMetricId:
        if (clicked) {
            plot_.setFeet(id == F::kEnglishId);
            if (plot_.exists()) {
                plot_.setFocus();
                plot_.invalidate(false);
            }
        }
        return;
    case F::kShortId:
        if (clicked) onShort();
        return;
    case F::kLongId:
        if (clicked) onLong();
        return;
    case F::kVelocityId:
        if (code == plat::CBN_SELCHANGE) {
            if (const int velocity = FdrViewActions::chosenVelocity(velocity_); velocity != 0) {
                plot_.setVelocity(velocity);
                redraw();
            }
            if (plot_.exists()) plot_.setFocus();
        }
        return;
    default:
        DlgSeqBase::onCommand(id, code);
    }
}

plat::LResult DlgSeqFDR::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_APP_PAIR_DONE) {
        if (pairList_.exists()) pairList_.invalidate(false);
        return 0;
    }
    return DlgSeqBase::windowProc(message, w, l);
}

// ---------------------------------------------------------------------------------------------------
// Results

void DlgSeqFDR::redraw() {
    if (plot_.exists()) plot_.invalidate(false);
    if (pairList_.exists()) pairList_.invalidate(false);
}

void DlgSeqFDR::refreshResults() {
    const ShellSettings& s = ShellSettings::instance();
    source_.refresh({s.currentStage.get(), s.seqCompareSource.get() != 0, s.seqCompareStage.get()}, model_);
    redraw();
}
