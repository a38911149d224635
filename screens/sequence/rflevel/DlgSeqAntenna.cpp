/*
 * Runs one antenna level measurement per run into the low or high band of the current stage's
 * antenna block, on top of the shared sequence RF level base. The band is taken from the probe and
 * microwave radio buttons when the run starts. It stays fixed in band_, which the worker reads
 * through band(). The antenna sense byte is observed as event 40: each change renames the detected
 * antenna and, while no test runs, moves the radio check to match. The result list is one row of
 * two band cells drawn from the live and reference sequences.
 */
#include "screens/sequence/rflevel/DlgSeqAntenna.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/model/ScreenBoardWork.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "passes/rflevel/AntennaSense.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/rflevel/DrawLevelCell.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

namespace {

// The antenna sense: byte 1 of the analog board's sense lines.
ObservableByte& antennaSense() {
    return Device::instance().senseLines.byte(1);
}

} // namespace

bool DlgSeqAntenna::onInitDialog() {
    DlgSeqRfBase::onInitDialog();
    // No band is chosen until start(), and 0 is the low band.
    band_.store(0);
    for (int id : {RfLevelTemplates::kLowHeadingId, RfLevelTemplates::kHighHeadingId})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
    setControlFont(RfLevelTemplates::kDetectionId, AppFonts::tahoma12Bold(), false);
    attachControl(probe_, RfLevelTemplates::kProbeId);
    attachControl(microwave_, RfLevelTemplates::kMicrowaveId);
    probe_.setCheck(true);
    microwave_.setCheck(false);
    return true;
}

void DlgSeqAntenna::reset() {
    DlgSeqRfBase::reset();
    ActiveTestKind.set(kTestKind, 1);
    displayModeValue().set(listDisplay_, 1);
    update(EventId::DisplayMode);
    showDetection();
    showSequencePanel();
    if (exists()) setFocus();
}

int DlgSeqAntenna::start() {
    ShellSettings& s = ShellSettings::instance();
    if (const int running = s.testRunning.get(); running != 0) return running;
    // A missing or unchecked microwave button means the low band. The band is set before
    // clearStageResults, which clears only that band.
    band_.store(microwave_.exists() && microwave_.getCheck() ? 1 : 0);
    clearStageResults();
    if (!launchRun()) return 0;
    // The radios are locked while the run goes on and unlocked again in stop().
    probe_.setEnabled(false);
    microwave_.setEnabled(false);
    const int result = DlgSeqRfBase::start();
    if (exists()) setFocus();
    return result;
}

void DlgSeqAntenna::stop() {
    stopWorker();
    if (probe_.exists()) probe_.setEnabled(true);
    if (microwave_.exists()) microwave_.setEnabled(true);
    // Event 40 is replayed so the detection text and the radio checks are shown again.
    update(kSenseEvent);
    DlgSeqRfBase::stop();
}

void DlgSeqAntenna::clearStageResults() {
    if (jobdb::RfAntennaResultBlock* block =
            SeqRfLevelPass::antennaBlock(jobdb::LiveSequence, ShellSettings::instance().currentStage.get())) {
        std::uint16_t low = 0, high = 0;
        block->get(&low, &high);
        // Only the chosen band is reset: with band 1, the low value read back is written unchanged
        // and the high value becomes kNoLevel.
        if (band_.load() == 0)
            low = jobdb::ResultsLayout::kNoLevel;
        else
            high = jobdb::ResultsLayout::kNoLevel;
        block->set(low, high, 1);
    }
    redrawList();
}

void DlgSeqAntenna::attachHooks() {
    DlgSeqRfBase::attachHooks();
    antennaSense().attach(this, kSenseEvent, 1);
}

void DlgSeqAntenna::detachHooks() {
    antennaSense().detach(this);
    DlgSeqRfBase::detachHooks();
}

int DlgSeqAntenna::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    const int path = DlgSeqRfBase::setUpBoard(board, cancel);
    // Only the analog board needs the antenna idle step and the sense query; other boards keep the
    // base result.
    if (board != BoardLines::kAnalog) return path;
    Device& d = Device::instance();
    const int idle =
        d.rfLevelConfig.write(RfLevelStep::kAntennaIdle, 0, 0, RfLevelStep::kP1, RfLevelStep::kP2,
                              RfLevelStep::kP3, RfLevelStep::kClosingTries, cancel);
    // The sense lines are asked again, so the detection is current; the answer comes as event 40.
    d.senseLines.query(0, cancel);
    // The board counts as set up only when both the base path and the idle write are confirmed.
    return ScreenBoardWork::allConfirmed({path, idle});
}

void DlgSeqAntenna::showDetection() {
    const std::uint8_t id = antennaSense().get();
    setControlText(RfLevelTemplates::kDetectionId, AntennaSense::textOf(id));
    if (ShellSettings::instance().testRunning.get() != 0) return; // the run's band stays chosen
    const AntennaSense::Kind kind = AntennaSense::kindOf(id);
    if (probe_.exists()) probe_.setCheck(kind == AntennaSense::Kind::Probe);
    if (microwave_.exists()) microwave_.setCheck(kind == AntennaSense::Kind::Microwave);
}

void DlgSeqAntenna::update(std::int32_t eventId) {
    if (eventId == kSenseEvent) {
        showDetection();
        // The sense event skips DlgSeqRfBase::update, so it does not repaint the list.
        DlgSeqBase::update(eventId);
        return;
    }
    DlgSeqRfBase::update(eventId);
}

std::optional<int> DlgSeqAntenna::bandValue(int band) const {
    return RfLevelCells::antenna(jobdb::LiveSequence, jobdb::ReferenceSequence, choice(), band);
}

void DlgSeqAntenna::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int, int column) {
    // The list has one row, so the column is the band: column 0 draws the low band and column 1
    // the high band.
    drawLevelCell(dc, cell, bandValue(column), listDisplay_, boardsAnswering());
}
