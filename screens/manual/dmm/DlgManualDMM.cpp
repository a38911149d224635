/*
 * Runs multimeter measurements on pairs, shield or earth wires and shows the live and reference
 * results in four grid lists. The combo boxes choose a test code, a range kept per test in
 * ranges_, and a settling time. start validates the wire mode and the choices, stores test and
 * range in the atomics testCode_ and rangeCode_, fixes the test pair and launches pass_ on the
 * worker. Calibration reuses start and stop under a special test code. Results live in the DMM
 * part of the manual results; model_ rebuilds the cells on each notification, and every list
 * paints through drawResultCell.
 */
#include "screens/manual/dmm/DlgManualDMM.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/codecs/DmmReading.h"
#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/model/ScreenBoardWork.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/manual/ManualTemplates.h"
#include "screens/manual/shared/AnalogInputPath.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <cstdio>

namespace {

using jobdb::ManualResults;

using F = DmmFunction;

// Posted by the view-toggle button and handled in windowProc, which ignores it while a test runs.
constexpr std::uint32_t kToggleView = plat::WM_APP + 1;

// kTestNames and kTestCodes are parallel by index. The code goes into each item's data, so
// chosenTestCode returns the code, not the list position.
constexpr const char* kTestNames[] = {"DC Voltage (VDC)",
                                      "AC Voltage (VAC)",
                                      "DC Current (IDC)",
                                      "AC Current (IAC)",
                                      "Resistance (R)",
                                      "Capacitance (C)",
                                      "All"};
constexpr std::uint8_t kTestCodes[] = {DmmPass::testOf(F::Vdc),
                                       DmmPass::testOf(F::Vac),
                                       DmmPass::testOf(F::Idc),
                                       DmmPass::testOf(F::Iac),
                                       DmmPass::testOf(F::Res),
                                       DmmPass::testOf(F::Cap),
                                       DmmPass::kAll};

// Each item's text is shown and its code kept as item data, so code and index differ; in the volt
// list, code 2 sits at index 1, "44 V".
constexpr DlgManualDMM::RangeItem kVoltRanges[] = {{"4.4 V", 1}, {"44 V", 2}, {"440 V", 3}};
constexpr DlgManualDMM::RangeItem kCurrentRanges[] = {{"300 mA", 1}};
constexpr DlgManualDMM::RangeItem kResistanceRanges[] = {{"420 \u03A9", 0},  {"4.2 k\u03A9", 1},
                                                         {"42 k\u03A9", 2},  {"420 k\u03A9", 3},
                                                         {"4.2 M\u03A9", 4}, {"42 M\u03A9", 5}};
constexpr DlgManualDMM::RangeItem kCapacitanceRanges[] = {
    {"4.2 nF", 0}, {"42 nF", 1}, {"420 nF", 2}, {"4.2 \u00B5F", 3}, {"40 \u00B5F", 4}};

// Controls shown only in one of the two views.
using D = DlgManualDMM;
// Handed to view_ as the controls of the pairs view and of the shield and earth view.
constexpr int kPairsViewIds[] = {D::kPairVdcHeading, D::kPairVacHeading, D::kPairResHeading,
                                 D::kPairCapHeading, D::kPairList,       D::kCurrentList,
                                 D::kIdcHeading,     D::kIacHeading};
constexpr int kShieldEarthIds[] = {D::kShieldTitle,      D::kShieldChoice,     D::kShieldLabel,
                                   D::kShieldVdcHeading, D::kShieldVacHeading, D::kShieldResHeading,
                                   D::kShieldCapHeading, D::kShieldList,       D::kEarthTitle,
                                   D::kEarthChoice,      D::kEarthLabel,       D::kEarthList};

} // namespace

// The base gets the DMM part, so its compare and job slots act on the DMM results. Each list's
// painter captures its list kind by value and calls drawResultCell.
DlgManualDMM::DlgManualDMM(plat::Window* parent)
    : DlgManual(kDialogId, parent, ManualResults::Test::Dmm),
      view_(*this, boardRequests(), firstCombo_, secondCombo_,
            {kPairsViewIds, kShieldEarthIds, kNotice, kNoticeOk, &wireStrip_}),
      model_(ManualResults::global(), Device::instance().wireMap),
      pass_(link_, worker(),
            DmmPass::Parts{Device::instance().dmm, Device::instance().wirePairs, Device::instance().wireMap,
                           Device::instance().balancedPairs, Device::instance().modeSelect,
                           Device::instance().volume, ManualResults::global()}) {
    ManualTemplates::registerAll();
    const std::pair<DmmResultList*, DmmList> lists[] = {{&pairList_, DmmList::Pairs},
                                                        {&currentList_, DmmList::Currents},
                                                        {&shieldList_, DmmList::Shield},
                                                        {&earthList_, DmmList::Earth}};
    for (const auto& [control, which] : lists)
        control->setPainter([this, list = which](plat::DrawContext& dc, const plat::Rect& r, int row,
                                                 int column) { drawResultCell(list, dc, r, row, column); });
}

DlgManualDMM::~DlgManualDMM() {
    endRunsBeforeMembersGo<DlgManual>();
}

// Functions without ranges give an empty span, so setRangeTexts leaves the range box empty.
std::span<const DlgManualDMM::RangeItem> DlgManualDMM::rangeItems(DmmFunction function) {
    switch (function) {
    case F::Vdc:
    case F::Vac:
        return kVoltRanges;
    case F::Idc:
    case F::Iac:
        return kCurrentRanges;
    case F::Res:
        return kResistanceRanges;
    case F::Cap:
        return kCapacitanceRanges;
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------------------------------
// Creation, reset and the two views

bool DlgManualDMM::onInitDialog() {
    DlgManual::onInitDialog();
    setupGridList(pairList_, kPairList);
    setupGridList(currentList_, kCurrentList);
    setupGridList(shieldList_, kShieldList);
    setupGridList(earthList_, kEarthList);
    attachControl(reading_, kReading);
    placeStrip(wireStrip_, kWireStrip);
    attachControl(tests_, kTests);
    attachControl(range_, kRange);
    attachControl(dwell_, kDwell);
    attachControl(firstCombo_, kShieldChoice);
    attachControl(secondCombo_, kEarthChoice);
    view_.setUp();
    view_.noticeOk().setWindowText("CONTINUE");

    // Headings in four equal columns over the lists.
    auto layHeadings = [this](const plat::Rect& list, std::initializer_list<int> ids) {
        int i = 0;
        for (int id : ids) {
            plat::Control* c = item(id);
            if (!c) continue;
            const plat::Rect r = c->windowRect();
            const int w = list.width() / 4;
            c->moveWindow(plat::Rect::fromXywh(list.left + i * w, r.top, w, r.height()));
            ++i;
        }
    };
    if (pairList_.exists())
        layHeadings(pairList_.windowRect(),
                    {kPairVdcHeading, kPairVacHeading, kPairResHeading, kPairCapHeading});
    if (shieldList_.exists())
        layHeadings(shieldList_.windowRect(),
                    {kShieldVdcHeading, kShieldVacHeading, kShieldResHeading, kShieldCapHeading});
    setControlText(kPairResHeading, "R (\u03A9)");
    setControlText(kShieldResHeading, "R (\u03A9)");
    setControlFont(kMessage1, AppFonts::tahoma10Bold(), false);
    setControlFont(kMessage2, AppFonts::tahoma10Bold(), false);

    tests_.resetContent();
    for (std::size_t i = 0; i < std::size(kTestNames); ++i) {
        const int at = tests_.addString(kTestNames[i]);
        tests_.setItemData(at, kTestCodes[i]);
    }
    tests_.setCurSel(0);
    dwell_.resetContent();
    dwell_.addString("Default");
    dwell_.addString("Extended");
    dwell_.setCurSel(0);
    AnalogDMM& dmm = Device::instance().dmm;
    // The settling value doubles as the Dwell box index: 0 is "Default", onCommand writes the
    // selected index, and reset reads it back with setCurSel.
    dmm.setSettling(0);
    range_.resetContent();
    dmm.setDirectPair(0);

    // ranges_ is indexed by test code and holds the starting range codes before any choice.
    ranges_ = {3, 3, 1, 1, 5, 0};
    testCode_.store(0);
    // These go through the base slots, so the screen's DMM part of the shared results is reset on
    // both sides.
    clearLive();
    clearReference();
    setMessages("", "");
    // lastDisplay_ 2 selects the bars in resultsView.
    lastDisplay_ = 2;
    dmm.setReading(DmmReading{0, dmm::kPending, 1, F::Vdc}, 1);
    redrawReading();
    range_.setFocus();
    checkCurrentSense();
    view_.showPairs();
    return true;
}

void DlgManualDMM::reset() {
    // The base reset runs first, then the pairs view and enabled choices. The update calls at the
    // end redraw the reading, restore the display style, may start a pending calibration and
    // refresh the results and title.
    DlgManual::reset();
    view_.showPairs();
    view_.enableChoices(true);
    update(EventId::WirePairSelection);
    Device& d = Device::instance();
    dwell_.setCurSel(d.dmm.getSettling());
    setRangeTexts();
    showHints();
    ActiveTestKind.set(kTestKind, 1);
    displayModeValue().set(lastDisplay_, 1);
    range_.setFocus();
    update(EventId::DisplayMode);
    update(kCalibrationRequestEvent);
    update(EventId::CompareMode);
}

int DlgManualDMM::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    Device& d = Device::instance();
    if (board == BoardLines::kSmc) return d.audioSource.set(0, 1, cancel);
    if (board != BoardLines::kAnalog) return 1;
    // Both calls in the braced list run, in order, before allConfirmed combines them, so the DMM
    // write happens even when the input path is not confirmed.
    return ScreenBoardWork::allConfirmed(
        {AnalogInputPath::select(AnalogInputPath::kKeepAll, DmmPass::kDmmInputPath, cancel),
         d.dmm.write(F::Vdc, 3, kBoardTries, cancel)});
}

int DlgManualDMM::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    if (board != BoardLines::kAnalog) return 1;
    // The bias result is stored first and then the DMM is switched off; both run whatever the
    // first returns.
    const int bias = Device::instance().lineBias.writeOff(cancel);
    return ScreenBoardWork::allConfirmed({bias, Device::instance().dmm.writeOff(kBoardTries, cancel)});
}

void DlgManualDMM::toggleView() {
    Device& d = Device::instance();
    WirePairSelection& sel = d.wirePairs;
    // toggle returns the pair for the new view, which becomes the selected pair after a bias-off
    // request is queued on the analog board.
    const auto [p, s] = view_.toggle(0);
    boardRequests().post(BoardLines::kAnalog,
                         [](plat::Event* cancel) { return Device::instance().lineBias.writeOff(cancel); });
    sel.setPair(p, s, 1);
    TestScreenBase::selectPair(p, s);
    // Every observer of the pairs choice redraws for the new view.
    ObservableByte& pairs = ShellSettings::instance().pairsMode;
    // The value moves away and back, for example 2 to 0 with flag 0 and then to 2 with flag 1, so
    // it ends unchanged.
    const std::uint8_t v = pairs.get();
    pairs.set(static_cast<std::uint8_t>(v == 0 ? 1 : 0), 0);
    pairs.set(v, 1);
}

// ---------------------------------------------------------------------------------------------------
// Choices

std::uint8_t DlgManualDMM::chosenTestCode() const {
    // Without the list or a selection, the code is 0.
    const int sel = tests_.exists() ? tests_.getCurSel() : -1;
    return sel < 0 ? 0 : static_cast<std::uint8_t>(tests_.getItemData(sel));
}

void DlgManualDMM::setMessages(const std::string& first, const std::string& second) {
    setControlText(kMessage1, first);
    setControlText(kMessage2, second);
}

void DlgManualDMM::showHints() {
    if (chosenTestCode() == DmmPass::testOf(F::Res))
        setMessages("Use High Impedance (42 M\u03A9)", "for phone instrument testing");
    else
        setMessages("", "");
}

// Refills the range box for the chosen test and selects the item whose code equals ranges_[test],
// or else the first item; for example, a volt test whose entry is 3 selects "440 V" at index 2.
// The box is disabled for All, and rangeCode_ becomes 0 when the function is not measured.
void DlgManualDMM::setRangeTexts() {
    if (!range_.exists()) return;
    const std::uint8_t test = chosenTestCode();
    range_.resetContent();
    int chosen = 0;
    const DmmFunction function = DmmPass::functionOfTest(test);
    for (const RangeItem& r : rangeItems(function)) {
        const int at = range_.addString(r.text);
        range_.setItemData(at, r.code);
        if (dmm::isMeasured(function) && r.code == ranges_[test]) chosen = at;
    }
    if (range_.getCount() > 0) range_.setCurSel(chosen);
    range_.setEnabled(test != kAllCode);
    rangeCode_.store(dmm::isMeasured(function) ? ranges_[test] : 0);
}

void DlgManualDMM::onTestChosen() {
    showHints();
    setRangeTexts();
    // A new test during a run restarts it: the end post is cleared, stop ends the worker and start
    // stores the new code. When idle, only testCode_ changes.
    if (ShellSettings::instance().testRunning.get() != 0) {
        clearPostWhenFinished();
        stop();
        start();
    } else {
        testCode_.store(chosenTestCode());
    }
}

void DlgManualDMM::onRangeChosen() {
    const std::uint8_t test = chosenTestCode();
    const int sel = range_.getCurSel();
    // Ignored for unmeasured functions and when nothing is selected. Otherwise the choice is kept
    // for this test and stored in rangeCode_ at once, also during a run.
    if (!dmm::isMeasured(DmmPass::functionOfTest(test)) || sel < 0) return;
    ranges_[test] = static_cast<std::uint8_t>(range_.getItemData(sel));
    rangeCode_.store(ranges_[test]);
}

// ---------------------------------------------------------------------------------------------------
// Runs

void DlgManualDMM::start() {
    ShellSettings& s = ShellSettings::instance();
    if (s.testRunning.get() != 0) return; // one test at a time in the whole system
    Device& d = Device::instance();
    // Each refusal below returns with a message before prepareRun, so a refused start prepares
    // nothing and leaves testRunning clear.
    RunAdjustment.set(0.0, 1);
    ReplyHold.set(0, 1);
    setMessages("", "");

    const bool calibrating = s.dmmCalibrationMode.get() != 0;
    std::uint8_t mode = 0, count = 0;
    d.wirePairs.getPairMode(mode, count);
    // Calibration measures in the pairs view, so a wire mode is dropped to 0 and the pairs view
    // shown.
    if (calibrating && mode != 0) {
        view_.showPairs();
        mode = 0;
    }
    const std::uint8_t chosen = chosenTestCode();
    // In the shield or earth view, a false getPlusHW shows the notice instead of running.
    if (mode != 0 && !d.wirePairs.getPlusHW()) {
        view_.showNotice(true);
        return;
    }
    if (mode != 0 && isCurrentTest(chosen)) {
        setMessages("Unable to Perform Current Test ", "on Shield or Earth/Ground inputs.");
        return;
    }
    // Item index 2 of the wire choice refuses the test, as the "NONE" message states.
    if (mode == 1 && firstCombo_.getCurSel() == 2) {
        setMessages("Unable to Perform Shield Test ", "Shield Wire Selection Set to NONE");
        return;
    }
    if (mode == 2 && secondCombo_.getCurSel() == 2) {
        setMessages("Unable to Perform Earth Test", "Earth Wire Selection Set to NONE");
        return;
    }
    if (mode == 0 && s.pairsMode.get() == 1 && d.balancedPairs.count() == 0) {
        setMessages("Unable to Perform Pair Test", "Pair Option Selection Incorrect");
        return;
    }
    prepareRun();

    if (calibrating) {
        // The calibration write is posted only once: testCode_ switches to kCalibrationCode, so a
        // repeated request while calibrating does not send it again.
        if (testCode_.load() != kCalibrationCode) {
            // From the screen's request queue, as the halt goes: a silent board holds the start, not the
            // screen.
            boardRequests().post(BoardLines::kAnalog, [](plat::Event* cancel) {
                return Device::instance().dmmCalibration.write(AnalogDMMCalibration::kDmmCalibration, 1, 0, 0,
                                                               1, cancel);
            });
            setMessages("Calibration started", "");
            testCode_.store(kCalibrationCode);
        }
    } else {
        setMessages("", "");
        testCode_.store(chosen);
        rangeCode_.store(dmm::isMeasured(DmmPass::functionOfTest(chosen)) ? ranges_[chosen] : 0);
        std::uint8_t p = 0, q = 0;
        pairForRun(p, q);
        // In the pairs view, view_ may replace the pair from pairForRun before it becomes the test
        // pair.
        if (mode == 0) view_.pairForPairsRun(p, q);
        setTestPair(p, q);
        // Applies only when the current choice selects one item. Pair 0/0 asks first. For a
        // non-current test, a wire paired with itself is replaced by a balanced pair holding that
        // wire. A current test with primary above 8 is refused.
        if (isPairModeReady()) {
            if (p == 0 && q == 0) {
                if (ask("No pair selected.  Continue?") != 1) {
                    clearPostWhenFinished();
                    return;
                }
            } else if (p == q && !isCurrentTest(chosen)) {
                std::uint8_t a = 0, b = 0;
                if (findPairForWire(d.wireMap, d.balancedPairs, p, &a, &b)) {
                    d.wirePairs.setPair(a, b, 1);
                    TestScreenBase::selectPair(a, b);
                    setTestPair(a, b);
                }
            } else if (p > 8 && isCurrentTest(chosen)) {
                clearPostWhenFinished();
                tell("Current measurements not available with Banana plugs.");
                return;
            }
        }
        if (chosen == DmmPass::testOf(F::Res))
            d.dmm.setReading(DmmReading{0, dmm::kPending, 1, F::Vdc}, 1);
        else
            d.dmm.setReading(DmmReading{0, dmm::kPending, 0, F::Res}, 1);
        redrawReading();
    }

    if (!launchWorker(*this)) {
        // The body of the run before has not ended yet: two bodies would share the board.
        setMessages("Unable to start the test:", "the previous run is still ending.");
        if (testCode_.load() == kCalibrationCode && !calibrating) testCode_.store(chosen);
        return;
    }
    // The shared flag and the button change only after the launch succeeded, and the choices stay
    // disabled for the run.
    DlgManual::start();
    view_.enableChoices(false);
}

void DlgManualDMM::stop() {
    // The worker stops before the shared flag clears. If calibration mode is still set, a halt
    // write is queued and the mode cleared. A calibration code left in testCode_ returns to the
    // listed test, and the range box is rebuilt.
    stopWorker();
    DlgManual::stop();
    ShellSettings& s = ShellSettings::instance();
    if (s.dmmCalibrationMode.get() != 0) {
        boardRequests().post(BoardLines::kAnalog, [](plat::Event* cancel) {
            return Device::instance().dmmCalibration.write(AnalogDMMCalibration::kDmmCalibration, 3, 0, 0, 1,
                                                           cancel);
        });
        setMessages("Calibration halted", "DMM not calibrated");
        s.dmmCalibrationMode.set(0, 1);
    }
    if (testCode_.load() == kCalibrationCode) testCode_.store(chosenTestCode());
    setRangeTexts();
    view_.enableChoices(true);
}

bool DlgManualDMM::screenChangeAllowed() {
    // The pairs view is restored whatever the base answers.
    const bool allowed = DlgManual::screenChangeAllowed();
    view_.showPairs();
    return allowed;
}

int DlgManualDMM::selectPair(std::uint8_t primary, std::uint8_t secondary) {
    // During a run, a tap passes only if it fits the run: the pairs view with any test but All, or
    // the shield or earth view when secondary is that view's lead. Current tests also need
    // isMod8Wire on the primary, and a refused tap returns 0.
    if (ShellSettings::instance().testRunning.get() != 0) {
        std::uint8_t mode = 0, count = 0;
        Device::instance().wirePairs.getPairMode(mode, count);
        const std::uint8_t test = testCode_.load();
        bool pass = (mode == 0 && test != kAllCode) || (mode == 1 && secondary == WireMap::kLeadMode1) ||
                    (mode == 2 && secondary == WireMap::kLeadMode2);
        if (isCurrentTest(test) && !WirePairSelection::isMod8Wire(primary)) pass = false;
        if (!pass) return 0;
    }
    return DlgManual::selectPair(primary, secondary);
}

void DlgManualDMM::proxyThreadProc(std::uintptr_t run) {
    // Records the run id for DmmRunLink on the worker thread before the pass starts.
    DmmRunLink::setThreadRun(run);
    pass_.run();
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgManualDMM::attachHooks() {
    DlgManual::attachHooks();
    wireStrip_.attachObservers();
    Device& d = Device::instance();
    ShellSettings& s = ShellSettings::instance();
    d.dmm.attach(this, kDmmEvent, 1);
    d.wirePairs.attach(this, EventId::WirePairSelection, 1);
    results().attach(this, kResultsEvent, 1);
    s.dmmCalibrationMode.attach(this, kCalibrationRequestEvent, 1);
    d.dmmCalibration.attach(this, kCalibrationStateEvent, 1);
    d.smcData.attach(this, kSmcDataEvent, 1);
    d.wireMap.attach(this, EventId::WireMap, 1);
    // Changes made while the screen was away were not told to it.
    refreshResults();
}

void DlgManualDMM::detachHooks() {
    // The worker stops first, and the current pair becomes the test pair. In pairsMode 2 with one
    // wire chosen for a current test, a balanced pair holding that wire is selected through
    // selectPair. Calibration mode is cleared at the end.
    stopWorker();
    Device& d = Device::instance();
    ShellSettings& s = ShellSettings::instance();
    std::uint8_t p = 0, q = 0;
    d.wirePairs.getPair(p, q);
    setTestPair(p, q);
    if (s.pairsMode.get() == 2 && p == q && p != 0 && isCurrentTest(testCode_.load())) {
        std::uint8_t a = 0, b = 0;
        if (findPairForWire(d.wireMap, d.balancedPairs, p, &a, &b)) selectPair(a, b);
    }
    d.dmm.detach(this);
    d.wirePairs.detach(this);
    results().detach(this);
    s.dmmCalibrationMode.detach(this);
    d.dmmCalibration.detach(this);
    d.smcData.detach(this);
    d.wireMap.detach(this);
    wireStrip_.detachObservers();
    s.dmmCalibrationMode.set(0, 1);
    DlgManual::detachHooks();
}

void DlgManualDMM::update(std::int32_t eventId) {
    ShellSettings& s = ShellSettings::instance();
    // Results, compare and wire-map events refresh the lists. The calibration and SMC events
    // return without the base update, so they leave the status line and title alone.
    switch (eventId) {
    case kResultsEvent:
    case EventId::CompareMode:
    case EventId::CompareDifference:
    case EventId::WireMap:
        refreshResults();
        break;
    case EventId::DisplayMode: {
        const std::uint8_t v = displayModeValue().get();
        if (v != lastDisplay_) {
            lastDisplay_ = v;
            refreshResults();
        }
        break;
    }
    case kCalibrationRequestEvent:
        // Starts a calibration run only when one is requested and none is under way, so a repeated
        // notification does not restart it.
        if (s.dmmCalibrationMode.get() != 0 && testCode_.load() != kCalibrationCode) start();
        return;
    case kCalibrationStateEvent:
        if (s.dmmCalibrationMode.get() != 0) showCalibrationState();
        return;
    case kSmcDataEvent:
        showSmcData();
        return;
    case kDmmEvent:
    case EventId::WirePairSelection:
        redrawReading();
        break;
    default:
        break;
    }
    DlgManual::update(eventId);
}

void DlgManualDMM::showCalibrationState() {
    const AnalogDMMCalibration::State st = Device::instance().dmmCalibration.getState();
    // st[1] holds the state, and st[2] and st[3] hold the stage and the count; state 1 with 2 and
    // 5 shows "Stage 2 of 5". States 3, 4 and 5 end calibration mode, and other states leave the
    // messages as they were.
    const int stage = st[2], count = st[3];
    char stages[64];
    ShellSettings& s = ShellSettings::instance();
    switch (st[1]) {
    case 0:
        setMessages("Calibration needed", "Unit never calibrated");
        break;
    case 1:
        std::snprintf(stages, sizeof stages, "Stage %d of %d", stage, count);
        setMessages("Calibration started", stages);
        break;
    case 2:
        std::snprintf(stages, sizeof stages, "Stage %d of %d completed", stage, count);
        setMessages("Calibrating, please wait", stages);
        break;
    case 3:
        std::snprintf(stages, sizeof stages, "Stage %d of %d completed", stage, count);
        setMessages(" Calibration complete", stages);
        s.dmmCalibrationMode.set(0, 1);
        break;
    case 4:
        setMessages("Calibration not available", "for this device");
        s.dmmCalibrationMode.set(0, 1);
        break;
    case 5:
        setMessages("Calibration problem occured", "Check input connnectors");
        s.dmmCalibrationMode.set(0, 1);
        break;
    default:
        break;
    }
}

void DlgManualDMM::showSmcData() {
    // The length is capped at the buffer size. Each byte prints as two hex digits, with a line
    // break after every 16th byte, a space after the others and nothing after the last; 18 bytes
    // give 16 on the first line and 2 on the second.
    std::uint16_t length = 0;
    std::uint8_t buffer[SmcDataBlock::kMaxLength] = {};
    Device::instance().smcData.copyData(&length, buffer);
    std::string text;
    char hex[4];
    for (std::uint16_t i = 0; i < length && i < SmcDataBlock::kMaxLength; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", buffer[i]);
        text += hex;
        if (i + 1 < length) text += (i % 16 == 15) ? "\r\n" : " ";
    }
    tell(text);
}

void DlgManualDMM::checkCurrentSense() {
    Device& d = Device::instance();
    AnalogByteBlock& sense = d.senseLines;
    // Nothing is shown with fewer than 9 bytes or after a firmware update. The message appears
    // only when bit 7 is clear in bytes 2 and 3 and byte 8 is at most 254.
    if (sense.size() < 9 || d.firmwareUpdated.get() != 0) return;
    // A block of zeros has never been answered: the board always reports its current-sense status.
    bool answered = false;
    for (std::size_t i = 0; i < sense.size(); ++i)
        answered |= sense.get(i) != 0;
    if (!answered) return;
    if ((sense.get(2) & 0x80) || (sense.get(3) & 0x80) || sense.get(8) > 254) return;
    char text[64];
    std::snprintf(text, sizeof text, "Current Sense matrix status (0x%02x).", sense.get(8));
    tell(text);
}

// ---------------------------------------------------------------------------------------------------
// Messages

void DlgManualDMM::onCommand(int id, int code) {
    // Combo boxes act only on a selection change and buttons only on a click. The view toggle is
    // posted so it runs after this handler returns, and unknown ids go to the base.
    const bool chosen = code == plat::CBN_SELCHANGE;
    switch (id) {
    case kTests:
        if (chosen) onTestChosen();
        return;
    case kRange:
        if (chosen) onRangeChosen();
        return;
    case kDwell:
        if (chosen && dwell_.getCurSel() >= 0)
            Device::instance().dmm.setSettling(static_cast<std::uint8_t>(dwell_.getCurSel()));
        return;
    case kShieldChoice:
    case kEarthChoice:
        if (chosen) view_.onWireChoice(id == kShieldChoice);
        return;
    case kViewToggle:
        if (code == plat::BN_CLICKED) postMessage(kToggleView);
        return;
    case kNoticeOk:
        if (code == plat::BN_CLICKED) view_.showNotice(false);
        return;
    default:
        DlgManual::onCommand(id, code);
    }
}

plat::LResult DlgManualDMM::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == kToggleView) {
        if (ShellSettings::instance().testRunning.get() == 0) toggleView();
        return 0;
    }
    return DlgManual::windowProc(message, w, l);
}

// ---------------------------------------------------------------------------------------------------
// Results

// The lists repaint from the store's notification alone (event 60 above), whoever changed the
// results: the base's slots on the DMM part need nothing more.

DmmResultsModel::View DlgManualDMM::resultsView() const {
    const ShellSettings& s = ShellSettings::instance();
    // Bars show only when lastDisplay_ is 2.
    return {s.compareMode.get(), s.compareDifference.get(), lastDisplay_ == 2};
}

void DlgManualDMM::refreshResults() {
    // The model is rebuilt with the current compare and display view before the four lists are
    // invalidated.
    model_.refresh(resultsView());
    for (DmmResultList* l : {&pairList_, &currentList_, &shieldList_, &earthList_})
        if (l->exists()) l->invalidate(false);
}

void DlgManualDMM::redrawReading() {
    std::uint8_t p = 0, q = 0;
    Device& d = Device::instance();
    // A silent board's last reading is not shown as if it were current.
    if (!d.dmm.answering()) {
        reading_.clearField();
        setMessages(kSilentLine1, kSilentLine2);
        silentShown_ = true;
        return;
    }
    // silentShown_ remembers the silent message, so the first answering reading clears it during a
    // run or restores the hints when idle.
    if (silentShown_) {
        silentShown_ = false;
        if (ShellSettings::instance().testRunning.get() != 0)
            setMessages("", "");
        else
            showHints();
    }
    d.wirePairs.getPair(p, q);
    // With no pair chosen, the field is cleared rather than showing a reading.
    if (p == 0 && q == 0) {
        reading_.clearField();
        return;
    }
    reading_.takeReading(d.dmm.getReading());
}

DlgManualDMM::CellLook DlgManualDMM::cellLook(DmmList list, int row, int column, int innerWidth) const {
    // The model's style becomes font and colour. Bars are copied only in the bars view: grey for
    // negative cells and light red otherwise.
    const DmmResultsModel::CellLook cell = model_.look(list, row, column, innerWidth);
    CellLook look;
    look.text = cell.text;
    switch (cell.style) {
    case DmmCellMath::TextStyle::BoldGrey:
        look.bold = true;
        look.textColour = plat::rgb(128, 128, 128);
        break;
    case DmmCellMath::TextStyle::DarkGreen:
        look.textColour = plat::rgb(0, 64, 0);
        break;
    default:
        break;
    }
    if (model_.view().bars) {
        look.bar = cell.bar;
        look.barColour = cell.negative ? plat::rgb(176, 176, 176) : plat::rgb(255, 128, 128);
    }
    return look;
}

void DlgManualDMM::drawResultCell(DmmList list, plat::DrawContext& dc, const plat::Rect& cell, int row,
                                  int column) {
    // Only the last column keeps a 1-pixel right border, and the bar is clamped to its rectangle.
    // For a 50-pixel cell not in the last column, the bar area is 47 pixels wide, so a look.bar of
    // 60 ends at its right edge.
    const bool last = column == DmmResultsModel::columnCount(list) - 1;
    const plat::Rect inside{cell.left + 1, cell.top + 1, cell.right - (last ? 1 : 0), cell.bottom};
    dc.fillSolidRect(inside, 0xFFFFFF);
    const plat::Rect bar{inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1};
    const CellLook look = cellLook(list, row, column, bar.width());
    if (look.bar > 0) {
        plat::Rect r = bar;
        r.right = std::min(bar.right, bar.left + look.bar);
        dc.fillSolidRect(r, look.barColour);
    }
    if (look.text.empty()) return;
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setFont(look.bold ? &AppFonts::tahoma10Bold() : &AppFonts::tahoma10());
    dc.setTextColor(look.textColour);
    dc.drawText(look.text, inside, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}
