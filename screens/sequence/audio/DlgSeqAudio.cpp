/*
 * Runs the sequence audio test. A worker pass listens to the pairs of the stage taken at start and
 * writes levels into that stage's audio result block, while the dialog shows the block through
 * SeqAudioModel in a list of analog level, digital level and detect mark. Board changes go through
 * the screen's request queue, and setUpBoard and putBackBoard prepare and restore the analog and
 * SMC boards around a run. Worker callbacks post messages back to the window, so results refresh
 * on the UI thread; observers of the display mode, listening controls and result blocks also
 * refresh the list.
 */
#include "screens/sequence/audio/DlgSeqAudio.h"

#include "resources/dialogs/manual/AudioTemplates.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/shared/AnalogInputPath.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

// The shared listening controls look up their children by the manual audio screen's ids, so a
// mismatch between the two template sets fails the build.
static_assert(SeqAudioTemplates::kWaveformId == AudioTemplates::kWaveformId &&
                  SeqAudioTemplates::kLevelId == AudioTemplates::kLevelId &&
                  SeqAudioTemplates::kSourceId == AudioTemplates::kSourceId &&
                  SeqAudioTemplates::kAnalogId == AudioTemplates::kAnalogId &&
                  SeqAudioTemplates::kDigitalId == AudioTemplates::kDigitalId &&
                  SeqAudioTemplates::kDwellId == AudioTemplates::kDwellId,
              "the listening controls keep the manual audio screen's ids");

namespace {

// This is per thread, so finished() on the worker reads the run token that proxyThreadProc stored
// on that same thread.
thread_local std::uintptr_t t_seqAudioRun = 0;

SeqAudioPass::Parts seqAudioParts() {
    Device& d = Device::instance();
    return SeqAudioPass::Parts{d.wirePairs,  d.wireMap, d.modeSelect,       d.audioSource,
                               d.audioInput, d.dmm,     jobdb::LiveSequence};
}

jobdb::AudioResultBlock& currentBlock() {
    // The stage is read from the shell at each call, so once the current stage changes this
    // returns a different block.
    return *jobdb::LiveSequence.stageAt(ShellSettings::instance().currentStage.get()).getAudio();
}

} // namespace

DlgSeqAudio::DlgSeqAudio(plat::Window* parent)
    : DlgSeqBase(kDialogId, parent), model_(jobdb::LiveSequence, jobdb::ReferenceSequence),
      pass_(*this, worker(), seqAudioParts()) {
    SeqAudioTemplates::registerAll();
    // The list hands painting and Detect touches back to the dialog, which maps rows to pairs
    // through the wire map.
    list_.setPainter([this](plat::DrawContext& dc, const plat::Rect& r, int row, int column) {
        drawCell(dc, r, row, column);
    });
    list_.setDetectTouch([this](int row) { toggleDetect(row); });
}

DlgSeqAudio::~DlgSeqAudio() {
    // Any running work is ended while pass_ and the other members still exist; the pass was built
    // with this dialog as its screen.
    endRunsBeforeMembersGo<DlgSeqBase>();
}

// ---------------------------------------------------------------------------------------------------
// Creation and reset

bool DlgSeqAudio::onInitDialog() {
    DlgSeqBase::onInitDialog();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    setupGridList(list_, T::kListId);
    listen_.bind();
    // The headings over the list's three columns.
    if (list_.exists()) {
        // Each heading is moved over its list column, left to right by the list's own column
        // widths, and keeps its top and height.
        const plat::Rect r = list_.windowRect();
        int left = r.left;
        int column = 0;
        for (int id : {T::kAnalogHeadingId, T::kDigitalHeadingId, T::kDetectHeadingId}) {
            const int width = list_.columnWidth(column++, r.width());
            if (plat::Control* c = item(id)) {
                const plat::Rect h = c->windowRect();
                c->moveWindow(plat::Rect::fromXywh(left, h.top, width, h.height()));
            }
            left += width;
        }
    }
    for (int id : {T::kAnalogHeadingId, T::kDigitalHeadingId, T::kDetectHeadingId})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
    listen_.showSource();
    refreshResults();
    return true;
}

void DlgSeqAudio::reset() {
    DlgSeqBase::reset();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    listen_.showDwell();
    ActiveTestKind.set(kTestKind, 1);
    // Republishing the remembered display mode and calling update directly for the source and
    // display events brings the controls and list into line even when neither value changed.
    displayModeValue().set(lastDisplay_, 1);
    update(EventId::AudioSource);
    update(EventId::DisplayMode);
    showSequencePanel();
}

int DlgSeqAudio::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    // Only the analog board is prepared; the other boards report 1, the value selectPath treats as
    // confirmed.
    if (board != BoardLines::kAnalog) return 1;
    return AnalogInputPath::select(static_cast<std::uint8_t>(~kInputPathBits), 0, cancel);
}

int DlgSeqAudio::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    Device& d = Device::instance();
    // Putting back the SMC sets its source to 0, the same value selectPath uses for the analog
    // path.
    if (board == BoardLines::kSmc) return d.audioSource.set(0, kBoardTries, cancel);
    if (board != BoardLines::kAnalog) return 1;
    // The bias write runs before the mode write and both always run, even if the first fails;
    // allConfirmed then combines their two results.
    const int bias = d.lineBias.writeOff(cancel);
    std::uint8_t mode = 0, level = 0;
    d.modeSelect.getMode(mode, level);
    return ScreenBoardWork::allConfirmed(
        {bias, d.modeSelect.setMode(static_cast<std::uint8_t>(mode & ~AnalogModeSelect::kPairSelect), level,
                                    kBoardTries, cancel)});
}

// ---------------------------------------------------------------------------------------------------
// Listening paths

void DlgSeqAudio::selectAnalog() {
    selectPath(false);
}

void DlgSeqAudio::selectDigital() {
    selectPath(true);
}

// From the screen's request queue: a silent board holds the switch, not the screen. The mode is read
// there, after the requests before it. A switch the boards do not confirm puts the radios back as the
// source stands.
void DlgSeqAudio::selectPath(bool digital) {
    // Posts one request per board, the SMC source and the analog mode. The completion receives a
    // result, and any value other than 1 makes showSource reset the radios from the source as it
    // stands.
    boardRequests().postEach(
        {{BoardLines::kSmc,
          [digital](plat::Event* cancel) {
              return Device::instance().audioSource.set(digital ? 1 : 0, kBoardTries, cancel);
          }},
         {BoardLines::kAnalog,
          [digital](plat::Event* cancel) {
              Device& d = Device::instance();
              std::uint8_t mode = 0, level = 0;
              d.modeSelect.getMode(mode, level);
              // Digital keeps only the kDigitalKeep bits of the current mode and adds
              // kDigitalBits; analog clears the pair-select bits, as putBackBoard does.
              const auto next = digital ? static_cast<std::uint8_t>((mode & SeqAudioPass::kDigitalKeep) |
                                                                    SeqAudioPass::kDigitalBits)
                                        : static_cast<std::uint8_t>(mode & ~AnalogModeSelect::kPairSelect);
              return d.modeSelect.setMode(next, level, kBoardTries, cancel);
          }}},
        [this](int result) {
            if (result != 1) listen_.showSource();
        });
}

// ---------------------------------------------------------------------------------------------------
// Runs

int DlgSeqAudio::start() {
    ShellSettings& s = ShellSettings::instance();
    // If another test is running, its nonzero value is returned and nothing starts.
    if (const int running = s.testRunning.get(); running != 0) return running;
    prepareRun();
    listen_.enablePaths(false);
    // The path is sampled once here; the worker reads the atomics, so radio changes made during
    // the run do not reach the pass.
    digitalPass_.store(listen_.digital.exists() && listen_.digital.getCheck());
    // Clearing reads digitalPass_, so it must follow the store to clear the half this pass will
    // write.
    clearStageResults();
    takeTargetWires();
    runStage_.store(s.currentStage.get());
    // If the worker fails to launch, the radios are enabled again and 0 is returned without
    // calling the base start.
    if (!launchWorker(*this)) {
        listen_.enablePaths(true);
        return 0;
    }
    return DlgSeqBase::start();
}

void DlgSeqAudio::stop() {
    stopWorker();
    // The pass stops the capture as it ends; a screen without a pass running stops it here.
    if (!worker().bodyRunning()) Device::instance().audioInput.stop();
    DlgSeqBase::stop();
    listen_.enablePaths(true);
}

void DlgSeqAudio::clearStageResults() {
    SeqAudioPass::clearHalf(currentBlock(), digitalPass_.load());
    refreshResults();
}

void DlgSeqAudio::toggleDetect(int row) {
    int natural = 0;
    // A row with no natural pair in the wire map is ignored.
    if (!Device::instance().wireMap.orderedToNaturalPair(row, &natural)) return;
    jobdb::AudioResultBlock& block = currentBlock();
    std::uint32_t level = 0;
    std::int32_t mark = 0;
    block.get(natural, &level, &mark);
    // The level stays and only the mark flips; the posted message makes windowProc refresh the
    // list.
    block.set(natural, level, AudioCellMath::toggledMark(mark), 1);
    postMessage(plat::WM_APP_PAIR_DONE, 0, row);
}

void DlgSeqAudio::proxyThreadProc(std::uintptr_t run) {
    t_seqAudioRun = run;
    pass_.run();
}

void DlgSeqAudio::pairStored(int row) {
    // This runs on the worker thread, so the refresh is left to windowProc on the UI thread and is
    // posted only while the window exists.
    if (exists()) plat::postMessage(hwnd(), plat::WM_APP_PAIR_DONE, 0, row);
}

void DlgSeqAudio::finished() {
    postRunFinished(t_seqAudioRun);
}

// ---------------------------------------------------------------------------------------------------
// Observers

void DlgSeqAudio::attachBlocks(bool attach) {
    // The lambda tells watchBlocks which block of a stage is the audio one, and all are reported
    // under kResultsEvent.
    watchBlocks(attach, kResultsEvent,
                [](jobdb::SequenceResults& sequence, int stage) -> jobdb::ResultBlock* {
                    return sequence.stageAt(stage).getAudio();
                });
}

void DlgSeqAudio::attachHooks() {
    DlgSeqBase::attachHooks();
    listen_.attachObservers();
    displayModeValue().attach(this, EventId::DisplayMode, 1);
    attachBlocks(true);
    // Changes made while the screen was away were not told to it.
    refreshResults();
    listen_.showSource();
}

void DlgSeqAudio::detachHooks() {
    // The worker is stopped first, so no pass is left running once the screen has detached.
    stopWorker();
    listen_.detachObservers();
    displayModeValue().detach(this);
    Device::instance().audioSource.detach(this);
    attachBlocks(false);
    DlgSeqBase::detachHooks();
}

void DlgSeqAudio::update(std::int32_t eventId) {
    // An event the listening controls handle skips the dialog's own handling but still reaches the
    // base.
    if (listen_.update(eventId)) {
        DlgSeqBase::update(eventId);
        return;
    }
    switch (eventId) {
    case EventId::DisplayMode: {
        const std::uint8_t v = displayModeValue().get();
        // Only a changed mode repaints; cellText and drawCell read the cached lastDisplay_.
        if (v != lastDisplay_) {
            lastDisplay_ = v;
            if (list_.exists()) list_.invalidate(false);
        }
        break;
    }
    default:
        // Any other event, such as a result block change, rebuilds the model.
        refreshResults();
        break;
    }
    DlgSeqBase::update(eventId);
}

void DlgSeqAudio::onCommand(int id, int code) {
    if (!listen_.onCommand(id, code)) DlgSeqBase::onCommand(id, code);
}

plat::LResult DlgSeqAudio::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    // Posted by pairStored from the worker and by toggleDetect; handled here so the refresh runs
    // on the UI thread.
    if (message == plat::WM_APP_PAIR_DONE) {
        refreshResults();
        return 0;
    }
    return DlgSeqBase::windowProc(message, w, l);
}

// ---------------------------------------------------------------------------------------------------
// Results

void DlgSeqAudio::refreshResults() {
    const ShellSettings& s = ShellSettings::instance();
    // The model is rebuilt from the current stage and the shell's comparison settings: source
    // flag, stage, mode and difference.
    model_.refresh({s.currentStage.get(), s.seqCompareSource.get() != 0, s.seqCompareStage.get(),
                    s.seqCompareMode.get(), s.seqCompareDifference.get()});
    if (list_.exists()) list_.invalidate(false);
}

SeqAudioModel::Row DlgSeqAudio::shownRow(int row) const {
    int natural = 0;
    // A row with no natural pair shows a default-constructed row.
    if (!Device::instance().wireMap.orderedToNaturalPair(row, &natural)) return {};
    return model_.row(natural);
}

std::string DlgSeqAudio::cellText(int row, int column) const {
    const SeqAudioModel::Row r = shownRow(row);
    if (column == SeqAudioList::kDetect) return r.detect ? "Yes" : "";
    return AudioCellMath::levelText(column == SeqAudioList::kAnalog ? r.analog : r.digital, lastDisplay_);
}

void DlgSeqAudio::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) {
    const SeqAudioModel::Row r = shownRow(row);
    const plat::Rect inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom};
    const int level = column == SeqAudioList::kAnalog ? r.analog : r.digital;
    // A Detect cell without a mark, or a level cell at kNoLevel, is left undrawn on the list's
    // background.
    if (column == SeqAudioList::kDetect ? !r.detect : level == AudioCellMath::kNoLevel) return;
    dc.fillSolidRect(inside, 0xFFFFFF);
    // Chart mode draws a framed bar, which levelBar scales to the cell width; every other mode
    // draws the level as text.
    if (column != SeqAudioList::kDetect && lastDisplay_ == AudioCellMath::Chart) {
        const plat::Rect frame{inside.left + 2, inside.top + 2, inside.right - 2, inside.bottom - 2};
        dc.setPen(0x000000);
        dc.setNullBrush();
        dc.rectangle(frame);
        const int length = AudioCellMath::levelBar(level, cell.width());
        if (length > 0)
            dc.fillSolidRect({frame.left + 1, frame.top + 1, frame.left + 1 + length, frame.bottom - 1},
                             column == SeqAudioList::kAnalog ? kAnalogBar : kDigitalBar);
        return;
    }
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setFont(&AppFonts::tahoma10());
    dc.setTextColor(0x000000);
    dc.drawText(cellText(row, column), inside, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}
