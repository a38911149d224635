/*
 * Runs the sequence DMM screen. It keeps the live sequence's DMM test-type choice shown as a
 * summary, preset radios and a warning. It starts a worker-thread pass that measures into the
 * current stage, and it repaints the pair and wire result lists from a results model. start()
 * clears the stage's block, records the stage in runStage_, raises dmmRunning_ and launches the
 * worker. pass_ then calls back through the Screen hooks, which post messages or block on
 * sendMessage, so the UI changes happen on the UI thread. dmmRunning_ is shared by both threads
 * and blocks preset and Custom clicks while a run is active. Observer events arrive in update(),
 * which refreshes the model and always re-shows the test types.
 */
#include "screens/sequence/dmm/DlgSeqDMM.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/codecs/DmmCodes.h"
#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/model/ScreenBoardWork.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/RadioButton.h"
#include "screens/manual/shared/AnalogInputPath.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessage.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <algorithm>
#include <cfloat>

using F = DmmFunction;
using Choices = SeqDmmPass::Choices;

namespace {

// Run token stored by proxyThreadProc on the worker thread and read by finished() on that same
// thread, so each worker posts the end of its own run.
thread_local std::uintptr_t t_seqDmmRun = 0;

// Collects the device parts, the pairs-mode setting and the job database globals the pass works
// on; it is called once, while the constructor initialises pass_.
SeqDmmPass::Parts seqDmmParts() {
    Device& d = Device::instance();
    return SeqDmmPass::Parts{d.dmm,
                             d.wirePairs,
                             d.wireMap,
                             d.balancedPairs,
                             d.modeSelect,
                             d.volume,
                             ShellSettings::instance().pairsMode,
                             jobdb::DmmDataChanged,
                             jobdb::LiveSequence};
}

// Choice value 2 gives "All Pairs", 1 gives "Balanced" and any other value gives "None".
const char* pairChoiceText(std::int32_t choice) {
    return choice == 2 ? "- All Pairs\n" : choice == 1 ? "- Balanced\n" : "- None\n";
}

// Any nonzero wire choice reads "All Wires".
const char* wireChoiceText(std::int32_t choice) {
    return choice != 0 ? "- All Wires\n" : "- None\n";
}

} // namespace

// Members are initialised in declaration order: source_ first, then model_ which reads source_,
// and pass_ last. Each list's painter routes its cells to drawResultCell with the list kind.
DlgSeqDMM::DlgSeqDMM(plat::Window* parent)
    : DlgSeqBase(kDialogId, parent), source_(jobdb::LiveSequence, jobdb::ReferenceSequence),
      model_(source_, Device::instance().wireMap), pass_(*this, worker(), seqDmmParts()) {
    SequenceTemplates::registerAll();
    pairList_.setPainter([this](plat::DrawContext& dc, const plat::Rect& r, int row, int column) {
        drawResultCell(DmmList::Pairs, dc, r, row, column);
    });
    wireList_.setPainter([this](plat::DrawContext& dc, const plat::Rect& r, int row, int column) {
        drawResultCell(DmmList::Currents, dc, r, row, column);
    });
}

DlgSeqDMM::~DlgSeqDMM() {
    // Runs are ended in the destructor body, which executes before any member such as pass_ or the
    // lists is destroyed.
    endRunsBeforeMembersGo<DlgSeqBase>();
}

// ---------------------------------------------------------------------------------------------------
// The test-type choice

std::string DlgSeqDMM::summaryOf(const Choices& c) {
    // Pair tests come first (VDC, VAC, RES, CAP), then the two wire currents. For example,
    // {2,1,0,0,1,0} gives "- All Pairs\n- Balanced\n- None\n- None\n- All Wires\n- None\n".
    std::string s;
    for (std::int32_t choice : {c.vdc, c.vac, c.res, c.cap})
        s += pairChoiceText(choice);
    s += wireChoiceText(c.idc);
    s += wireChoiceText(c.iac);
    return s;
}

int DlgSeqDMM::presetOf(const Choices& c, const Choices& block, const Choices& phone) {
    // Phone is tested first, so a choice equal to both presets reports Phone.
    if (c == phone) return BalancedPairs::Phone;
    if (c == block) return BalancedPairs::Block;
    return -1;
}

// Reads one row of the balanced-pairs table in the field order Vdc, Vac, Res, Cap, Idc, Iac, which
// must match the order of Choices' members.
Choices DlgSeqDMM::presetRow(int row) {
    const BalancedPairs& t = Device::instance().balancedPairs;
    return Choices{t.getTestType(row, BalancedPairs::Vdc), t.getTestType(row, BalancedPairs::Vac),
                   t.getTestType(row, BalancedPairs::Res), t.getTestType(row, BalancedPairs::Cap),
                   t.getTestType(row, BalancedPairs::Idc), t.getTestType(row, BalancedPairs::Iac)};
}

bool DlgSeqDMM::radioChecked(int id) const {
    // The cast gives null when the item is missing or is not a radio button, and that case reads
    // as unchecked.
    const auto* r = dynamic_cast<const plat::RadioButton*>(item(id));
    return r && r->getCheck();
}

void DlgSeqDMM::setCheck(int id, bool checked) {
    // A missing or non-radio item is skipped without effect.
    if (auto* r = dynamic_cast<plat::RadioButton*>(item(id))) r->setCheck(checked);
}

void DlgSeqDMM::setWarning(const char* title, const char* text) {
    setControlText(kWarningTitle, title);
    setControlText(kWarningText, text);
}

void DlgSeqDMM::showTestTypes() {
    const Choices c = Choices::of(jobdb::LiveSequence);
    setControlText(kSummary, summaryOf(c));
    const Choices block = presetRow(BalancedPairs::Block);
    const Choices phone = presetRow(BalancedPairs::Phone);
    // Identical presets cannot be told apart: the radios keep what they show.
    if (!(block == phone)) {
        const int preset = presetOf(c, block, phone);
        setCheck(kPhone, preset == BalancedPairs::Phone);
        setCheck(kBlock, preset == BalancedPairs::Block);
    }
    // The fields are blanked with a space, and the RES warning below may then replace them.
    setWarning(" ", " ");
    // Choices order their coverage numerically (0 None, 1 Balanced, 2 All), so this fires when
    // resistance reaches pairs whose voltage test does not. For example, res 2 with vdc 1 shows
    // the warning.
    if (c.vdc < c.res || c.vac < c.res) setWarning(kWarning, kResWarning);
}

void DlgSeqDMM::choosePreset(int row) {
    // The preset is written into the live sequence first, so showTestTypes then finds it equal to
    // that preset and checks its radio.
    presetRow(row).storeIn(jobdb::LiveSequence);
    showTestTypes();
}

void DlgSeqDMM::chooseAll(bool all) {
    // Ignored while a run is active, because the worker reads the live choice.
    if (dmmRunning_.load()) return;
    setCheck(kBlock, false);
    setCheck(kPhone, false);
    // ALL sets every pair test to all pairs (2) and both wire currents on (1); NONE stores a
    // default Choices.
    const Choices c = all ? Choices{2, 2, 2, 2, 1, 1} : Choices{};
    c.storeIn(jobdb::LiveSequence);
    setWarning(" ", " ");
    showTestTypes();
    // This must come after showTestTypes, which resets the warning; for NONE the no-test-type
    // notice then replaces it.
    if (!all) setWarning(kAttention, kNoTestType);
}

void DlgSeqDMM::clearStageResults() {
    const int stage = ShellSettings::instance().currentStage.get();
    // Only stages 0 to 4 have a DMM block cleared; the lists are refreshed for any stage.
    if (stage >= 0 && stage <= 4) jobdb::LiveSequence.stageAt(stage).getDmm()->clear(1);
    refreshResults();
}

// ---------------------------------------------------------------------------------------------------
// Creation and reset

bool DlgSeqDMM::onInitDialog() {
    // The base dialog is initialised before any controls are attached.
    DlgSeqBase::onInitDialog();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    setupGridList(pairList_, kPairList);
    setupGridList(wireList_, kWireList);
    attachControl(reading_, kReading);
    placeStrip(wireStrip_, kWireIndicator);
    attachControl(dwell_, kDwell);
    attachOwnerDrawButton(custom_, kCustom);
    attachOwnerDrawButton(all_, kAll);
    attachOwnerDrawButton(none_, kNone);

    // The four headings side by side at equal quarters of the pair list.
    if (pairList_.exists()) {
        // Each heading gets a quarter of the list width and keeps its own top and height. For a
        // list 400 wide at left 10, the headings sit at x 10, 110, 210 and 310, each 100 wide.
        const plat::Rect list = pairList_.windowRect();
        int i = 0;
        for (int id : {T::kDmmVdcHeadingId, T::kDmmVacHeadingId, T::kDmmResHeadingId, T::kDmmCapHeadingId}) {
            if (plat::Control* c = item(id)) {
                const plat::Rect r = c->windowRect();
                const int w = list.width() / 4;
                c->moveWindow(plat::Rect::fromXywh(list.left + i * w, r.top, w, r.height()));
            }
            // The index advances even when a heading is missing, so the remaining headings keep
            // their own quarters.
            ++i;
        }
    }
    for (int id : {T::kDmmVdcHeadingId, T::kDmmVacHeadingId, T::kDmmResHeadingId, T::kDmmCapHeadingId,
                   T::kDmmIdcHeadingId, T::kDmmIacHeadingId, T::kDmmTestTypeGroupId, T::kDmmTestNamesId,
                   kSummary, kWarningTitle, kWarningText})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
    dwell_.resetContent();
    dwell_.addString("Default");
    dwell_.addString("Extended");
    // The combo index is the settling value (0 Default, 1 Extended), the same two values onCommand
    // writes back.
    dwell_.setCurSel(d.dmm.getSettling());

    // A newly created screen starts with an empty test-type choice in the live sequence.
    Choices{}.storeIn(jobdb::LiveSequence);
    setControlText(kSummary, summaryOf(Choices{}));
    setControlText(T::kDmmResHeadingId, "R (\u03A9)");
    // The reading is set to pending, so the display does not show a value left over from an
    // earlier screen.
    d.dmm.setReading(DmmReading{0, dmm::kPending, 0, F::Vdc}, 1);
    // Display style 2 makes the third flag of resultsView true.
    lastDisplay_ = 2;
    refreshResults();
    redrawReading();
    return true;
}

void DlgSeqDMM::reset() {
    DlgSeqBase::reset();
    Device& d = Device::instance();
    d.wirePairs.setPairMode(0, 1);
    dwell_.setCurSel(d.dmm.getSettling());
    setWarning(" ", " ");
    ActiveTestKind.set(kTestKind, 1);
    // The display value becomes lastDisplay_, so update(DisplayMode) sees no change; the
    // data-changed update that follows is what forces the refresh.
    displayModeValue().set(lastDisplay_, 1);
    update(EventId::DisplayMode);
    update(kDmmDataChangedEvent);
    showSequencePanel();
}

int DlgSeqDMM::setUpBoard(BoardLines::Line board, plat::Event* cancel) {
    Device& d = Device::instance();
    // For the SMC board, audio source 0 is set, which silences the speaker for the run. Boards
    // other than SMC and analog return 1 without any work.
    if (board == BoardLines::kSmc) return d.audioSource.set(0, 1, cancel);
    if (board != BoardLines::kAnalog) return 1;
    // Both the input-path select (using the complement of kDmmInputPath, cut to 8 bits) and the
    // DMM write to Vdc are attempted; their results are combined by allConfirmed.
    return ScreenBoardWork::allConfirmed(
        {AnalogInputPath::select(static_cast<std::uint8_t>(~SeqDmmPass::kDmmInputPath), 0, cancel),
         d.dmm.write(F::Vdc, 3, kBoardTries, cancel)});
}

int DlgSeqDMM::putBackBoard(BoardLines::Line board, plat::Event* cancel) {
    if (board != BoardLines::kAnalog) return 1;
    // Bias is turned off before the DMM, and both results are combined.
    const int bias = Device::instance().lineBias.writeOff(cancel);
    return ScreenBoardWork::allConfirmed({bias, Device::instance().dmm.writeOff(kBoardTries, cancel)});
}

// ---------------------------------------------------------------------------------------------------
// Runs

int DlgSeqDMM::start() {
    ShellSettings& s = ShellSettings::instance();
    // An active test makes start return the nonzero running value. A missing test type returns 0,
    // and so does a worker that fails to launch; otherwise the base's result is returned.
    if (const int running = s.testRunning.get(); running != 0) return running;
    setWarning(" ", " ");
    if (!Choices::of(jobdb::LiveSequence).any()) {
        setWarning(kAttention, kNoTestType);
        return 0;
    }
    prepareRun();
    clearStageResults();
    takeTargetWires();
    redrawReading();
    // The stage is captured now, so the worker measures into the stage that was current at start
    // even if the user changes stage later.
    runStage_.store(s.currentStage.get());
    // The flag is raised before launch so preset clicks are refused from the start. It is lowered
    // again if the launch fails.
    dmmRunning_.store(true);
    if (!launchWorker(*this)) {
        dmmRunning_.store(false);
        return 0;
    }
    return DlgSeqBase::start();
}

void DlgSeqDMM::stop() {
    // The worker is stopped before the base stop runs.
    stopWorker();
    DlgSeqBase::stop();
}

void DlgSeqDMM::proxyThreadProc(std::uintptr_t run) {
    // Runs on the worker thread.
    t_seqDmmRun = run;
    pass_.run();
}

bool DlgSeqDMM::debugOutput() const {
    return ShellSettings::instance().debugOutput.get() != 0;
}

void DlgSeqDMM::setPresetsEnabled(bool enabled) {
    // Disabling raises the flag before the radios are disabled and enabling lowers it afterwards,
    // so the UI-thread guards never see the flag down while the radios are disabled. The radios
    // themselves change in windowProc on the UI thread.
    if (!enabled) dmmRunning_.store(true);
    if (exists()) plat::postMessage(hwnd(), plat::WM_APP_NOTIFY, kPresetsEnabled, enabled ? 1 : 0);
    if (enabled) dmmRunning_.store(false);
}

bool DlgSeqDMM::confirmUnmeasuredVoltage() {
    // Without a main window, the resistance tests on unmeasured pairs are not confirmed.
    if (!plat::mainWindow()) return false;
    DlgMessage box(kUnmeasuredVoltageQuestion, this);
    // sendMessage blocks the worker until the main window has run the modal box. Only a result of
    // 1 counts as yes.
    return plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                             reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&box))) == 1;
}

void DlgSeqDMM::rowStored(DmmList list, int row) {
    // The lists repaint from DmmDataChanged; the pair list is also told which row, as the device's is.
    if (list == DmmList::Pairs && exists()) plat::postMessage(hwnd(), plat::WM_APP_PAIR_DONE, 0, row);
}

void DlgSeqDMM::finished() {
    // Posts the end of the run identified by this worker's token.
    postRunFinished(t_seqDmmRun);
}

// ---------------------------------------------------------------------------------------------------
// Hooks and messages

void DlgSeqDMM::attachHooks() {
    DlgSeqBase::attachHooks();
    Device& d = Device::instance();
    wireStrip_.attachObservers();
    displayModeValue().attach(this, EventId::DisplayMode, 1);
    jobdb::DmmDataChanged.attach(this, kDmmDataChangedEvent, 1);
    d.wireMap.attach(this, EventId::WireMap, 1);
    d.dmm.attach(this, kDmmEvent, 1);
}

void DlgSeqDMM::detachHooks() {
    // The worker is stopped first, then the observers are detached in the reverse order of
    // attachHooks.
    stopWorker();
    Device& d = Device::instance();
    displayModeValue().detach(this);
    jobdb::DmmDataChanged.detach(this);
    d.wireMap.detach(this);
    d.dmm.detach(this);
    wireStrip_.detachObservers();
    DlgSeqBase::detachHooks();
}

void DlgSeqDMM::update(std::int32_t eventId) {
    const ShellSettings& s = ShellSettings::instance();
    switch (eventId) {
    case EventId::DisplayMode: {
        const std::uint8_t display = displayModeValue().get();
        // The results are refreshed only when the display style really changes.
        if (display != lastDisplay_) {
            lastDisplay_ = display;
            refreshResults();
        }
        break;
    }
    case EventId::CurrentStage:
    case EventId::SequenceDataChanged:
    case kDmmDataChangedEvent:
    case EventId::SeqCompareMode:
    case EventId::SeqCompareDifference:
    case EventId::WireMap:
        refreshResults();
        break;
    case EventId::SeqCompareSource:
    case EventId::SeqCompareStage:
        // Compare source and stage matter only in compare modes 1 and 2.
        if (s.seqCompareMode.get() == 1 || s.seqCompareMode.get() == 2) refreshResults();
        break;
    case kDmmEvent:
        redrawReading();
        break;
    default:
        break;
    }
    // Every event, including unknown ones, re-shows the summary, the radios and the warning.
    showTestTypes();
    DlgSeqBase::update(eventId);
}

void DlgSeqDMM::onCommand(int id, int code) {
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kBlock:
            choosePreset(BalancedPairs::Block);
            return;
        case kPhone:
            choosePreset(BalancedPairs::Phone);
            return;
        case kCustom:
            // Custom asks the main window to open its test-type command unless a run is active.
            if (!dmmRunning_.load() && plat::mainWindow())
                plat::postMessage(plat::mainWindow(), plat::WM_COMMAND, kTestTypesCommand, 0);
            return;
        case kAll:
            chooseAll(true);
            return;
        case kNone:
            chooseAll(false);
            return;
        default:
            break;
        }
    }
    if (id == kDwell && code == plat::CBN_SELCHANGE) {
        const int sel = dwell_.getCurSel();
        // Only indices 0 and 1 are written as the DMM settling value.
        if (sel == 0 || sel == 1) Device::instance().dmm.setSettling(static_cast<std::uint8_t>(sel));
        return;
    }
    DlgSeqBase::onCommand(id, code);
}

plat::LResult DlgSeqDMM::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    // The lParam carries the enabled flag posted by setPresetsEnabled.
    if (message == plat::WM_APP_NOTIFY && w == kPresetsEnabled) {
        for (int id : {kBlock, kPhone})
            if (plat::Control* c = item(id)) c->setEnabled(l != 0);
        return 0;
    }
    if (message == plat::WM_APP_PAIR_DONE) {
        // Repaints the pair list after the worker has stored a row.
        if (pairList_.exists()) pairList_.invalidate(false);
        return 0;
    }
    return DlgSeqBase::windowProc(message, w, l);
}

// ---------------------------------------------------------------------------------------------------
// Drawing

DmmResultsModel::View DlgSeqDMM::resultsView() const {
    const ShellSettings& s = ShellSettings::instance();
    // The third flag is true only for display style 2.
    return {s.seqCompareMode.get(), s.seqCompareDifference.get(), lastDisplay_ == 2};
}

void DlgSeqDMM::refreshResults() {
    const ShellSettings& s = ShellSettings::instance();
    // The source is set to the current stage and compare selection before the model reads it.
    source_.setChoice({s.currentStage.get(), s.seqCompareSource.get() != 0, s.seqCompareStage.get()});
    model_.refresh(resultsView());
    for (DmmResultList* l : {&pairList_, &wireList_})
        if (l->exists()) l->invalidate(false);
}

void DlgSeqDMM::redrawReading() {
    // The display is invalidated only when takeReading reports that the new reading was taken.
    if (reading_.takeReading(Device::instance().dmm.getReading()) && reading_.exists())
        reading_.invalidate(false);
}

void DlgSeqDMM::drawResultCell(DmmList list, plat::DrawContext& dc, const plat::Rect& cell, int row,
                               int column) {
    // Only the last column is inset by 1 on the right. For a cell {10,20,60,40} that is not last,
    // inside is {11,21,60,40}, the bar area is {12,22,59,39} and the model gets width 47.
    const bool last = column == DmmResultsModel::columnCount(list) - 1;
    const plat::Rect inside{cell.left + 1, cell.top + 1, cell.right - (last ? 1 : 0), cell.bottom};
    dc.fillSolidRect(inside, 0xFFFFFF);
    const plat::Rect bar{inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1};
    const DmmResultsModel::CellLook look = model_.look(list, row, column, bar.width());
    if (look.bar > 0) {
        plat::Rect r = bar;
        // The bar is clipped to the bar area, so a bar longer than the width fills the cell
        // without overflowing.
        r.right = std::min(bar.right, bar.left + look.bar);
        dc.fillSolidRect(r, look.negative ? plat::rgb(176, 176, 176) : plat::rgb(255, 128, 128));
    }
    if (look.text.empty()) return;
    bool bold = false;
    plat::ColorRef colour = 0x000000;
    // BoldGrey text is bold and grey and DarkGreen text is dark green; any other style draws plain
    // black.
    if (look.style == DmmCellMath::TextStyle::BoldGrey) {
        bold = true;
        colour = plat::rgb(128, 128, 128);
    } else if (look.style == DmmCellMath::TextStyle::DarkGreen) {
        colour = plat::rgb(0, 64, 0);
    }
    dc.setBkMode(plat::BkMode::Transparent);
    dc.setFont(bold ? &AppFonts::tahoma10Bold() : &AppFonts::tahoma10());
    dc.setTextColor(colour);
    dc.drawText(look.text, inside, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}
