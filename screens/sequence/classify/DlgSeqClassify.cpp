/*
 * Runs the sequence classify pass on a worker thread and shows each pair's balance in a
 * BalanceList. An option byte, atomic and also read through testOptions, holds what to measure:
 * 0x80 for line balance, 0x40 for classify pairs, 0x30 for all pairs and 0x20 alone for balanced
 * pairs. Start works only while line balance or classify pairs is set. The pass calls back on the
 * worker; pairStored, balanceDone and finished post messages, so the UI thread does the redrawing.
 * The list pulls its content on demand from the live sequence's classify block, or from the
 * reference one in compare mode with source 0.
 */
#include "screens/sequence/classify/DlgSeqClassify.h"

#include "screens/manual/classify/BalanceExponent.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/shared/AnalogInputPath.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

namespace {

// Set by proxyThreadProc and read by finished on the same worker thread, so each worker reports
// its own run.
thread_local std::uintptr_t t_seqClassifyRun = 0;

// Enabled and disabled together by enableOptions.
constexpr int kOptionIds[] = {ClassifyTemplates::kLineBalanceId, ClassifyTemplates::kClassifyPairsId,
                              ClassifyTemplates::kBalancedPairsId, ClassifyTemplates::kAllPairsId};
// Hidden at init; only the balance cell is drawn.
constexpr int kClassifyHeadingIds[] = {ClassifyTemplates::kPoweredHeadingId,
                                       ClassifyTemplates::kActiveHeadingId, ClassifyTemplates::kBiasHeadingId,
                                       ClassifyTemplates::kOpenHeadingId};

SeqClassifyPass::Parts seqClassifyParts() {
    Device& d = Device::instance();
    // Wires the pass to the device objects and to the live sequence and its change signal, so
    // results are always written to LiveSequence.
    return SeqClassifyPass::Parts{d.dmm,        d.fdr,    d.fdrSweep,          d.wireMap,
                                  d.modeSelect, d.volume, jobdb::LiveSequence, jobdb::SequenceDataChanged};
}

bool running() {
    return ShellSettings::instance().testRunning.get() != 0;
}

} // namespace

DlgSeqClassify::DlgSeqClassify(plat::Window* parent)
    : DlgSeqBase(kDialogId, parent), pass_(*this, worker(), seqClassifyParts()) {
    ClassifyTemplates::registerAll();
    list_.setSource([this] { return content(); });
}

DlgSeqClassify::~DlgSeqClassify() {
    // Called in the destructor body, which runs before members such as pass_ and list_ are
    // destroyed.
    endRunsBeforeMembersGo<DlgSeqBase>();
}

// ---------------------------------------------------------------------------------------------------
// Creation and reset

bool DlgSeqClassify::onInitDialog() {
    DlgSeqBase::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);
    // The options go back to line balance only on every init.
    options_.store(kInitialOptions);
    setupGridList(list_, T::kListId);
    attachControl(lineBalance_, T::kLineBalanceId);
    attachControl(classifyPairs_, T::kClassifyPairsId);
    attachControl(balancedPairs_, T::kBalancedPairsId);
    attachControl(allPairs_, T::kAllPairsId);
    // The option boxes start disabled and unchecked; reset enables them when idle and shows the
    // stored options.
    enableOptions(false);
    lineBalance_.setCheck(false);
    classifyPairs_.setCheck(false);
    balancedPairs_.setCheck(false);
    allPairs_.setCheck(false);
    // "Balanced" spans the list; the list draws the balance cell only, so the other headings stay hidden.
    if (plat::Control* heading = item(T::kBalancedHeadingId); heading && list_.exists()) {
        const plat::Rect h = heading->windowRect();
        const plat::Rect l = list_.windowRect();
        heading->moveWindow({l.left, h.top, l.right, h.bottom});
    }
    for (int id : kClassifyHeadingIds)
        if (plat::Control* c = item(id)) c->show(false);
    for (int id : {T::kPoweredHeadingId, T::kActiveHeadingId, T::kBiasHeadingId, T::kOpenHeadingId,
                   T::kBalancedHeadingId})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
    // The DMM shows pending DC volts here; start switches it to pending resistance.
    Device::instance().dmm.setReading(DmmReading::pending(DmmFunction::Vdc), 1);
    listStyle_ = kDisplayStyle;
    return true;
}

void DlgSeqClassify::reset() {
    DlgSeqBase::reset();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    showSequencePanel();
    ActiveTestKind.set(kTestKind, 1);
    // The options stay locked while a run is going.
    enableOptions(!running());
    showOptions();
    // The display mode is set to listStyle_, so the DisplayMode update leaves the style alone; the
    // SequenceDataChanged update falls to the default branch and redraws.
    displayModeValue().set(listStyle_, 1);
    update(EventId::DisplayMode);
    update(EventId::SequenceDataChanged);
}

void DlgSeqClassify::enableOptions(bool enabled) {
    for (int id : kOptionIds)
        if (plat::Control* c = item(id)) c->setEnabled(enabled);
}

void DlgSeqClassify::showOptions() {
    const std::uint8_t o = options_.load();
    if (lineBalance_.exists()) lineBalance_.setCheck((o & 0x80) != 0);
    if (classifyPairs_.exists()) classifyPairs_.setCheck((o & 0x40) != 0);
    // Both 0x10 and 0x20 set means all pairs; 0x20 alone means balanced pairs. Options 0x70, for
    // example, check classify pairs and all pairs.
    if (allPairs_.exists()) allPairs_.setCheck((o & 0x30) == 0x30);
    if (balancedPairs_.exists()) balancedPairs_.setCheck((o & 0x30) == 0x20);
    // While running, Start/Stop stays enabled whatever the options, so the run can still be
    // stopped.
    startStopButton().setEnabled((o & 0xC0) != 0 || running());
}

bool DlgSeqClassify::startEnabled() const {
    return (options_.load() & 0xC0) != 0;
}

void DlgSeqClassify::setOption(std::uint8_t set, std::uint8_t clear) {
    // Example: from 0xF0, choosing balanced pairs gives (0xF0 | 0x60) & ~0x10 = 0xE0. Choosing all
    // pairs then gives 0xF0.
    options_.store(static_cast<std::uint8_t>((options_.load() | set) & ~clear));
    showOptions();
}

void DlgSeqClassify::onCommand(int id, int code) {
    // Only clicks on the four option controls are handled here; everything else goes to the base.
    if (code != plat::BN_CLICKED || (id != T::kLineBalanceId && id != T::kClassifyPairsId &&
                                     id != T::kBalancedPairsId && id != T::kAllPairsId)) {
        DlgSeqBase::onCommand(id, code);
        return;
    }
    if (running()) {
        // The clicked control has already toggled, so the stored byte is shown again to undo it.
        showOptions(); // the choice stays as the run began
        return;
    }
    switch (id) {
    case T::kLineBalanceId:
        lineBalance_.getCheck() ? setOption(0x80, 0) : setOption(0, 0x80);
        break;
    case T::kClassifyPairsId:
        classifyPairs_.getCheck() ? setOption(0x40, 0) : setOption(0, 0x40);
        break;
    case T::kBalancedPairsId:
        // Both pair choices also set 0x40, so picking a pair set turns classify pairs on.
        setOption(0x60, 0x10);
        break;
    case T::kAllPairsId:
        setOption(0x70, 0);
        break;
    default:
        break;
    }
}

bool DlgSeqClassify::consumesKey(int keyCode, int flag) {
    // Keys 2 to 10 set the balance exponent to 1 to 9; key 2 gives 1.
    if (keyCode >= 2 && keyCode <= 10) {
        balanceExponentValue().set(static_cast<std::uint8_t>(keyCode - 1), 1);
        return true;
    }
    return DlgSeqBase::consumesKey(keyCode, flag);
}

// ---------------------------------------------------------------------------------------------------
// Runs

int DlgSeqClassify::start() {
    ShellSettings& s = ShellSettings::instance();
    // Already running returns that value; with neither measurement chosen it returns 0 and changes
    // nothing.
    if (const int r = s.testRunning.get(); r != 0) return r;
    if (!startEnabled()) return 0;
    prepareRun();
    Device::instance().dmm.setReading(DmmReading::pending(DmmFunction::Res), 1);
    // Results are cleared and wires taken before the worker launches. A failed launch returns 0
    // with the results already cleared and the run still off.
    clearStageResults();
    takeTargetWires();
    if (!launchWorker(*this)) return 0;
    enableOptions(false);
    return DlgSeqBase::start();
}

void DlgSeqClassify::stop() {
    // The worker is stopped before the run state is cleared, then the options are freed again.
    stopWorker();
    DlgSeqBase::stop();
    enableOptions(true);
    showOptions();
    redraw();
}

int DlgSeqClassify::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    // The analog input path is set with kKeepOthers and 0.
    return AnalogInputPath::setUp(board, AnalogInputPath::kKeepOthers, 0, cancel);
}

int DlgSeqClassify::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    // Only the analog board has anything to put back: its line bias is written off. Every other
    // board reports 1.
    return board == BoardLines::kAnalog ? Device::instance().lineBias.writeOff(cancel) : 1;
}

void DlgSeqClassify::clearStageResults() {
    // Results are cleared only when the current stage is the pass's stage, but the list redraws
    // and the change is announced either way.
    if (ShellSettings::instance().currentStage.get() == SeqClassifyPass::kStage)
        if (jobdb::ClassifyResultBlock* block = SeqClassifyPass::blockOf(jobdb::LiveSequence))
            block->clear(1);
    redraw();
    jobdb::SequenceDataChanged.notify(0);
}

void DlgSeqClassify::proxyThreadProc(std::uintptr_t run) {
    t_seqClassifyRun = run;
    pass_.run();
}

bool DlgSeqClassify::debugOutput() const {
    return ShellSettings::instance().debugOutput.get() != 0;
}

void DlgSeqClassify::pairStored(int row) {
    // Posted to the UI thread; windowProc redraws the whole list and ignores the row.
    if (exists()) plat::postMessage(hwnd(), plat::WM_APP_PAIR_DONE, 0, row);
}

void DlgSeqClassify::balanceDone() {
    // Asks the main window to show the connections panel once the balance is done.
    if (plat::mainWindow()) plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, kConnectionsPanel);
}

void DlgSeqClassify::finished() {
    // Reports this worker's own run, taken from the thread-local value.
    postRunFinished(t_seqClassifyRun);
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgSeqClassify::attachHooks() {
    DlgSeqBase::attachHooks();
    displayModeValue().attach(this, EventId::DisplayMode, 1);
    balanceExponentValue().attach(this, kBalanceExponentEvent, 1);
    Device::instance().wireMap.attach(this, EventId::WireMap, 1);
    // Draws once with the newly attached data.
    redraw();
}

void DlgSeqClassify::detachHooks() {
    // The worker is stopped before any observer is detached.
    stopWorker();
    displayModeValue().detach(this);
    balanceExponentValue().detach(this);
    Device::instance().wireMap.detach(this);
    DlgSeqBase::detachHooks();
}

void DlgSeqClassify::update(std::int32_t eventId) {
    switch (eventId) {
    case kBalanceExponentEvent:
        // The exponent matters only in chart style 2.
        if (listStyle_ == 2) redraw();
        break;
    case EventId::DisplayMode:
        // The list redraws only when the mode actually changed.
        if (displayModeValue().get() != listStyle_) {
            listStyle_ = displayModeValue().get();
            redraw();
        }
        break;
    default:
        // Every other event, the base's included, redraws the list.
        redraw();
        break;
    }
    DlgSeqBase::update(eventId);
}

plat::LResult DlgSeqClassify::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_APP_PAIR_DONE) {
        redraw();
        return 0;
    }
    return DlgSeqBase::windowProc(message, w, l);
}

// ---------------------------------------------------------------------------------------------------
// Results

BalanceList::Content DlgSeqClassify::content() const {
    const ShellSettings& s = ShellSettings::instance();
    const bool compare = s.seqCompareMode.get() == 1;
    const jobdb::SequenceResults& sequence =
        compare && s.seqCompareSource.get() == 0 ? jobdb::ReferenceSequence : jobdb::LiveSequence;
    BalanceList::Content c;
    // Without a block the cells keep their defaults, and the reference is still computed from
    // them.
    if (const jobdb::ClassifyResultBlock* block = SeqClassifyPass::blockOf(sequence))
        for (int p = 0; p < BalanceScale::kPairs; ++p) {
            jobdb::ResultCell& cell = c.cells[static_cast<std::size_t>(p)];
            block->getCell(p, SeqClassifyPass::BalanceRow, &cell.value, &cell.range, &cell.state);
        }
    c.reference = BalanceScale::referenceOf(c.cells);
    c.displayStyle = listStyle_;
    c.exponent = balanceExponentValue().get();
    return c;
}

std::uint16_t DlgSeqClassify::balanceFloor() const {
    // Builds the whole content to get this one value.
    return content().reference;
}

void DlgSeqClassify::redraw() {
    if (list_.exists()) list_.invalidate(false);
}
