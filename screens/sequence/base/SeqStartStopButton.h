#pragma once
// The Start/Stop button of the sequence screens: the green button, its face dark red while a test runs
// and the button is neither pressed nor grayed.

#include "ui/GreenButton.h"

class SeqStartStopButton : public GreenButton {
public:
    static constexpr plat::ColorRef kRunningFace = 0x000080;
    static constexpr plat::ColorRef kRunningEdge = 0x000040;

    void setRunning(bool running);
    bool running() const { return running_; }

    void getColors(plat::ColorRef& background, plat::ColorRef& top, plat::ColorRef& bottom,
                   unsigned state) const override;

private:
    bool running_ = false;
};
