/*
 * Runs the manual audio test screen: it sets up and restores the boards, starts and stops the
 * worker run, and draws the result lists. The listening controls and the shield/earth view are
 * members that the screen forwards events and commands to, each taking first refusal. The worker
 * reaches the screen only through link_, reading readsDc_ as an atomic and ending with a posted
 * run-finished message. Board work goes through boardRequests so a silent board holds up only its
 * queued request, and result lists redraw from the store's notification after refreshResults takes
 * a snapshot.
 */
#include "screens/manual/audio/DlgManualAudio.h"

#include "passes/audio/DecodePathSwitch.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/model/ScreenBoardWork.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

namespace {

using jobdb::ManualResults;
using List = AudioPass::List;
using A = AudioTemplates;

// A private message, so the view toggle runs later from the message loop, where windowProc checks
// again whether a test is running.
constexpr std::uint32_t kAudioToggleView = plat::WM_APP + 1;

// The id groups the view shows or hides when it switches between the pairs view and the
// shield/earth view.
constexpr int kAudioPairsViewIds[] = {A::kLevelHeadingId, A::kPairListId};
constexpr int kAudioShieldEarthIds[] = {A::kShieldTitleId, A::kShieldChoiceId, A::kShieldLabelId,
                                        A::kShieldListId,  A::kEarthTitleId,   A::kEarthChoiceId,
                                        A::kEarthLabelId,  A::kEarthListId};

} // namespace

DlgManualAudio::DlgManualAudio(plat::Window* parent)
    : DlgManual(kDialogId, parent, ManualResults::Test::Audio),
      view_(*this, boardRequests(), firstCombo_, secondCombo_,
            {kAudioPairsViewIds, kAudioShieldEarthIds, A::kNoticeId, A::kNoticeOkId}),
      pass_(link_, worker(),
            AudioPass::Parts{Device::instance().wirePairs, Device::instance().wireMap,
                             Device::instance().balancedPairs, Device::instance().audioInput,
                             Device::instance().dmm, ManualResults::global()}) {
    // Each list's painter records which list it belongs to and sends the cell to drawCell.
    AudioTemplates::registerAll();
    const std::pair<DmmResultList*, List> lists[] = {
        {&pairList_, List::Pairs}, {&shieldList_, List::Shield}, {&earthList_, List::Earth}};
    for (const auto& [control, which] : lists)
        control->setPainter([this, list = which](plat::DrawContext& dc, const plat::Rect& r, int row, int) {
            drawCell(list, dc, r, row);
        });
    // The shield list passes true and the earth list passes false, which picks the pair mode and
    // lead in onWireRowTapped.
    shieldList_.setRowTap([this](int row) { onWireRowTapped(true, row); });
    earthList_.setRowTap([this](int row) { onWireRowTapped(false, row); });
}

DlgManualAudio::~DlgManualAudio() {
    // Runs are ended before the members go, since the worker uses pass_ and link_. Then the
    // audio-source observer that detachHooks leaves in place is removed.
    endRunsBeforeMembersGo<DlgManual>();
    Device::instance().audioSource.detach(this);
}

// ---------------------------------------------------------------------------------------------------
// Creation, reset and the two views

bool DlgManualAudio::onInitDialog() {
    // setupGridList and view_.setUp come after the base init. view_ works on the combos, which are
    // attached just before it.
    DlgManual::onInitDialog();
    setupGridList(pairList_, A::kPairListId);
    setupGridList(shieldList_, A::kShieldListId);
    setupGridList(earthList_, A::kEarthListId);
    listen_.bind();
    attachControl(dc_, A::kDcDisplayId);
    attachControl(readDc_, A::kReadDcId);
    attachControl(firstCombo_, A::kShieldChoiceId);
    attachControl(secondCombo_, A::kEarthChoiceId);
    view_.setUp();

    setControlFont(A::kLevelHeadingId, AppFonts::tahoma10Bold(), false);

    clearLive();
    clearReference();
    // The atomic and the checkbox start out agreeing that DC is read, so setUpBoard programs the
    // DMM for volts DC.
    readsDc_.store(true);
    readDc_.setCheck(true);
    dc_.show(true);
    // Goes through listen_.update, which fills in the source line and the radios.
    update(EventId::AudioSource);
    lastDisplay_ = kChart;
    view_.showPairs();
    return true;
}

void DlgManualAudio::reset() {
    DlgManual::reset();
    view_.showPairs();
    view_.enableChoices(true);
    listen_.showDwell();
    ActiveTestKind.set(kTestKind, 1);
    displayModeValue().set(lastDisplay_, 1);
    update(EventId::DisplayMode);
    const int panel = currentPanelValue().get();
    // When the shown panel is neither of the two audio panels, the main window is asked to show
    // the audio panel, but only if a main window exists.
    if (panel != kAudioPanel && panel != kDigitalAudioPanel && plat::mainWindow())
        plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, kAudioPanel);
    update(EventId::CompareMode);
}

int DlgManualAudio::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    // Only the analog board is set up; any other board counts as confirmed (1).
    if (board != BoardLines::kAnalog) return 1;
    Device& d = Device::instance();
    std::uint8_t mode = 0, level = 0;
    d.modeSelect.getMode(mode, level);
    // The saved mode bank is chosen by the current mode's pair-select bit; the saved values then
    // replace mode and level.
    d.modeSelect.getSavedMode((mode & AnalogModeSelect::kPairSelect) != 0 ? 1 : 0, mode, level);
    const auto path = static_cast<std::uint8_t>(mode & kInputPathMask);
    const int front = d.modeSelect.setMode(path, level, kBoardTries, cancel);
    // The mode is saved only when the front board confirms the write.
    if (front == 1) d.modeSelect.saveMode(path, level);
    const int bias = d.lineBias.writeOff(cancel);
    const int dc = readsDc_.load() ? d.dmm.write(DmmFunction::Vdc, kDcRange, kBoardTries, cancel)
                                   : d.dmm.writeOff(kBoardTries, cancel);
    // The result is 1 only when allConfirmed accepts all three results.
    return ScreenBoardWork::allConfirmed({front, bias, dc});
}

int DlgManualAudio::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    Device& d = Device::instance();
    // The listening path back to the analog line: each board its own part.
    if (board == BoardLines::kSmc) return d.audioSource.set(0, kBoardTries, cancel);
    if (board != BoardLines::kAnalog) return 1;
    const int dc = d.dmm.writeOff(kBoardTries, cancel);
    return ScreenBoardWork::allConfirmed(
        {dc, DecodePathSwitch::applyFront(d.modeSelect, false, kBoardTries, cancel)});
}

void DlgManualAudio::toggleView() {
    Device& d = Device::instance();
    WirePairSelection& sel = d.wirePairs;
    // Line bias is turned off through the queue before the view and pair change.
    boardRequests().post(BoardLines::kAnalog,
                         [](plat::Event* cancel) { return Device::instance().lineBias.writeOff(cancel); });
    // toggle returns the pair and second value for the new view; both are set on the device and in
    // the base selection.
    const auto [p, s] = view_.toggle(2);
    sel.setPair(p, s, 1);
    TestScreenBase::selectPair(p, s);
    refreshResults();
}

void DlgManualAudio::onWireRowTapped(bool shield, int row) {
    constexpr int kSelectedWire = 1;
    Device& d = Device::instance();
    // Taps need the reference-lead hardware and a row inside the wire count.
    if (!d.wirePairs.getPlusHW() || row < 0 || row >= jobdb::ManualResults::kWires) return;
    const std::uint8_t target = shield ? 1 : 2;
    std::uint8_t mode = 0, count = 0;
    d.wirePairs.getPairMode(mode, count);
    if (ShellSettings::instance().testRunning.get() != 0 && mode != target) return;
    if ((shield ? firstCombo_ : secondCombo_).getCurSel() != kSelectedWire) return;
    if (mode != target) d.wirePairs.setPairMode(target, 1);
    const auto wire = static_cast<plat::LParam>(row + 1);
    const plat::LParam lead = shield ? WireMap::kLeadMode1 : WireMap::kLeadMode2;
    // The wire goes in the high 16 bits and the lead in the low bits; for example row 0 gives wire
    // 1, so the value is 0x10000 | lead.
    sendMessage(plat::WM_APP_PAIR_REQUEST, 0, wire << 16 | lead);
}

// ---------------------------------------------------------------------------------------------------
// Listening paths and the DC reading

void DlgManualAudio::selectAnalog() {
    selectPath(false);
}

void DlgManualAudio::selectDigital() {
    selectPath(true);
}

// From the screen's request queue: a silent board holds the switch, not the screen. A switch the boards
// do not confirm puts the radios back as the source stands.
void DlgManualAudio::selectPath(bool digital) {
    Device& d = Device::instance();
    // The callback runs for each queued part's result; any result other than 1 redraws the radios
    // from the source as it stands.
    boardRequests().postEach(DecodePathSwitch::parts(d.audioSource, d.modeSelect, digital, kBoardTries),
                             [this](int result) {
                                 if (result != 1) listen_.showSource();
                             });
}

void DlgManualAudio::onReadDc() {
    const bool on = readDc_.getCheck();
    // The atomic is stored before the request is posted, so a later setUpBoard on the board thread
    // reads the same choice.
    readsDc_.store(on);
    boardRequests().post(BoardLines::kAnalog, [on](plat::Event* cancel) {
        AnalogDMM& dmm = Device::instance().dmm;
        return on ? dmm.write(DmmFunction::Vdc, kDcRange, kBoardTries, cancel)
                  : dmm.writeOff(kBoardTries, cancel);
    });
    dc_.show(on);
    redrawDc();
}

void DlgManualAudio::redrawDc() {
    Device& d = Device::instance();
    std::uint8_t p = 0, q = 0;
    d.wirePairs.getPair(p, q);
    // No pair, or a board that does not answer: no DC reading is shown, the last one is not live.
    if ((p == 0 && q == 0) || !boardsAnswering()) {
        dc_.clearField();
        return;
    }
    const DmmReading reading = d.dmm.getReading();
    // Readings of any other function are ignored and the display keeps what it showed.
    if (reading.function == DmmFunction::Vdc) dc_.takeReading(reading);
}

// ---------------------------------------------------------------------------------------------------
// Runs

void DlgManualAudio::start() {
    ShellSettings& s = ShellSettings::instance();
    if (s.testRunning.get() != 0) return; // one test at a time in the whole system
    Device& d = Device::instance();
    RunAdjustment.set(0.0, 1);
    d.wirePairs.setPendingFlag(false);
    std::uint8_t mode = 0, count = 0;
    d.wirePairs.getPairMode(mode, count);
    // Pair modes other than 0 need the plus hardware; without it a notice is shown and nothing
    // starts.
    if (mode != 0 && !d.wirePairs.getPlusHW()) {
        view_.showNotice(true);
        return;
    }
    // Start is refused while the active mode's choice combo is on its third entry (index 2).
    if ((mode == 1 && firstCombo_.getCurSel() == 2) || (mode == 2 && secondCombo_.getCurSel() == 2)) return;
    if (mode == 0 && s.pairsMode.get() == 1 && d.balancedPairs.count() == 0) return;
    prepareRun();
    std::uint8_t p = 0, q = 0;
    pairForRun(p, q);
    // In mode 0 the view may replace the pair chosen for the run.
    if (mode == 0) view_.pairForPairsRun(p, q);
    setTestPair(p, q);
    // With no pair, a declined prompt cancels the run that prepareRun set up.
    if (isPairModeReady() && p == 0 && q == 0 && ask("No pair selected.  Continue?") != 1) {
        clearPostWhenFinished();
        return;
    }
    listen_.enablePaths(false);
    redrawDc();
    // The DMM is observed only during a run, so DC readings redraw live; detachHooks ends this.
    d.dmm.attach(this, kDmmEvent, 1);
    dmmAttached_ = true;
    d.audioInput.start();
    // If the worker cannot be launched, the audio input is stopped and the radios are enabled
    // again, and the base start is skipped.
    if (!launchWorker(*this)) {
        d.audioInput.stop();
        listen_.enablePaths(true);
        return;
    }
    DlgManual::start();
    view_.enableChoices(false);
}

void DlgManualAudio::stop() {
    Device& d = Device::instance();
    // Capture stops before the worker is stopped, then the base stops, and the controls are
    // enabled again.
    d.audioInput.stop();
    stopWorker();
    DlgManual::stop();
    listen_.enablePaths(true);
    view_.enableChoices(true);
}

bool DlgManualAudio::screenChangeAllowed() {
    const bool allowed = DlgManual::screenChangeAllowed();
    // The pairs view is restored whether or not the change is allowed.
    view_.showPairs();
    return allowed;
}

void DlgManualAudio::proxyThreadProc(std::uintptr_t run) {
    // The run number must be set on this thread before the pass runs, so finished posts the right
    // run.
    AudioRunLink::setThreadRun(run);
    pass_.run();
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgManualAudio::attachHooks() {
    DlgManual::attachHooks();
    Device& d = Device::instance();
    listen_.attachObservers();
    d.wirePairs.attach(this, EventId::WirePairSelection, 1);
    results().attach(this, kResultsEvent, 1);
    // Changes made while the screen was away were not told to it.
    refreshResults();
    listen_.showSource();
}

void DlgManualAudio::detachHooks() {
    // The worker is stopped before any observer is detached.
    stopWorker();
    Device& d = Device::instance();
    listen_.detachObservers();
    d.dmm.detach(this);
    dmmAttached_ = false;
    d.wirePairs.detach(this);
    results().detach(this);
    // The screen stays attached to the audio source, so its radios follow it while away.
    DlgManual::detachHooks();
}

void DlgManualAudio::update(std::int32_t eventId) {
    // Events taken by listen_ still reach the base update, but skip the switch below.
    if (listen_.update(eventId)) {
        DlgManual::update(eventId);
        return;
    }
    switch (eventId) {
    case kResultsEvent:
    case EventId::CompareMode:
    case EventId::CompareDifference:
    case EventId::WireMap:
        refreshResults();
        break;
    case EventId::DisplayMode: {
        const std::uint8_t v = displayModeValue().get();
        // Results are redrawn only when the display mode really changes.
        if (v != lastDisplay_) {
            lastDisplay_ = v;
            refreshResults();
        }
        break;
    }
    case kDmmEvent:
    case EventId::WirePairSelection:
        // DC is redrawn only while DC reading is on.
        if (readsDc_.load()) redrawDc();
        break;
    default:
        break;
    }
    DlgManual::update(eventId);
}

// ---------------------------------------------------------------------------------------------------
// Messages

void DlgManualAudio::onCommand(int id, int code) {
    // The listening controls see the command first; ids they return true for never reach the
    // switch.
    if (listen_.onCommand(id, code)) return;
    const bool clicked = code == plat::BN_CLICKED;
    switch (id) {
    case A::kReadDcId:
        if (clicked) onReadDc();
        return;
    case A::kShieldChoiceId:
    case A::kEarthChoiceId:
        if (code == plat::CBN_SELCHANGE) view_.onWireChoice(id == A::kShieldChoiceId);
        return;
    case A::kViewToggleId:
        if (clicked) postMessage(kAudioToggleView);
        return;
    case A::kNoticeOkId:
        if (clicked) {
            view_.showNotice(false);
            // The notice's button text is put back to "OK" each time the notice is closed.
            view_.noticeOk().setWindowText("OK");
        }
        return;
    default:
        DlgManual::onCommand(id, code);
    }
}

plat::LResult DlgManualAudio::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == kAudioToggleView) {
        // The toggle is dropped while a test is running.
        if (ShellSettings::instance().testRunning.get() == 0) toggleView();
        return 0;
    }
    return DlgManual::windowProc(message, w, l);
}

// ---------------------------------------------------------------------------------------------------
// Results

// The lists repaint from the store's notification alone (event 60 above), whoever changed the
// results: the base's slots on the audio part need nothing more.

void DlgManualAudio::afterJobDialog() {
    if (listen_.waveform.exists()) listen_.waveform.invalidate(false);
}

void DlgManualAudio::refreshResults() {
    // The model takes its own copy of the results; the lists then repaint from that copy.
    model_.take(results());
    for (DmmResultList* l : {&pairList_, &shieldList_, &earthList_})
        if (l->exists()) l->invalidate(false);
}

DlgManualAudio::CellLook DlgManualAudio::cellLook(List list, int row, int innerWidth) const {
    int index = row;
    // Pair rows are in display order and are mapped to the natural pair index; when the mapping
    // fails, an empty look with drawn false is returned.
    if (list == List::Pairs && !Device::instance().wireMap.orderedToNaturalPair(row, &index)) return {};
    const ShellSettings& s = ShellSettings::instance();
    const AudioCellMath::Shown shown =
        model_.cell(list, index, s.compareMode.get(), s.compareDifference.get());
    CellLook look;
    look.drawn = shown.drawn;
    look.text = AudioCellMath::text(shown, lastDisplay_);
    // Bars are worked out only for the chart style, using the inner width the caller passes.
    if (lastDisplay_ == AudioCellMath::Chart) look.bars = AudioCellMath::bars(shown, innerWidth);
    return look;
}

void DlgManualAudio::drawCell(List list, plat::DrawContext& dc, const plat::Rect& cell, int row) {
    // The inside area leaves 1 pixel at the left, top and right; the bar is a further 2 pixels in
    // on every side.
    const plat::Rect inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom};
    const plat::Rect bar{inside.left + 2, inside.top + 2, inside.right - 2, inside.bottom - 2};
    const CellLook look = cellLook(list, row, bar.width());
    if (!look.drawn) return;
    dc.fillSolidRect(inside, 0xFFFFFF);
    if (lastDisplay_ == AudioCellMath::Chart) {
        dc.setPen(0x000000);
        dc.setNullBrush();
        dc.rectangle(bar);
        const plat::Rect body{bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1};
        // The peak bar is filled first and the level bar after it, so the level covers the left
        // part of the peak. Both are clipped to the body's right edge.
        if (look.bars.peak > 0)
            dc.fillSolidRect(
                {body.left, body.top, std::min(body.right, body.left + look.bars.peak), body.bottom},
                kDarkRed);
        if (look.bars.level > 0)
            dc.fillSolidRect(
                {body.left, body.top, std::min(body.right, body.left + look.bars.level), body.bottom},
                kBrightRed);
        return;
    }
    // Any style other than the chart writes the cell's text, centred, on the white fill.
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setFont(&AppFonts::tahoma10());
    dc.setTextColor(0x000000);
    dc.drawText(look.text, inside, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}
