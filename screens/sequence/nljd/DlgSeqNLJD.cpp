#include "screens/sequence/nljd/DlgSeqNLJD.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "passes/common/CompareCell.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/nljd/DrawNljdCell.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <algorithm>
#include <initializer_list>

namespace {

thread_local std::uintptr_t t_run = 0;

SeqNljdPass::Parts deviceParts() {
    Device& d = Device::instance();
    return SeqNljdPass::Parts{d.nljdConfig, d.nljdResult, d.wireMap, jobdb::LiveSequence};
}

} // namespace

DlgSeqNLJD::DlgSeqNLJD(plat::Window* parent) : DlgSeqBase(kDialogId, parent), pass_(*this, worker(), deviceParts()) {
    NljdTemplates::registerAll();
    pairList_.setPainter(
        [this](plat::DrawContext& dc, const plat::Rect& cell, int row, int column) { drawCell(dc, cell, row, column); });
}

DlgSeqNLJD::~DlgSeqNLJD() {
    clearPostWhenFinished();
    stopWorker();
    // The body uses this screen's members: it must be gone before they are.
    if (worker().bodyRunning()) worker().waitDone(kBodyEndWaitMs);
    if (ShellSettings::instance().testRunning.get() && exists()) DlgSeqBase::stop();
}

bool DlgSeqNLJD::idle() {
    return ShellSettings::instance().testRunning.get() == 0;
}

bool DlgSeqNLJD::onInitDialog() {
    DlgSeqBase::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);
    for (int id : {T::kLevelsHeadingId, T::kMinId, T::kMaxId, T::kSecondHeadingId, T::kThirdHeadingId,
                   T::kPowerTextId, T::kSecondTextId, T::kThirdTextId})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
    for (int id : {T::kPowerCaptionId, T::kSecondCaptionId, T::kThirdCaptionId})
        setControlFont(id, AppFonts::tahoma12Bold(), false);
    bars_.power().set(255, 1);
    bars_.bind(*this, &DlgSeqNLJD::idle);
    setupGridList(pairList_, T::kPairListId);
    applyDisplay(kDisplayStyle);
    bars_.showPower(*this);
    bars_.showReadings(*this);
    if (bars_.powerBar().exists()) bars_.powerBar().setFocus();
    return true;
}

void DlgSeqNLJD::reset() {
    DlgSeqBase::reset();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    std::uint8_t mode = 0, level = 0;
    d.modeSelect.getMode(mode, level);
    d.audioSource.set(0, kBoardTries, nullptr);
    d.modeSelect.setMode(static_cast<std::uint8_t>((mode & ~0x38) | 0x08), level, kBoardTries, nullptr);
    d.lineBias.writeOff();
    ActiveTestKind.set(kTestKind, 1);
    std::uint8_t p = 0, s = 0;
    d.wirePairs.getPair(p, s);
    d.nljdConfig.write(NljdStep::kIdle, p, s, 0, NljdStep::kTone, NljdStep::kLevel, NljdStep::kLast, kBoardTries,
                       nullptr);
    displayModeValue().set(lastDisplay_, 1);
    update(EventId::DisplayMode);
    showSequencePanel();
    if (bars_.powerBar().exists()) bars_.powerBar().setFocus();
    update(NljdBars::kPowerEvent);
    update(NljdBars::kResultEvent);
}

bool DlgSeqNLJD::screenChangeAllowed() {
    stop();
    Device& d = Device::instance();
    d.lineBias.writeOff();
    std::uint8_t p = 0, s = 0;
    d.wirePairs.getPair(p, s);
    d.nljdConfig.write(NljdStep::kOff, p, s, 0, NljdStep::kTone, NljdStep::kLevel, NljdStep::kLast, kBoardTries,
                       nullptr);
    return true;
}

int DlgSeqNLJD::start() {
    ShellSettings& s = ShellSettings::instance();
    if (const int running = s.testRunning.get(); running != 0) return running;
    Device& d = Device::instance();
    if (s.pairsMode.get() == 1 && d.balancedPairs.count() == 0) {
        if (bars_.powerBar().exists()) bars_.powerBar().setFocus();
        return 0;
    }
    prepareRun();
    clearStageResults();
    takeTargetWires();
    std::uint8_t p = 0, q = 0;
    d.wirePairs.getPair(p, q);
    runPair_.store(static_cast<std::uint16_t>(p << 8 | q));
    powerCopy_.store(bars_.power().get());
    if (!launchWorker(*this)) return 0;
    const int result = DlgSeqBase::start();
    if (bars_.powerBar().exists()) bars_.powerBar().setFocus();
    return result;
}

void DlgSeqNLJD::stop() {
    stopWorker();
    DlgSeqBase::stop();
}

void DlgSeqNLJD::clearStageResults() {
    if (ShellSettings::instance().currentStage.get() == SeqNljdPass::kStage)
        if (jobdb::NljdResultBlock* block = SeqNljdPass::block(jobdb::LiveSequence)) block->clear(1);
    redrawList();
}

void DlgSeqNLJD::proxyThreadProc(std::uintptr_t run) {
    t_run = run;
    pass_.run();
}

void DlgSeqNLJD::pairStored(int row) {
    if (pairList_.exists()) plat::postMessage(pairList_.hwnd(), plat::WM_APP_PAIR_DONE, 0, row);
}

void DlgSeqNLJD::finished() {
    postRunFinished(t_run);
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgSeqNLJD::attachBlocks(bool attach) {
    watchBlocks(attach, kResultsEvent, [](jobdb::SequenceResults& sequence, int stage) -> jobdb::ResultBlock* {
        return stage == SeqNljdPass::kStage ? SeqNljdPass::block(sequence) : nullptr;
    });
}

void DlgSeqNLJD::attachHooks() {
    DlgSeqBase::attachHooks();
    bars_.attach();
    Device::instance().nljdResult.attach(this, NljdBars::kResultEvent, 1);
    bars_.power().attach(this, NljdBars::kPowerEvent, 1);
    displayModeValue().attach(this, EventId::DisplayMode, 1);
    Device::instance().wireMap.attach(this, EventId::WireMap, 1);
    attachBlocks(true);
    redrawList();
}

void DlgSeqNLJD::detachHooks() {
    stopWorker();
    bars_.detach();
    Device::instance().nljdResult.detach(this);
    bars_.power().detach(this);
    displayModeValue().detach(this);
    Device::instance().wireMap.detach(this);
    attachBlocks(false);
    DlgSeqBase::detachHooks();
}

void DlgSeqNLJD::applyDisplay(std::uint8_t style) {
    const bool overlay = style == CompareCell::kOverlay;
    if (plat::Control* c = item(T::kLevelsHeadingId)) c->show(overlay);
    if (plat::Control* c = item(T::kSecondHeadingId)) c->show(!overlay);
    if (plat::Control* c = item(T::kThirdHeadingId)) c->show(!overlay);
    pairList_.setColumns(overlay ? 1 : 2);
    lastDisplay_ = style;
    redrawList();
}

void DlgSeqNLJD::update(std::int32_t eventId) {
    switch (eventId) {
    case EventId::DisplayMode:
        if (displayModeValue().get() != lastDisplay_) applyDisplay(displayModeValue().get());
        break;
    case NljdBars::kResultEvent:
        bars_.showReadings(*this);
        break;
    case NljdBars::kPowerEvent:
        bars_.showPower(*this);
        break;
    default:
        redrawList();
        break;
    }
    DlgSeqBase::update(eventId);
}

bool DlgSeqNLJD::otherControlHasFocus() const {
    return pairList_.exists() && pairList_.hasFocus();
}

bool DlgSeqNLJD::consumesKey(int keyCode, int flag) {
    if (!idle() || (keyCode != NljdBars::kPlusKey && keyCode != NljdBars::kMinusKey))
        return DlgSeqBase::consumesKey(keyCode, flag);
    if (!bars_.focused() && otherControlHasFocus()) return DlgSeqBase::consumesKey(keyCode, flag);
    if (!bars_.focused() && bars_.powerBar().exists()) bars_.powerBar().setFocus();
    onKnob((keyCode == NljdBars::kPlusKey ? 2 : -2) * std::max(flag, 1));
    return true;
}

bool DlgSeqNLJD::onKnob(int steps) {
    if (!idle() || steps == 0 || steps < -128 || steps > 127) return DlgSeqBase::onKnob(steps);
    NljdLevelCtrl* bar = bars_.focused();
    if (bar != &bars_.powerBar()) {
        // A knob step first brings the focus to the power bar; the power moves from the next step on.
        if (bars_.powerBar().exists()) bars_.powerBar().setFocus();
        return bar ? true : DlgSeqBase::onKnob(steps);
    }
    bars_.adjust(bars_.powerBar(), NljdBars::halfSteps(steps));
    return true;
}

// ---------------------------------------------------------------------------------------------------
// The list

std::optional<int> DlgSeqNLJD::rowValue(int row, int harmonic) const {
    int natural = row;
    if (!Device::instance().wireMap.orderedToNaturalPair(row, &natural)) return std::nullopt;
    const ShellSettings& s = ShellSettings::instance();
    return NljdCells::sequence(jobdb::LiveSequence, jobdb::ReferenceSequence, s.seqCompareSource.get() != 0,
                               {s.seqCompareMode.get(), s.seqCompareDifference.get()}, natural, harmonic);
}

void DlgSeqNLJD::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) {
    DrawNljdCell::sequence(dc, cell, column, rowValue(row, 0), rowValue(row, 1), lastDisplay_);
}

void DlgSeqNLJD::redrawList() {
    if (pairList_.exists()) pairList_.invalidate(false);
}
