/*
 * Shared behaviour of the manual test screens. Start and stop change the system-wide testRunning
 * setting, the Start/Stop button and the status line together, and selectPair decides whether a
 * pair tapped during a run reaches the atomic test-pair word. The compare and job slots act on the
 * screen's optional result part, through changePart or a ManualRunStore, and then notify observers
 * through partChanged. Observers attached in attachHooks feed update, which rebuilds the suffixes
 * of the status line and the title. Numeric commands arrive as WM_APP_SCREEN_CMD, and windowProc
 * routes them to dispatchCommand.
 */
#include "screens/manual/base/DlgManual.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "passes/common/PairRounds.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "screens/jobdb/ManualRunStore.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <cstdio>

namespace {
using jobdb::ManualResults;

// Each format takes exactly one %s, which setStatus fills with the current mute suffix; update
// later cuts that suffix off with cutSuffix and appends the new one.
constexpr const char* kReady = "Manual Test: Ready%s";
constexpr const char* kRunning = "Manual Test: Running%s";
constexpr const char* kIdle = "Manual Test: Idle%s";
} // namespace

DlgManual::DlgManual(int templateId, plat::Window* parent, ResultPart part)
    : TestRunScreen(templateId, parent), part_(part) {}

void DlgManual::setStatus(const char* format) {
    char text[96];
    std::snprintf(text, sizeof text, format, muteSuffix().c_str());
    setStatusLine(text);
}

bool DlgManual::onInitDialog() {
    // The base initialisation runs first so the template's controls exist before the strips and
    // the button are attached; the Start/Stop button is wired only when the template has that
    // control.
    TestRunScreen::onInitDialog();
    placeStrip(pairsStrip(), kPairsStripId);
    placeStrip(lead12Strip(), kLead12StripId);
    placeStrip(lead11Strip(), kLead11StripId);
    if (item(kStartStopId)) attachOwnerDrawButton(startStop_, kStartStopId);
    setStatus(kReady);
    return true;
}

// testRunning is shared by every screen, so a start while any test runs is ignored. Derived
// screens call this only after their worker has launched, so the flag, button and status never
// report a run that did not begin.
void DlgManual::start() {
    ShellSettings& s = ShellSettings::instance();
    if (s.testRunning.get() != 0) return;
    s.testRunning.set(1, 1);
    startStop_.setRunning(true);
    if (startStop_.exists()) startStop_.setWindowText("Stop");
    setStatus(kRunning);
}

void DlgManual::stop() {
    ShellSettings& s = ShellSettings::instance();
    if (s.testRunning.get() == 0) return;
    s.testRunning.set(0, 1);
    startStop_.setRunning(false);
    if (startStop_.exists()) startStop_.setWindowText("Start");
    setStatus(kIdle);
}

// With balanced pairs chosen but none defined, it returns NoBalancedPairs before changing
// anything. Otherwise the test pair is stored before the question, so after NoPairDeclined the run
// stays prepared with test pair 0/0.
DlgManual::PairsRunOpening DlgManual::openPairsRun() {
    Device& d = Device::instance();
    const std::uint8_t mode = ShellSettings::instance().pairsMode.get();
    if (mode == PairRounds::kBalancedPairs && d.balancedPairs.count() == 0)
        return PairsRunOpening::NoBalancedPairs;
    RunAdjustment.set(0.0, 1);
    d.wirePairs.setPendingFlag(false);
    d.wirePairs.setPairMode(0, 1);
    prepareRun();
    std::uint8_t p = 0, q = 0;
    pairForRun(p, q);
    setTestPair(p, q);
    if (mode == PairRounds::kSinglePair && p == 0 && q == 0 && ask("No pair selected.  Continue?") != 1) {
        clearPostWhenFinished();
        return PairsRunOpening::NoPairDeclined;
    }
    return PairsRunOpening::Open;
}

// The two swaps surround the recall. The old live results wait in the reference slot while
// recallFromJob fills the live side. The second swap then moves the recalled data into the
// reference and brings the old live results back. Each step calls partChanged, so observers
// receive several notifications.
void DlgManual::recallToReference() {
    clearReference();
    swapLiveAndReference();
    recallFromJob();
    swapLiveAndReference();
}

void DlgManual::partChanged() {
    results().notify(0);
}

// Takes a plain function pointer, so only captureless lambdas fit; without a part it returns
// before partChanged and observers hear nothing.
void DlgManual::changePart(void (*operation)(ManualResults&, ManualResults::Test)) {
    if (!part_) return;
    operation(results(), *part_);
    partChanged();
}

void DlgManual::clearLive() {
    changePart([](ManualResults& r, ManualResults::Test t) { r.resetPart(t, ManualResults::Live); });
}

void DlgManual::clearReference() {
    changePart([](ManualResults& r, ManualResults::Test t) { r.resetPart(t, ManualResults::Reference); });
}

void DlgManual::copyLiveToReference() {
    changePart([](ManualResults& r, ManualResults::Test t) {
        r.copyPart(t, ManualResults::Live, ManualResults::Reference);
    });
}

void DlgManual::copyReferenceToLive() {
    changePart([](ManualResults& r, ManualResults::Test t) {
        r.copyPart(t, ManualResults::Reference, ManualResults::Live);
    });
}

void DlgManual::swapLiveAndReference() {
    changePart([](ManualResults& r, ManualResults::Test t) { r.swapPart(t); });
}

void DlgManual::saveToJob() {
    if (!part_) return;
    // An empty string means success; any other text is shown to the operator. afterJobDialog runs
    // either way, and unlike recallFromJob no partChanged follows.
    const std::string failure = ManualRunStore(*part_, results()).save(*this);
    if (!failure.empty()) tell(failure);
    afterJobDialog();
}

void DlgManual::recallFromJob() {
    if (!part_) return;
    // partChanged runs even after a failed recall.
    const std::string failure = ManualRunStore(*part_, results()).recall(*this);
    if (!failure.empty()) tell(failure);
    partChanged();
    afterJobDialog();
}

void DlgManual::attachHooks() {
    // The base hooks come first; the compare events attached here reach update to rebuild the
    // title, and Volume rebuilds the status line.
    TestRunScreen::attachHooks();
    ShellSettings& s = ShellSettings::instance();
    s.compareMode.attach(this, EventId::CompareMode, 1);
    s.compareDifference.attach(this, EventId::CompareDifference, 1);
    Device::instance().volume.attach(this, EventId::Volume, 1);
}

void DlgManual::detachHooks() {
    ShellSettings& s = ShellSettings::instance();
    s.compareMode.detach(this);
    s.compareDifference.detach(this);
    Device::instance().volume.detach(this);
    TestRunScreen::detachHooks();
}

void DlgManual::hide() {
    // stop() is virtual, so a derived screen's worker is ended as well, and testRunning is cleared
    // if a test was running before the screen hides.
    stop();
    TestRunScreen::hide();
}

void DlgManual::reset() {
    if (currentPanelValue().get() == kSequencePanel && plat::mainWindow())
        plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, kDisplayOptionsPanel);
    TestRunScreen::reset();
}

int DlgManual::selectPair(std::uint8_t primary, std::uint8_t secondary) {
    ShellSettings& s = ShellSettings::instance();
    // During a run, the pair is taken over only in pairsMode 2, and the function returns 0 without
    // calling the base.
    if (s.testRunning.get() != 0) {
        if (s.pairsMode.get() == 2) setTestPair(primary, secondary);
        return 0;
    }
    // When idle, a tap switches the pairs choice to 2 unless optionLock is set; the base then
    // handles the selection.
    if (s.optionLock.get() == 0) s.pairsMode.set(2, 1);
    return TestRunScreen::selectPair(primary, secondary);
}

bool DlgManual::isPairModeReady() const {
    // Maps the wire-pair mode to the setting that holds its choice: mode 0 to pairsMode 2, mode 1
    // to shieldWireChoice 1, mode 2 to earthWireChoice 1. For example, mode 1 with
    // shieldWireChoice 1 gives true, and any mode above 2 gives false.
    std::uint8_t mode = 0, count = 0;
    Device::instance().wirePairs.getPairMode(mode, count);
    const ShellSettings& s = ShellSettings::instance();
    switch (mode) {
    case 0:
        return s.pairsMode.get() == 2;
    case 1:
        return s.shieldWireChoice.get() == 1;
    case 2:
        return s.earthWireChoice.get() == 1;
    default:
        return false;
    }
}

bool DlgManual::isAllSelected() const {
    // Same mapping as isPairModeReady, but it tests for the value 0; for example, mode 0 with
    // pairsMode 0 gives true.
    std::uint8_t mode = 0, count = 0;
    Device::instance().wirePairs.getPairMode(mode, count);
    const ShellSettings& s = ShellSettings::instance();
    switch (mode) {
    case 0:
        return s.pairsMode.get() == 0;
    case 1:
        return s.shieldWireChoice.get() == 0;
    case 2:
        return s.earthWireChoice.get() == 0;
    default:
        return false;
    }
}

void DlgManual::update(std::int32_t eventId) {
    ShellSettings& s = ShellSettings::instance();
    // Each matching event cuts the old suffix and appends the current one. A title repaint is
    // requested only after one of those branches ran and the window exists. The base update runs
    // for every event.
    bool repaintTitle = false;
    if (eventId == EventId::Volume || eventId == EventId::DisplayMode) {
        setStatusLine(cutSuffix(ownStatus()) + muteSuffix());
        repaintTitle = true;
    } else if (eventId == EventId::CompareMode || eventId == EventId::CompareDifference) {
        plat::Control* title = item(kTitleId);
        const std::string text = title ? title->windowText() : std::string();
        setTitle(cutSuffix(text) + viewSuffix(s.compareMode.get(), s.compareDifference.get()));
        repaintTitle = true;
    }
    if (repaintTitle && exists()) sendMessage(plat::WM_APP_COLOR_QUERY, kQueryRepaintTitle, 0);
    TestRunScreen::update(eventId);
}

void DlgManual::dispatchCommand(plat::LParam code) {
    // Codes 1 and 2 reach showAllPairs and hideAllPairs, which do nothing unless a screen
    // overrides them.
    switch (code) {
    case 0:
        clearLive();
        break;
    case 1:
        showAllPairs();
        break;
    case 2:
        hideAllPairs();
        break;
    case 3:
        saveToJob();
        break;
    case 4:
        recallFromJob();
        break;
    case 5:
        copyLiveToReference();
        break;
    case 6:
        copyReferenceToLive();
        break;
    case 7:
        swapLiveAndReference();
        break;
    case 8:
        clearReference();
        break;
    case 9:
        recallToReference();
        break;
    default:
        break; // codes above 9 are not the manual screens'
    }
}

plat::LResult DlgManual::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_APP_SCREEN_CMD) {
        dispatchCommand(l);
        return 0;
    }
    return TestRunScreen::windowProc(message, w, l);
}
