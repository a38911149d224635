/*
 * Runs the line-balance classification on a worker thread and shows it in a BalanceList. start
 * launches the worker, and proxyThreadProc runs the ClassifyPass against the screen's own
 * ClassifyTable. The pass calls back pairStored, which posts WM_APP_PAIR_DONE so the window
 * redraws, and finished, which reports the run. The compare slots are overridden to act on that
 * table, because the screen is built without a manual-results part. The list reads content() on
 * each paint, so every observed change only needs an invalidate.
 */
#include "screens/manual/classify/DlgManualClassify.h"

#include "screens/manual/classify/BalanceExponent.h"
#include "screens/manual/shared/OptionLockQuestion.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/shared/AnalogInputPath.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

namespace {

// proxyThreadProc sets this on the worker thread and finished reads it on that same thread, so
// each worker reports the run id it was started with.
thread_local std::uintptr_t t_classifyRun = 0;

constexpr int kOptionIds[] = {ClassifyTemplates::kLineBalanceId, ClassifyTemplates::kClassifyPairsId,
                              ClassifyTemplates::kBalancedPairsId, ClassifyTemplates::kAllPairsId};
constexpr int kClassifyHeadingIds[] = {ClassifyTemplates::kPoweredHeadingId,
                                       ClassifyTemplates::kActiveHeadingId, ClassifyTemplates::kBiasHeadingId,
                                       ClassifyTemplates::kOpenHeadingId};

// Used in the member initializer of pass_, which is declared after table_, so the table already
// exists when its reference is taken.
ClassifyPass::Parts classifyParts(ClassifyTable& table) {
    Device& d = Device::instance();
    return ClassifyPass::Parts{d.fdr, d.fdrSweep, d.wireMap, d.modeSelect, d.volume, table};
}

} // namespace

DlgManualClassify::DlgManualClassify(plat::Window* parent)
    : DlgManual(kDialogId, parent), pass_(*this, worker(), classifyParts(table_)) {
    ClassifyTemplates::registerAll();
    list_.setSource([this] { return content(); });
}

DlgManualClassify::~DlgManualClassify() {
    // The destructor body runs before any member is destroyed, so this call is made while pass_
    // and table_ still exist.
    endRunsBeforeMembersGo<DlgManual>();
}

// ---------------------------------------------------------------------------------------------------
// Creation and reset

bool DlgManualClassify::onInitDialog() {
    DlgManual::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);
    options_ = kLineBalanceOnly;
    setupGridList(list_, T::kListId);
    attachControl(lineBalance_, T::kLineBalanceId);
    attachControl(classifyPairs_, T::kClassifyPairsId);
    attachControl(balancedPairs_, T::kBalancedPairsId);
    attachControl(allPairs_, T::kAllPairsId);
    table_.clear(ClassifyTable::Live);
    table_.clear(ClassifyTable::Reference);
    // "Balanced" spans the list.
    if (plat::Control* heading = item(T::kBalancedHeadingId); heading && list_.exists()) {
        const plat::Rect h = heading->windowRect();
        const plat::Rect l = list_.windowRect();
        heading->moveWindow({l.left, h.top, l.right, h.bottom});
    }
    for (int id : {T::kPoweredHeadingId, T::kActiveHeadingId, T::kBiasHeadingId, T::kOpenHeadingId,
                   T::kBalancedHeadingId})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
    setControlFont(T::kHintId, AppFonts::tahoma10Bold(), false);
    setControlText(T::kHintId, kHint);
    // The option controls are disabled and hidden, and the classify headings are hidden.
    for (int id : kOptionIds)
        if (plat::Control* c = item(id)) {
            c->setEnabled(false);
            c->show(false);
        }
    for (int id : kClassifyHeadingIds)
        if (plat::Control* c = item(id)) c->show(false);
    listStyle_ = kDisplayStyle;
    return true;
}

void DlgManualClassify::reset() {
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    // The pair mode returns to 0 and the option-lock question runs with all pairs, both before the
    // base reset.
    OptionLockQuestion::ask(this, kPairsAll);
    DlgManual::reset();
    d.dmm.setReading(DmmReading{0, dmm::kPending, 1, DmmFunction::Vdc}, 1);
    // The display mode first goes back to listStyle_ and later to the chart style. By the time
    // update(DisplayMode) runs, listStyle_ follows the value 2; for example, 1 becomes 2 and the
    // list redraws.
    displayModeValue().set(listStyle_, 1);
    ActiveTestKind.set(kTestKind, 1);
    showOptions();
    const int panel = currentPanelValue().get();
    // Unless one of the three connection panels is already showing, the main window is asked to
    // show the connections panel.
    if (panel != kConnectionPanel && panel != kConnectionsPanel && panel != kDefineConnectionPanel &&
        plat::mainWindow())
        plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, kConnectionsPanel);
    displayModeValue().set(kDisplayStyle, 1);
    update(EventId::DisplayMode);
    redraw();
}

void DlgManualClassify::showOptions() {
    // Bit 0x80 checks Line Balance and 0x40 checks Classify Pairs. The scope bits 0x30 select All
    // at 0x30 or Balanced at 0x20, and 0x00 or 0x10 checks neither; with kLineBalanceOnly only
    // Line Balance is checked.
    if (lineBalance_.exists()) lineBalance_.setCheck((options_ & 0x80) != 0);
    if (classifyPairs_.exists()) classifyPairs_.setCheck((options_ & 0x40) != 0);
    const std::uint8_t scope = options_ & 0x30;
    if (allPairs_.exists()) allPairs_.setCheck(scope == 0x30);
    if (balancedPairs_.exists()) balancedPairs_.setCheck(scope == 0x20);
}

// ---------------------------------------------------------------------------------------------------
// Runs

void DlgManualClassify::start() {
    ShellSettings& s = ShellSettings::instance();
    if (s.testRunning.get() != 0) return; // one test at a time in the whole system
    // prepareRun happens before the options check. With neither 0x80 nor 0x40 set, the end post is
    // cleared and nothing launches.
    prepareRun();
    Device::instance().dmm.setReading(DmmReading{0, dmm::kPending, 0, DmmFunction::Res}, 1);
    if ((options_ & 0xC0) == 0) {
        clearPostWhenFinished();
        return;
    }
    for (int id : kOptionIds)
        if (plat::Control* c = item(id)) c->setEnabled(false);
    if (options_ & 0x80) clearLive();
    // If the worker cannot launch, testRunning and the button stay idle, because DlgManual::start
    // has not run.
    if (!launchWorker(*this)) return;
    DlgManual::start();
}

void DlgManualClassify::stop() {
    stopWorker();
    DlgManual::stop();
    redraw();
}

int DlgManualClassify::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    return AnalogInputPath::setUp(board, AnalogInputPath::kKeepOthers, 0, cancel);
}

int DlgManualClassify::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    return board == BoardLines::kAnalog ? Device::instance().lineBias.writeOff(cancel) : 1;
}

int DlgManualClassify::selectPair(std::uint8_t primary, std::uint8_t secondary) {
    // During a run every tap is refused with 0, whereas the base may still move the test pair.
    if (ShellSettings::instance().testRunning.get() != 0) return 0;
    return DlgManual::selectPair(primary, secondary);
}

void DlgManualClassify::proxyThreadProc(std::uintptr_t run) {
    t_classifyRun = run;
    pass_.run();
}

bool DlgManualClassify::debugOutput() const {
    return ShellSettings::instance().debugOutput.get() != 0;
}

void DlgManualClassify::pairStored(int row) {
    // Posted rather than sent, so the worker thread does not wait for the window. windowProc
    // ignores the row and redraws the whole list.
    if (exists()) plat::postMessage(hwnd(), plat::WM_APP_PAIR_DONE, 0, row);
}

void DlgManualClassify::finished() {
    postRunFinished(t_classifyRun);
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgManualClassify::attachHooks() {
    // Ends with a redraw because changes made while the screen was detached were not observed.
    DlgManual::attachHooks();
    displayModeValue().attach(this, EventId::DisplayMode, 1);
    balanceExponentValue().attach(this, kBalanceExponentEvent, 1);
    Device::instance().wireMap.attach(this, EventId::WireMap, 1);
    table_.attach(this, kResultsEvent, 1);
    redraw();
}

void DlgManualClassify::detachHooks() {
    // The worker stops first, before the table passed to the pass loses this observer.
    stopWorker();
    displayModeValue().detach(this);
    balanceExponentValue().detach(this);
    Device::instance().wireMap.detach(this);
    table_.detach(this);
    DlgManual::detachHooks();
}

void DlgManualClassify::update(std::int32_t eventId) {
    switch (eventId) {
    // A display-mode notification redraws only when the style really changed, and the exponent
    // matters only to style 2, the bars. Every event then reaches the base update for the status
    // line and title.
    case EventId::DisplayMode:
        if (displayModeValue().get() != listStyle_) {
            listStyle_ = displayModeValue().get();
            redraw();
        }
        break;
    case kBalanceExponentEvent:
        if (listStyle_ == 2) redraw();
        break;
    case EventId::WireMap:
    case kResultsEvent:
        redraw();
        break;
    default:
        break;
    }
    DlgManual::update(eventId);
}

void DlgManualClassify::ctlColor(plat::Control& control, plat::CtlColors& colors) {
    DlgManual::ctlColor(control, colors);
    if (control.id() != T::kHintId) return;
    colors.text = kHintColour;
    colors.mode = plat::BkMode::Transparent;
}

plat::LResult DlgManualClassify::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_APP_PAIR_DONE) {
        redraw();
        return 0;
    }
    return DlgManual::windowProc(message, w, l);
}

// ---------------------------------------------------------------------------------------------------
// Results

BalanceList::Content DlgManualClassify::content() const {
    // Built from the live table only, with the reference taken from those same cells; the list
    // calls this through its source for each cell it draws.
    BalanceList::Content c;
    c.cells = table_.balanced(ClassifyTable::Live);
    c.reference = BalanceScale::referenceOf(c.cells);
    c.displayStyle = listStyle_;
    c.exponent = balanceExponentValue().get();
    return c;
}

void DlgManualClassify::redraw() {
    if (list_.exists()) list_.invalidate(false);
}

void DlgManualClassify::clearLive() {
    // These slots act on table_ and redraw directly; the base versions would do nothing, because
    // the screen has no part.
    table_.clear(ClassifyTable::Live);
    redraw();
}

void DlgManualClassify::clearReference() {
    table_.clear(ClassifyTable::Reference);
    redraw();
}

void DlgManualClassify::copyLiveToReference() {
    table_.copy(ClassifyTable::Live, ClassifyTable::Reference);
    redraw();
}

void DlgManualClassify::copyReferenceToLive() {
    table_.copy(ClassifyTable::Reference, ClassifyTable::Live);
    redraw();
}

void DlgManualClassify::swapLiveAndReference() {
    table_.swap();
    redraw();
}
