/*
 * Keeps the run state shared by every sequence screen in ShellSettings::testRunning and shows it
 * on the Start/Stop button and the status line. The status line is composed from that state, the
 * current stage and the header's location and target. Command codes arriving with
 * WM_APP_SCREEN_CMD become clear, show, hide, copy, open and clear-reference actions. attachHooks
 * ties the screen to the settings, the device volume and the sequence observers, so update()
 * rebuilds the status or the title as they change. It ends with one update so the first status
 * line is drawn; detachHooks undoes the same list before the base detaches.
 */
#include "screens/sequence/base/DlgSeqBase.h"

#include "core/model/CurrentLocation.h"
#include "core/model/CurrentTarget.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/sequence/dialogs/DlgClearSequenceData.h"
#include "screens/sequence/dialogs/SequenceHeader.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <cstdio>
#include <mutex>

namespace {

// Process-wide, not per screen: the mutex guards gClearRunner, which setClearDialogRunner writes
// and clearData copies.
std::mutex gRunnerMutex;
DlgSeqBase::ClearDialogRunner gClearRunner;

// Two pieces of the status line with their separator; an empty piece takes the separator with it.
std::string joined(const std::string& first, const char* separator, const std::string& second) {
    // For example, joined("", ", ", "B") gives "B" and joined("A", "-", "") gives "A", so no
    // separator is left dangling.
    if (first.empty()) return second;
    if (second.empty()) return first;
    return first + separator + second;
}

} // namespace

DlgSeqBase::DlgSeqBase(int templateId, plat::Window* parent) : TestRunScreen(templateId, parent) {}

void DlgSeqBase::setClearDialogRunner(ClearDialogRunner runner) {
    std::lock_guard<std::mutex> lock(gRunnerMutex);
    gClearRunner = std::move(runner);
}

std::string DlgSeqBase::stageText(int stage) {
    switch (stage) {
    case 0:
        return "Telephone On-hook";
    case 1:
        return "Telephone Off-hook";
    case 2:
        return "Telephone Disconnected";
    case 3:
        return "Line Isolated (Open Circuit)";
    case 4:
        return "Line Terminated (End of Line)";
    default:
        return "";
    }
}

std::string DlgSeqBase::composeStatus(const std::string& location, const std::string& target) {
    const ShellSettings& s = ShellSettings::instance();
    // The state piece is never empty, so the line always starts with it and the whole line can
    // shrink to "Sequence Test Idle".
    const std::string state = std::string("Sequence Test ") + (s.testRunning.get() != 0 ? "Running" : "Idle");
    // Traced: running, stage 1, location "L", empty target gives "Sequence Test Running: Telephone
    // Off-hook, L", then the mute suffix, which is appended outside every join.
    return joined(state, ": ", joined(stageText(s.currentStage.get()), ", ", joined(location, "-", target))) +
           muteSuffix();
}

void DlgSeqBase::showStatus() {
    const SequenceHeader h = SequenceHeader::current();
    // The lambda reads names[0] and names[1], so the list must hold exactly location then target
    // in that order; composeStatus is static, so nothing is captured.
    setStatusLine([](const std::vector<std::string>& names) { return composeStatus(names[0], names[1]); },
                  {h.location, h.target});
}

void DlgSeqBase::repaintTitle() {
    // Does nothing before the window exists, so it can be called during setup or teardown.
    if (exists()) sendMessage(plat::WM_APP_COLOR_QUERY, kQueryRepaintTitle, 0);
}

bool DlgSeqBase::onInitDialog() {
    // The base sets up the controls first; the fonts and the strip below need them in place.
    TestRunScreen::onInitDialog();
    setControlFont(kStatusId, AppFonts::tahoma10Bold(), false);
    // Stage, location and target names can be long: a line too long for the box steps down in size.
    setStatusFonts({&AppFonts::tahoma10Bold(), &AppFonts::tahoma9Bold(), &AppFonts::tahoma(8, true)});
    placeStrip(pairsStrip(), kPairsStripId);
    // Templates without the button leave startStop_ unattached; start and stop then skip its text
    // because they check exists().
    if (item(kStartStopId)) attachOwnerDrawButton(startStop_, kStartStopId);
    return true;
}

void DlgSeqBase::ctlColor(plat::Control& control, plat::CtlColors& colors) {
    TestRunScreen::ctlColor(control, colors);
    // The base colors are applied first; only the status text color is then replaced.
    if (control.id() == kStatusId) colors.text = kStatusTextColor;
}

int DlgSeqBase::start() {
    ShellSettings& s = ShellSettings::instance();
    // A nonzero value is passed back unchanged and no state is touched; a fresh start returns 0.
    if (const int running = s.testRunning.get(); running != 0) return running;
    s.testRunning.set(1, 1);
    startStop_.setRunning(true);
    if (startStop_.exists()) startStop_.setWindowText("Stop");
    // Routed through update so the status line reads "Running" at once and the base sees the event
    // too.
    update(EventId::CurrentStage);
    return 0;
}

void DlgSeqBase::stop() {
    ShellSettings& s = ShellSettings::instance();
    // Stopping while idle does nothing, so reset can call stop unconditionally.
    if (s.testRunning.get() == 0) return;
    s.testRunning.set(0, 1);
    startStop_.setRunning(false);
    if (startStop_.exists()) startStop_.setWindowText("Start");
    update(EventId::CurrentStage);
}

void DlgSeqBase::clearData() {
    ClearDialogRunner runner;
    {
        std::lock_guard<std::mutex> lock(gRunnerMutex);
        // The runner is copied under the lock and called outside it. std::mutex is not recursive,
        // so a runner that calls setClearDialogRunner would deadlock if the lock were still held.
        runner = gClearRunner;
    }
    // The dialog's answer does not matter: whatever it cleared, every observer redraws.
    if (runner) {
        runner(jobdb::LiveSequence.getSequenceId(), parent());
    } else if (plat::mainWindow()) {
        DlgClearSequenceData dialog(jobdb::LiveSequence.getSequenceId(), parent());
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                          reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&dialog)));
    }
    // Sent even when there is neither a runner nor a main window.
    jobdb::SequenceDataChanged.notify(0);
}

void DlgSeqBase::requestOpenSequence() {
    if (plat::mainWindow()) plat::sendMessage(plat::mainWindow(), plat::WM_APP_OPEN_SEQUENCE, 0, 0);
    // Results are shown again right away, whether or not a main window took the request.
    showSequenceResults();
}

void DlgSeqBase::requestCopySequence() {
    if (plat::mainWindow()) plat::sendMessage(plat::mainWindow(), plat::WM_APP_COPY_SEQUENCE, 0, 0);
    showSequenceResults();
}

void DlgSeqBase::clearReference() {
    jobdb::ReferenceSequence.resetData();
    showSequenceResults();
}

void DlgSeqBase::showSequencePanel() {
    // Posted rather than sent, and only when the panel value differs from kSequencePanel.
    if (currentPanelValue().get() != kSequencePanel && plat::mainWindow())
        plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, kSequencePanel);
}

void DlgSeqBase::takeTargetWires() {
    // Nothing happens for a sequence id of 0 or for a sequence without a target.
    if (jobdb::LiveSequence.getSequenceId() != 0)
        if (JobTreeNode* target = jobdb::LiveSequence.getTarget())
            Device::instance().wireMap.setAvailableWires(CurrentTarget::availableWiresOf(target), 1);
}

void DlgSeqBase::watchBlocks(bool attach, std::int32_t eventId, const BlockOfStage& blockOf) {
    // Up to ten blocks: two sequences times stages 0 to 4. Detaching needs the same blockOf that
    // attached, or attached blocks are left behind.
    for (jobdb::SequenceResults* sequence : {&jobdb::LiveSequence, &jobdb::ReferenceSequence})
        for (int stage = 0; stage <= 4; ++stage) {
            jobdb::ResultBlock* block = blockOf(*sequence, stage);
            if (!block) continue;
            if (attach)
                block->attach(this, eventId, 1);
            else
                block->detach(this);
        }
}

void DlgSeqBase::attachHooks() {
    // The base hooks go first; detachHooks releases the base last, mirroring this order.
    TestRunScreen::attachHooks();
    ShellSettings& s = ShellSettings::instance();
    s.currentStage.attach(this, EventId::CurrentStage, 1);
    jobdb::SequenceDataChanged.attach(this, EventId::SequenceDataChanged, 1);
    s.seqCompareMode.attach(this, EventId::SeqCompareMode, 1);
    s.seqCompareDifference.attach(this, EventId::SeqCompareDifference, 1);
    s.seqCompareSource.attach(this, EventId::SeqCompareSource, 1);
    s.seqCompareStage.attach(this, EventId::SeqCompareStage, 1);
    Device::instance().volume.attach(this, EventId::Volume, 1);
    // The line names the live sequence's target, else the current one, and its location.
    jobdb::LiveSequence.attach(this, EventId::SequenceResults, 1);
    CurrentTarget::instance().attach(this, EventId::CurrentTarget, 1);
    CurrentLocation::instance().attach(this, EventId::CurrentLocation, 1);
    // Draws the first status line without waiting for a stage change.
    update(EventId::CurrentStage);
}

void DlgSeqBase::detachHooks() {
    ShellSettings& s = ShellSettings::instance();
    s.currentStage.detach(this);
    jobdb::SequenceDataChanged.detach(this);
    s.seqCompareMode.detach(this);
    s.seqCompareDifference.detach(this);
    s.seqCompareSource.detach(this);
    s.seqCompareStage.detach(this);
    Device::instance().volume.detach(this);
    jobdb::LiveSequence.detach(this);
    CurrentTarget::instance().detach(this);
    CurrentLocation::instance().detach(this);
    TestRunScreen::detachHooks();
}

void DlgSeqBase::reset() {
    // Stopping first means the base reset always sees an idle run; the status is then redrawn as
    // idle.
    stop();
    TestRunScreen::reset();
    update(EventId::CurrentStage);
}

int DlgSeqBase::selectPair(std::uint8_t primary, std::uint8_t secondary) {
    ShellSettings& s = ShellSettings::instance();
    // Pair selection is refused while running and reports 0.
    if (s.testRunning.get() != 0) return 0;
    // The pairs mode is set before the base selects the pair.
    s.pairsMode.set(2, 1);
    return TestRunScreen::selectPair(primary, secondary);
}

void DlgSeqBase::setWiresPresent(std::uint32_t wireMask) {
    // Wire masks that arrive during a run are dropped, not queued.
    if (ShellSettings::instance().testRunning.get() != 0) return;
    TestRunScreen::setWiresPresent(wireMask);
}

void DlgSeqBase::update(std::int32_t eventId) {
    ShellSettings& s = ShellSettings::instance();
    // These four events change only the status line.
    if (eventId == EventId::CurrentStage || eventId == EventId::SequenceResults ||
        eventId == EventId::CurrentTarget || eventId == EventId::CurrentLocation) {
        showStatus();
    } else if (eventId == EventId::SeqCompareMode || eventId == EventId::SeqCompareDifference) {
        // The title's current text goes through cutSuffix, then gets the viewSuffix for the
        // compare mode and difference.
        if (plat::Control* title = item(kTitleId))
            setTitle(cutSuffix(title->windowText()) +
                     viewSuffix(s.seqCompareMode.get(), s.seqCompareDifference.get()));
        // The title is repainted even when the title control is missing.
        repaintTitle();
    } else if (eventId == EventId::Volume) {
        // Composed again with the whole line (a deviation: see the list in docs/architecture.md).
        showStatus();
        // The volume also repaints the title.
        repaintTitle();
    }
    // Every event reaches the base as well, including those handled above.
    TestRunScreen::update(eventId);
}

void DlgSeqBase::dispatchCommand(plat::LParam code) {
    switch (code) {
    // The code arrives in the LParam of WM_APP_SCREEN_CMD. showAll and hideAll do nothing unless a
    // derived screen overrides them.
    case 0:
        clearData();
        break;
    case 1:
        showAll();
        break;
    case 2:
        hideAll();
        break;
    case 5:
        requestCopySequence();
        break;
    case 8:
        clearReference();
        break;
    case 9:
        requestOpenSequence();
        break;
    default:
        break; // 3, 4, 6, 7 and codes above 9 are the manual screens' alone
    }
}

plat::LResult DlgSeqBase::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_APP_SCREEN_CMD) {
        // The message is consumed here and never reaches the base.
        dispatchCommand(l);
        return 0;
    }
    return TestRunScreen::windowProc(message, w, l);
}

