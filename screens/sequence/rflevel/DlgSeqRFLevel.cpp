/*
 * Measures the RF level of each wire pair into the current stage's RF level block through the
 * shared sequence RF level base, with a list of 28 pair rows in one column. Alongside the list,
 * views_ draws the level history as a time graph and a level bar. start() starts the timers and
 * the history only after the worker launches. stop() undoes this in reverse: history, worker,
 * base, timers, then a last redraw. Each row's value comes from the live and reference sequences
 * through the compare choice.
 */
#include "screens/sequence/rflevel/DlgSeqRFLevel.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/rflevel/DrawLevelCell.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

DlgSeqRFLevel::DlgSeqRFLevel(plat::Window* parent)
    : DlgSeqRfBase(kDialogId, false, 28, 1, parent),
      views_(RfLevelDisplay::Edge::Flat, Device::instance().rfLevelHistory) {}

bool DlgSeqRFLevel::onInitDialog() {
    DlgSeqRfBase::onInitDialog();
    setControlFont(RfLevelTemplates::kLevelHeadingId, AppFonts::tahoma10Bold(), false);
    setControlFont(RfLevelTemplates::kTimeLabelId, AppFonts::tahoma12Bold(), false);
    views_.bind(*this, RfLevelTemplates::kGraphId, RfLevelTemplates::kLevelBarId, RfLevelTemplates::kTimeId);
    // The time control's font is set after bind has attached views_ to its controls.
    setControlFont(RfLevelTemplates::kTimeId, AppFonts::tahoma14(), false);
    return true;
}

void DlgSeqRFLevel::reset() {
    DlgSeqRfBase::reset();
    ActiveTestKind.set(kTestKind, 1);
    displayModeValue().set(listDisplay_, 1);
    update(EventId::DisplayMode);
    showSequencePanel();
    if (exists()) setFocus();
}

int DlgSeqRFLevel::start() {
    ShellSettings& s = ShellSettings::instance();
    if (const int running = s.testRunning.get(); running != 0) return running;
    clearStageResults();
    // Timers and history start only once the worker has launched.
    if (!launchRun()) return 0;
    views_.startTimers(*this);
    Device::instance().rfLevelHistory.start();
    const int result = DlgSeqRfBase::start();
    if (exists()) setFocus();
    return result;
}

void DlgSeqRFLevel::stop() {
    Device::instance().rfLevelHistory.stop();
    stopWorker();
    DlgSeqRfBase::stop();
    views_.stopTimers(*this);
    views_.redraw();
}

void DlgSeqRFLevel::clearStageResults() {
    if (jobdb::RfLevelResultBlock* block =
            SeqRfLevelPass::levelBlock(jobdb::LiveSequence, ShellSettings::instance().currentStage.get()))
        block->clear(1);
    redrawList();
    // The history is emptied as well, so the graph starts blank.
    Device::instance().rfLevelHistory.clear();
    views_.redraw();
}

void DlgSeqRFLevel::onCommand(int id, int code) {
    if (id == RfLevelTemplates::kTimeId) {
        // Any other notification from the time control is swallowed and never reaches the base.
        if (code == plat::CBN_SELCHANGE) views_.onTimeChosen();
        return;
    }
    DlgSeqRfBase::onCommand(id, code);
}

void DlgSeqRFLevel::onTimer(unsigned timerId) {
    views_.onTimer(timerId);
}

std::optional<int> DlgSeqRFLevel::rowValue(int row) const {
    int natural = row;
    // Rows come in the current wire order; a row the wire map cannot turn into a natural pair
    // draws as no value.
    if (!Device::instance().wireMap.orderedToNaturalPair(row, &natural)) return std::nullopt;
    return RfLevelCells::sequence(jobdb::LiveSequence, jobdb::ReferenceSequence, choice(), natural);
}

void DlgSeqRFLevel::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int) {
    drawLevelCell(dc, cell, rowValue(row), listDisplay_, boardsAnswering());
}
