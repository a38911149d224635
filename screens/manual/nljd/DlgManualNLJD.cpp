/*
 * Runs the manual NLJD test screen. It builds the NLJD pass from the device's parts and drives it
 * on a worker thread, and it paints the pair list from the manual results. start opens a pairs
 * run, stores the chosen harmonics and the power level, resets the device result, then launches
 * the worker. The worker's callbacks post to the UI thread. Updates from the bars, the compare
 * settings, the wire map and the results repaint the list.
 */
#include "screens/manual/nljd/DlgManualNLJD.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/nljd/DrawNljdCell.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <algorithm>
#include <initializer_list>

namespace {

using jobdb::ManualResults;

// Per thread: finished() posts the run of the calling worker thread, set at the top of
// proxyThreadProc.
thread_local std::uintptr_t t_nljdRun = 0;

NljdPass::Parts nljdParts() {
    Device& d = Device::instance();
    return NljdPass::Parts{d.nljdConfig, d.nljdResult,    d.wirePairs,
                           d.wireMap,    d.balancedPairs, ManualResults::global()};
}

} // namespace

DlgManualNLJD::DlgManualNLJD(plat::Window* parent)
    : DlgManual(kDialogId, parent, ManualResults::Test::Nljd), pass_(*this, worker(), nljdParts()) {
    NljdTemplates::registerAll();
    view_.pairList.setPainter([this](plat::DrawContext& dc, const plat::Rect& cell, int row, int column) {
        drawCell(dc, cell, row, column);
    });
}

DlgManualNLJD::~DlgManualNLJD() {
    // Ends any run before the members are destroyed, since the worker's callbacks reach members of
    // this screen.
    endRunsBeforeMembersGo<DlgManual>();
}

bool DlgManualNLJD::onInitDialog() {
    DlgManual::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);
    for (int id : {T::kTestsLabelId, T::kShowPeaksLabelId})
        setControlFont(id, AppFonts::tahoma12Bold(), false);
    view_.bind({});
    attachControl(tests_, T::kTestsId);
    setControlFont(T::kTestsId, AppFonts::tahoma14(), false);
    const char* names[] = {"Second harmonic", "Third harmonic", "Second and Third"};
    for (int i = 0; i < 3; ++i)
        tests_.setItemData(tests_.addString(names[i]), i);
    tests_.setCurSel(NljdPass::kBoth);
    attachControl(showPeaks_, T::kShowPeaksId);
    showPeaks_.setCheck(false);
    clearLive();
    clearReference();
    view_.show(kDisplayStyle);
    return true;
}

void DlgManualNLJD::reset() {
    DlgManual::reset();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    ActiveTestKind.set(kTestKind, 1);
    displayModeValue().set(view_.display(), 1);
    for (std::int32_t e :
         {EventId::DisplayMode, EventId::CompareMode, NljdBars::kPowerEvent, NljdBars::kResultEvent})
        update(e);
    if (view_.bars.powerBar().exists()) view_.bars.powerBar().invalidate(false);
}

int DlgManualNLJD::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    return NljdView::setUpBoard(board, cancel);
}

int DlgManualNLJD::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    return NljdView::putBackBoard(board, cancel);
}

std::uint8_t DlgManualNLJD::chosenHarmonics() const {
    const int choice = tests_.getCurSel();
    // With nothing selected, the run uses both harmonics.
    return choice < 0 ? NljdPass::kBoth : static_cast<std::uint8_t>(tests_.getItemData(choice));
}

void DlgManualNLJD::start() {
    if (ShellSettings::instance().testRunning.get() != 0) return; // one test at a time in the whole system
    switch (openPairsRun()) {
    // With no balanced pairs, the power bar is repainted and no run starts.
    case PairsRunOpening::NoBalancedPairs:
        if (view_.bars.powerBar().exists()) view_.bars.powerBar().invalidate(false);
        return;
    case PairsRunOpening::NoPairDeclined:
        return;
    case PairsRunOpening::Open:
        break;
    }
    Device& d = Device::instance();
    // The choice and the power are stored before the worker launches, so the run starts from them.
    harmonics_.store(chosenHarmonics());
    powerCopy_.store(view_.bars.power().get());
    // The result is reset to zero with both harmonics flagged absent, so nothing from an earlier
    // run shows.
    d.nljdResult.setBoth(0, 0, NljdResult::kNoSecond | NljdResult::kNoThird, 1);
    // If the worker fails to launch, the base start is not called.
    if (!launchWorker(*this)) return;
    DlgManual::start();
}

void DlgManualNLJD::stop() {
    stopWorker();
    DlgManual::stop();
}

void DlgManualNLJD::proxyThreadProc(std::uintptr_t run) {
    t_nljdRun = run;
    pass_.run();
}

std::uint8_t DlgManualNLJD::pairsMode() const {
    return ShellSettings::instance().pairsMode.get();
}

bool DlgManualNLJD::continuousMode() const {
    return ShellSettings::instance().continuousMode.get() != 0;
}

void DlgManualNLJD::pairStored(int row) {
    // This runs on the worker thread inside pass_.run(), so the list hears of the row through a
    // posted message.
    if (view_.pairList.exists()) plat::postMessage(view_.pairList.hwnd(), plat::WM_APP_PAIR_DONE, 0, row);
}

void DlgManualNLJD::finished() {
    postRunFinished(t_nljdRun);
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgManualNLJD::attachHooks() {
    DlgManual::attachHooks();
    view_.attachObservers();
    // The screen watches the results so that a stored pair repaints the list; the list is
    // repainted once now to match.
    results().attach(this, kResultsEvent, 1);
    redrawList();
}

void DlgManualNLJD::detachHooks() {
    // The worker is stopped first, so no run posts or stores while the observers are detached.
    stopWorker();
    view_.detachObservers();
    results().detach(this);
    DlgManual::detachHooks();
}

void DlgManualNLJD::update(std::int32_t eventId) {
    if (view_.update(eventId)) {
        // The power bar's changes are copied for the run, and the base still sees every event the
        // view handled.
        if (eventId == NljdBars::kPowerEvent) powerCopy_.store(view_.bars.power().get());
        DlgManual::update(eventId);
        return;
    }
    switch (eventId) {
    case EventId::CompareMode:
    case EventId::CompareDifference:
    case EventId::WireMap:
    case kResultsEvent:
        redrawList();
        break;
    default:
        break;
    }
    DlgManual::update(eventId);
}

void DlgManualNLJD::onCommand(int id, int code) {
    if (id == T::kTestsId) {
        // While a run goes on the harmonics follow the choice at once; otherwise Start reads it.
        if (code == plat::CBN_SELCHANGE && ShellSettings::instance().testRunning.get() != 0)
            harmonics_.store(chosenHarmonics());
        return;
    }
    if (id == T::kShowPeaksId) {
        if (code == plat::BN_CLICKED) redrawList();
        return;
    }
    DlgManual::onCommand(id, code);
}

bool DlgManualNLJD::consumesKey(int keyCode, int flag) {
    if (keyCode == NljdBars::kPlusKey || keyCode == NljdBars::kMinusKey) {
        NljdLevelCtrl* bar = view_.bars.focused();
        if (bar || !otherControlHasFocus()) {
            // Each key press is two knob steps, times the repeat count (at least 1): a count of 3
            // on "+" gives 6.
            onKnob((keyCode == NljdBars::kPlusKey ? 2 : -2) * std::max(flag, 1));
            DlgManual::consumesKey(keyCode, flag);
            return true;
        }
    }
    return DlgManual::consumesKey(keyCode, flag);
}

bool DlgManualNLJD::onKnob(int steps) {
    // Zero, or a step count outside a signed byte, goes straight to the base.
    if (steps == 0 || steps < -128 || steps > 127) return DlgManual::onKnob(steps);
    NljdLevelCtrl* bar = view_.bars.focused();
    if (!bar && otherControlHasFocus()) return DlgManual::onKnob(steps);
    // With no bar focused and no other control focused, the power bar takes the knob and the
    // focus.
    if (!bar) {
        bar = &view_.bars.powerBar();
        if (bar->exists()) bar->setFocus();
    }
    view_.bars.adjust(*bar, NljdBars::halfSteps(steps));
    // The knob then goes on as on any screen (it steps the pair of a continuous run).
    return DlgManual::onKnob(steps);
}

bool DlgManualNLJD::otherControlHasFocus() const {
    for (const plat::Window* w :
         std::initializer_list<const plat::Window*>{&tests_, &showPeaks_, &view_.pairList})
        if (w->exists() && w->hasFocus()) return true;
    return false;
}

void DlgManualNLJD::ctlColor(plat::Control& control, plat::CtlColors& colors) {
    DlgManual::ctlColor(control, colors);
    NljdView::hintColours(control, colors);
}

// ---------------------------------------------------------------------------------------------------
// The list and the compare buffers

NljdCells::Levels DlgManualNLJD::rowLevels(int row, int harmonic) const {
    int natural = row;
    // Rows are in ordered pair order; a row that maps to no natural pair gets empty levels.
    if (!Device::instance().wireMap.orderedToNaturalPair(row, &natural)) return {};
    const ShellSettings& s = ShellSettings::instance();
    return NljdCells::manual(results(), natural, harmonic, {s.compareMode.get(), s.compareDifference.get()});
}

void DlgManualNLJD::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) {
    // Both harmonics' levels are computed for each cell; the peaks show only while the check box
    // exists and is ticked.
    DrawNljdCell::manual(dc, cell, column, rowLevels(row, 0), rowLevels(row, 1), view_.display(),
                         showPeaks_.exists() && showPeaks_.getCheck());
}

void DlgManualNLJD::redrawList() {
    view_.redrawList();
}

void DlgManualNLJD::partChanged() {
    DlgManual::partChanged();
    redrawList();
}

void DlgManualNLJD::clearLive() {
    // Zeroes the status and peak of both harmonics in every live cell; the reference buffer is
    // left alone.
    results().write(ManualResults::Live, [](ManualResults::Parts& p) {
        for (ManualResults::NljdCell& c : p.nljd)
            for (ManualResults::NljdHarmonic* h : {&c.second, &c.third}) {
                h->status = 0;
                h->peak = 0;
            }
    });
    // The device result is reset only when no test runs, so a running pass's figures are not
    // wiped.
    if (ShellSettings::instance().testRunning.get() == 0)
        Device::instance().nljdResult.setBoth(0, 0, NljdResult::kNoSecond | NljdResult::kNoThird, 1);
    partChanged();
}
