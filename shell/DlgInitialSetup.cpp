#include "shell/DlgInitialSetup.h"

#include "jobdb/SettingsDB.h"

#include "shell/ShellTemplates.h"
#include "shell/StartupControl.h"
#include "ui/AppFonts.h"
#include "ui/DlgPopup.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Messages.h"
#include "platform/base/QuitRequest.h"
#include "platform/gui/GuiMessages.h"

#include <algorithm>
#include <array>

DlgInitialSetup::DlgInitialSetup(plat::Window* parent, StartupControl& startup)
    : TestScreenBase(ShellTemplates::kInitialSetup, parent), startup_(startup) {
    ShellTemplates::registerAll();
}

int DlgInitialSetup::getDialogId() const {
    return ShellTemplates::kInitialSetup;
}

void DlgInitialSetup::getRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const {
    x = 0;
    y = 0;
    cx = 800;
    cy = 600;
}

bool DlgInitialSetup::onInitDialog() {
    TestScreenBase::onInitDialog();
    attachControl(log_, ShellTemplates::kLogBox);
    setControlFont(kTitleId, AppFonts::tahoma18Bold(), false);
    setControlFont(ShellTemplates::kModelLine, AppFonts::tahoma12Bold(), false);
    return true;
}

void DlgInitialSetup::reset() {
    TestScreenBase::reset();
    jobdb::SettingsDB::instance().restoreTimeZone();
    // A quit asked meanwhile (the time zone's database step runs a loop of its own): no steps begin.
    if (plat::QuitRequest::asked()) return;
    if (!startup_.start(hwnd()))
        plat::logAlways("DlgInitialSetup::reset", "the start-up worker did not start");
}

bool DlgInitialSetup::consumesKey(int keyCode, int) {
    // A question over the splash (Power) is answered from the front panel as anywhere else.
    if (DlgPopup::activePopup()) return false;
    static constexpr std::array<int, 8> kPassed{9, 25, 27, 30, 47, 48, 49, 50};
    if (std::find(kPassed.begin(), kPassed.end(), keyCode) != kPassed.end()) return false;
    plat::logAlways("DlgInitialSetup", "key %d dropped: the start-up has not ended", keyCode);
    return true;
}

void DlgInitialSetup::onChar(int character) {
    // A digit typed for a question over the splash is the question's.
    if (character == kSkipCharacter && !DlgPopup::activePopup()) startup_.setAbort();
}

void DlgInitialSetup::onLButtonDblClk() {
    plat::debugRaw("Double\r\n");
}

void DlgInitialSetup::showLog() {
    // The box shows lines, not the device's line ends; and the newest line stays in view, since
    // replacing the text scrolls back to the top.
    std::string text = startup_.getLog();
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    log_.setWindowText(text);
    log_.scrollToEnd();
}

plat::LResult DlgInitialSetup::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_APP_STARTUP) {
        showLog();
        return 0;
    }
    if (message == plat::WM_CHAR) {
        const plat::LResult r = TestScreenBase::windowProc(message, w, l);
        onChar(static_cast<int>(w));
        return r;
    }
    if (message == plat::WM_LBUTTONDBLCLK) onLButtonDblClk();
    return TestScreenBase::windowProc(message, w, l);
}
