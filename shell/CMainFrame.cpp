#include "shell/CMainFrame.h"

#include "shell/LaunchSignal.h"

#include "platform/gui/GuiMessages.h"

CMainFrame::CMainFrame(StartupControl& startup) : mainScreen_(startup) {}

CMainFrame::~CMainFrame() {
    if (exists()) destroy();
}

bool CMainFrame::create(unsigned launchNumber) {
    launchNumber_ = launchNumber;
    // The main-window handle stays null until the main screen exists: early posts are dropped.
    plat::setMainWindow(0);
    if (!plat::Window::create(nullptr, plat::Rect::fromXywh(0, 0, 800, 600), plat::WS_VISIBLE)) return false;
    return mainScreen_.create(this);
}

void CMainFrame::destroy() {
    if (mainScreen_.exists()) mainScreen_.destroy();
    LaunchSignal::signalStarted(launchNumber_);
    destroyWindow();
}
