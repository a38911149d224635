#pragma once
// A start-up that has already finished: the main screen comes up at once with its tab bar, page
// selector and first screen, with no boards behind it. The log keeps what is appended to it.

#include "shell/StartupControl.h"

#include <string>

struct DoneStartup : StartupControl {
    bool start(plat::Hwnd) override { return true; }
    void stop(std::uint32_t) override {}
    std::string getLog() const override { return "start-up log line\r\n" + appended; }
    void appendLog(const std::string& text) override { appended += text; }
    void setAbort() override {}
    bool finished() const override { return true; }
    std::string appended;
};
