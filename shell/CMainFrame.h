#pragma once
// The 800 x 600 frame whose only content is the main screen. It has no caption: the tab bar sits at
// the bottom of the 600 pixels and a caption would push it off the screen.

#include "shell/MainScreen.h"

#include "platform/gui/Window.h"

class CMainFrame : public plat::Window {
public:
    explicit CMainFrame(StartupControl& startup);
    ~CMainFrame() override;

    // UI thread: the frame on the operator's screen, then the main screen inside it. False on failure.
    bool create(unsigned launchNumber);
    // The main screen's own destruction first (it stops the start-up worker), then the frame's.
    void destroy();

    MainScreen& mainScreen() { return mainScreen_; }

private:
    MainScreen mainScreen_;
    unsigned launchNumber_ = 0;
};
