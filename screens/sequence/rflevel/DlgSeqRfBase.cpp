/*
 * Holds what the sequence RF level and antenna screens share: the result list, the worker running
 * SeqRfLevelPass, board set-up and put-back, and the observers of the result blocks. The antenna_
 * flag picks the pass entry, the input selection on the analog board and which stage block is
 * watched. launchRun() copies the current stage and the packed pair into atomics, which the worker
 * reads back through stage() and selectedPair(). pairStored() and finished() are called from the
 * worker and only post messages. Derived screens supply drawCell, which the list's painter calls
 * for each cell.
 */
#include "screens/sequence/rflevel/DlgSeqRfBase.h"

#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/shared/AnalogInputPath.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

namespace {

// Run id for the run on this thread; it is written when the worker enters proxyThreadProc and
// posted by finished() from that same thread.
thread_local std::uintptr_t t_seqRfLevelRun = 0;

SeqRfLevelPass::Parts seqRfLevelParts() {
    Device& d = Device::instance();
    return SeqRfLevelPass::Parts{d.rfLevelConfig, d.rfLevelHistory, d.wireMap, jobdb::LiveSequence};
}

} // namespace

DlgSeqRfBase::DlgSeqRfBase(int templateId, bool antenna, int rows, int columns, plat::Window* parent)
    : DlgSeqBase(templateId, parent), list_(rows, columns, false), pass_(*this, worker(), seqRfLevelParts()),
      antenna_(antenna) {
    RfLevelTemplates::registerAll();
    list_.setPainter([this](plat::DrawContext& dc, const plat::Rect& cell, int row, int column) {
        drawCell(dc, cell, row, column);
    });
}

DlgSeqRfBase::~DlgSeqRfBase() {
    // Called in the body, before members such as pass_ and list_ are destroyed.
    endRunsBeforeMembersGo<DlgSeqBase>();
}

bool DlgSeqRfBase::onInitDialog() {
    DlgSeqBase::onInitDialog();
    Device::instance().wirePairs.setPairMode(0, 1);
    setupGridList(list_, kPairList);
    listDisplay_ = kDisplayStyle;
    return true;
}

void DlgSeqRfBase::reset() {
    DlgSeqBase::reset();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
}

int DlgSeqRfBase::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    // antenna_ chooses between two input selections, and other inputs are kept as they are.
    return AnalogInputPath::setUp(board, AnalogInputPath::kKeepOthers, antenna_ ? 0x18 : 0x20, cancel);
}

int DlgSeqRfBase::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    // Only the analog board has its line bias switched off; any other board returns 1 at once.
    return board == BoardLines::kAnalog ? Device::instance().lineBias.writeOff(cancel) : 1;
}

bool DlgSeqRfBase::launchRun() {
    prepareRun();
    takeTargetWires();
    // The stage is copied for the worker, which reads it through stage() and not through the live
    // setting.
    runStage_.store(ShellSettings::instance().currentStage.get());
    std::uint8_t p = 0, s = 0;
    pairForRun(p, s);
    // The primary pair goes in the high byte and the secondary in the low byte: p 2 and s 7 give
    // 0x0207.
    runPair_.store(static_cast<std::uint16_t>(p << 8 | s));
    return launchWorker(*this);
}

void DlgSeqRfBase::proxyThreadProc(std::uintptr_t run) {
    t_seqRfLevelRun = run;
    if (antenna_)
        pass_.runAntenna();
    else
        pass_.runLevel();
}

void DlgSeqRfBase::pairStored(int row) {
    if (list_.exists()) plat::postMessage(list_.hwnd(), plat::WM_APP_PAIR_DONE, 0, row);
}

void DlgSeqRfBase::finished() {
    postRunFinished(t_seqRfLevelRun);
}

RfLevelCells::SequenceChoice DlgSeqRfBase::choice() {
    const ShellSettings& s = ShellSettings::instance();
    // A fresh copy of the compare panel: the current stage, whether the compare source is set, the
    // compare stage, and the mode with its difference.
    return {s.currentStage.get(),
            s.seqCompareSource.get() != 0,
            s.seqCompareStage.get(),
            {s.seqCompareMode.get(), s.seqCompareDifference.get()}};
}

void DlgSeqRfBase::redrawList() {
    if (list_.exists()) list_.invalidate(false);
}

void DlgSeqRfBase::attachBlocks(bool attach) {
    watchBlocks(attach, kResultsEvent,
                [this](jobdb::SequenceResults& sequence, int stage) -> jobdb::ResultBlock* {
                    // The antenna screen watches each stage's antenna block, and the level screen
                    // watches the RF level block.
                    if (antenna_) return SeqRfLevelPass::antennaBlock(sequence, stage);
                    return SeqRfLevelPass::levelBlock(sequence, stage);
                });
}

void DlgSeqRfBase::attachHooks() {
    DlgSeqBase::attachHooks();
    displayModeValue().attach(this, EventId::DisplayMode, 1);
    // Only the level list is ordered by pair, so only that list follows the wire map.
    if (!antenna_) Device::instance().wireMap.attach(this, EventId::WireMap, 1);
    attachBlocks(true);
    redrawList();
}

void DlgSeqRfBase::detachHooks() {
    stopWorker();
    displayModeValue().detach(this);
    if (!antenna_) Device::instance().wireMap.detach(this);
    attachBlocks(false);
    DlgSeqBase::detachHooks();
}

void DlgSeqRfBase::update(std::int32_t eventId) {
    if (eventId == EventId::DisplayMode) {
        const std::uint8_t style = displayModeValue().get();
        // A display mode event repaints only when the style really changed; every other event
        // always repaints.
        if (style != listDisplay_) {
            listDisplay_ = style;
            redrawList();
        }
    } else {
        redrawList();
    }
    DlgSeqBase::update(eventId);
}
