#include "screens/manual/base/DlgManual.h"

#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <cstdio>

namespace {
constexpr const char* kReady = "Manual Test: Ready%s";
constexpr const char* kRunning = "Manual Test: Running%s";
constexpr const char* kIdle = "Manual Test: Idle%s";
} // namespace

DlgManual::DlgManual(int templateId, plat::Window* parent) : TestScreenBase(templateId, parent) {}

DlgManual::~DlgManual() {
    // The concrete screen has stopped its own run; this only makes sure no body outlives the screen.
    clearPostWhenFinished();
    worker_.stop(kStopTimeoutMs);
}

std::string DlgManual::muteSuffix() {
    return Device::instance().volume.isMuted() ? " - MUTE" : "";
}

std::string DlgManual::cutSuffix(const std::string& text) {
    const std::size_t at = text.find(" - ");
    return (at != std::string::npos && at > 0) ? text.substr(0, at) : text;
}

std::string DlgManual::viewSuffix(std::uint8_t view, std::uint8_t difference) {
    if (view == 0) return "";
    if (view == 1) return " - B";
    switch (difference) {
    case 0:
        return " - A-B";
    case 1:
        return " - B-A";
    default:
        return " - |A-B|";
    }
}

std::string DlgManual::statusText() const {
    plat::Control* c = item(kStatusId);
    return c ? c->windowText() : std::string();
}

void DlgManual::setStatus(const char* format) {
    char text[96];
    std::snprintf(text, sizeof text, format, muteSuffix().c_str());
    setControlText(kStatusId, text);
}

bool DlgManual::onInitDialog() {
    TestScreenBase::onInitDialog();
    placeStrip(pairsStrip(), kPairsStripId);
    placeStrip(lead12Strip(), kLead12StripId);
    placeStrip(lead11Strip(), kLead11StripId);
    if (item(kStartStopId)) attachOwnerDrawButton(startStop_, kStartStopId);
    setStatus(kReady);
    return true;
}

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

void DlgManual::recallToReference() {
    clearReference();
    swapLiveAndReference();
    recallFromJob();
    swapLiveAndReference();
}

void DlgManual::prepareRun() {
    worker_.stop(kStopTimeoutMs);
    postWhenFinished_.store(true);
}

bool DlgManual::launchWorker(ThreadProxy& body) {
    std::uint32_t run = run_.load() + 1;
    if (run == 0) run = 1; // 0 is the shell's "stop whatever runs"
    if (!worker_.start(&body, run, kStopTimeoutMs)) {
        postWhenFinished_.store(false);
        return false;
    }
    run_.store(run);
    return true;
}

void DlgManual::postRunFinished(std::uintptr_t run) {
    if (postWhenFinished_.load() && exists())
        plat::postMessage(hwnd(), plat::WM_APP_NOTIFY, kWorkerFinished, static_cast<plat::LParam>(run));
}

bool DlgManual::consumesKey(int keyCode, int flag) {
    if (keyCode != kStartKey) return TestScreenBase::consumesKey(keyCode, flag);
    if (ShellSettings::instance().testRunning.get() == 0)
        start();
    else
        stop();
    return true;
}

void DlgManual::attachHooks() {
    TestScreenBase::attachHooks();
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
    TestScreenBase::detachHooks();
}

void DlgManual::hide() {
    stop();
    TestScreenBase::hide();
}

void DlgManual::reset() {
    if (currentPanelValue().get() == kSequencePanel && plat::mainWindow())
        plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, kDisplayOptionsPanel);
    TestScreenBase::reset();
}

int DlgManual::selectPair(std::uint8_t primary, std::uint8_t secondary) {
    ShellSettings& s = ShellSettings::instance();
    if (s.testRunning.get() != 0) {
        if (s.pairsMode.get() == 2) setTestPair(primary, secondary);
        return 0;
    }
    if (s.optionLock.get() == 0) s.pairsMode.set(2, 1);
    return TestScreenBase::selectPair(primary, secondary);
}

bool DlgManual::isPairModeReady() const {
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
    bool repaintTitle = false;
    if (eventId == EventId::Volume || eventId == EventId::DisplayMode) {
        setControlText(kStatusId, cutSuffix(statusText()) + muteSuffix());
        repaintTitle = true;
    } else if (eventId == EventId::CompareMode || eventId == EventId::CompareDifference) {
        plat::Control* title = item(kTitleId);
        const std::string text = title ? title->windowText() : std::string();
        setTitle(cutSuffix(text) + viewSuffix(s.compareMode.get(), s.compareDifference.get()));
        repaintTitle = true;
    }
    if (repaintTitle && exists()) sendMessage(plat::WM_APP_COLOR_QUERY, kQueryRepaintTitle, 0);
    TestScreenBase::update(eventId);
}

void DlgManual::dispatchCommand(plat::LParam code) {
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

void DlgManual::onCommand(int id, int code) {
    if (id == kStartStopId && code == plat::BN_CLICKED) {
        if (ShellSettings::instance().testRunning.get() != 0)
            stop();
        else
            start();
        return;
    }
    TestScreenBase::onCommand(id, code);
}

void DlgManual::onWidgetGone() {
    stop();
    TestScreenBase::onWidgetGone();
}
