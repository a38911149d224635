#pragma once
// The Start/Stop button of the test screens: the green button, drawn red while its screen's test runs.

#include "ui/GreenButton.h"

class StartStopButton : public GreenButton {
public:
    static constexpr plat::ColorRef kRunningTop = 0x4040E0;    // light red
    static constexpr plat::ColorRef kRunningBottom = 0x000070; // dark red

    void setRunning(bool running);
    bool running() const { return running_; }

    void getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                   unsigned state) const override;

private:
    bool running_ = false;
};
