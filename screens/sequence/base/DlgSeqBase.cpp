#include "screens/sequence/base/DlgSeqBase.h"

#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/base/DlgManual.h"
#include "screens/sequence/dialogs/DlgClearSequenceData.h"
#include "screens/sequence/dialogs/SequenceHeader.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex gRunnerMutex;
DlgSeqBase::ClearDialogRunner gClearRunner;

} // namespace

DlgSeqBase::DlgSeqBase(int templateId, plat::Window* parent) : TestScreenBase(templateId, parent) {}

DlgSeqBase::~DlgSeqBase() {
    clearPostWhenFinished();
    worker_.stop(kStopTimeoutMs);
}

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

std::string DlgSeqBase::composeStatus() {
    const ShellSettings& s = ShellSettings::instance();
    const SequenceHeader names = SequenceHeader::current();
    return std::string("Sequence Test ") + (s.testRunning.get() != 0 ? "Running" : "Idle") + ": " +
           stageText(s.currentStage.get()) + ", " + names.location + "-" + names.target + DlgManual::muteSuffix();
}

std::string DlgSeqBase::statusText() const {
    plat::Control* c = item(kStatusId);
    return c ? c->windowText() : std::string();
}

void DlgSeqBase::showStatus() {
    setControlText(kStatusId, composeStatus());
}

void DlgSeqBase::repaintTitle() {
    if (exists()) sendMessage(plat::WM_APP_COLOR_QUERY, kQueryRepaintTitle, 0);
}

bool DlgSeqBase::onInitDialog() {
    TestScreenBase::onInitDialog();
    setControlFont(kStatusId, AppFonts::tahoma10Bold(), false);
    placeStrip(pairsStrip(), kPairsStripId);
    if (item(kStartStopId)) attachOwnerDrawButton(startStop_, kStartStopId);
    return true;
}

void DlgSeqBase::ctlColor(plat::Control& control, plat::CtlColors& colors) {
    TestScreenBase::ctlColor(control, colors);
    if (control.id() == kStatusId) colors.text = kStatusTextColor;
}

int DlgSeqBase::start() {
    ShellSettings& s = ShellSettings::instance();
    if (const int running = s.testRunning.get(); running != 0) return running;
    s.testRunning.set(1, 1);
    startStop_.setRunning(true);
    if (startStop_.exists()) startStop_.setWindowText("Stop");
    update(EventId::CurrentStage);
    return 0;
}

void DlgSeqBase::stop() {
    ShellSettings& s = ShellSettings::instance();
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
    jobdb::SequenceDataChanged.notify(0);
}

void DlgSeqBase::requestOpenSequence() {
    if (plat::mainWindow()) plat::sendMessage(plat::mainWindow(), plat::WM_APP_OPEN_SEQUENCE, 0, 0);
}

void DlgSeqBase::requestCopySequence() {
    if (plat::mainWindow()) plat::sendMessage(plat::mainWindow(), plat::WM_APP_COPY_SEQUENCE, 0, 0);
}

void DlgSeqBase::clearReference() {
    jobdb::ReferenceSequence.resetData();
}

void DlgSeqBase::prepareRun() {
    worker_.stop(kStopTimeoutMs);
    postWhenFinished_.store(true);
}

bool DlgSeqBase::launchWorker(ThreadProxy& body) {
    std::uint32_t run = run_.load() + 1;
    if (run == 0) run = 1; // 0 is the shell's "stop whatever runs"
    if (!worker_.start(&body, run, kStopTimeoutMs)) {
        postWhenFinished_.store(false);
        return false;
    }
    run_.store(run);
    return true;
}

void DlgSeqBase::postRunFinished(std::uintptr_t run) {
    if (postWhenFinished_.load() && exists())
        plat::postMessage(hwnd(), plat::WM_APP_NOTIFY, kWorkerFinished, static_cast<plat::LParam>(run));
}

bool DlgSeqBase::consumesKey(int keyCode, int flag) {
    if (keyCode != kStartKey) return TestScreenBase::consumesKey(keyCode, flag);
    if (ShellSettings::instance().testRunning.get() == 0)
        start();
    else
        stop();
    return true;
}

void DlgSeqBase::attachHooks() {
    TestScreenBase::attachHooks();
    ShellSettings& s = ShellSettings::instance();
    s.currentStage.attach(this, EventId::CurrentStage, 1);
    jobdb::SequenceDataChanged.attach(this, EventId::SequenceDataChanged, 1);
    s.seqCompareMode.attach(this, EventId::SeqCompareMode, 1);
    s.seqCompareDifference.attach(this, EventId::SeqCompareDifference, 1);
    Device::instance().volume.attach(this, EventId::Volume, 1);
    update(EventId::CurrentStage);
}

void DlgSeqBase::detachHooks() {
    ShellSettings& s = ShellSettings::instance();
    s.currentStage.detach(this);
    jobdb::SequenceDataChanged.detach(this);
    s.seqCompareMode.detach(this);
    s.seqCompareDifference.detach(this);
    Device::instance().volume.detach(this);
    TestScreenBase::detachHooks();
}

void DlgSeqBase::reset() {
    stop();
    TestScreenBase::reset();
    update(EventId::CurrentStage);
}

int DlgSeqBase::selectPair(std::uint8_t primary, std::uint8_t secondary) {
    ShellSettings& s = ShellSettings::instance();
    if (s.testRunning.get() != 0) return 0;
    s.pairsMode.set(2, 1);
    return TestScreenBase::selectPair(primary, secondary);
}

void DlgSeqBase::setWiresPresent(std::uint32_t wireMask) {
    if (ShellSettings::instance().testRunning.get() != 0) return;
    TestScreenBase::setWiresPresent(wireMask);
}

void DlgSeqBase::update(std::int32_t eventId) {
    ShellSettings& s = ShellSettings::instance();
    if (eventId == EventId::CurrentStage) {
        showStatus();
    } else if (eventId == EventId::SeqCompareMode || eventId == EventId::SeqCompareDifference) {
        if (plat::Control* title = item(kTitleId))
            setTitle(DlgManual::cutSuffix(title->windowText()) +
                     DlgManual::viewSuffix(s.seqCompareMode.get(), s.seqCompareDifference.get()));
        repaintTitle();
    } else if (eventId == EventId::Volume) {
        // Composed again rather than cut at the first " - ": the line of a sequence without target
        // ends in a lone hyphen, which a cut would take away with the suffix.
        showStatus();
        repaintTitle();
    }
    TestScreenBase::update(eventId);
}

void DlgSeqBase::dispatchCommand(plat::LParam code) {
    switch (code) {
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
    if (message == plat::WM_APP_NOTIFY) {
        // lParam 0 is the shell asking; any other number must be the run that is going on now.
        if (w == kWorkerFinished && (l == 0 || static_cast<std::uint32_t>(l) == run_.load())) stop();
        return 0;
    }
    if (message == plat::WM_APP_SCREEN_CMD) {
        dispatchCommand(l);
        return 0;
    }
    return TestScreenBase::windowProc(message, w, l);
}

void DlgSeqBase::onCommand(int id, int code) {
    if (id == kStartStopId && code == plat::BN_CLICKED) {
        if (ShellSettings::instance().testRunning.get() != 0)
            stop();
        else
            start();
        return;
    }
    TestScreenBase::onCommand(id, code);
}

void DlgSeqBase::onWidgetGone() {
    stop();
    TestScreenBase::onWidgetGone();
}
