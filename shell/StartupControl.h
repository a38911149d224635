#pragma once
// What the shell needs of the start-up worker: start it with the window that receives its log lines
// (WM_APP+8), read and extend the log, skip the remaining steps, ask whether it has finished, and stop it at exit.

#include "platform/base/UiBridge.h"

#include <cstdint>
#include <string>

class StartupControl {
public:
    virtual ~StartupControl() = default;
    // False when the worker cannot start.
    virtual bool start(plat::Hwnd logWindow) = 0;
    virtual void stop(std::uint32_t timeoutMs) = 0;
    // The whole log so far, copied under its lock.
    virtual std::string getLog() const = 0;
    // The operator's '8' on the splash: leave out the steps that remain.
    virtual void setAbort() = 0;
    // True once the start-up steps are done and the application may start.
    virtual bool finished() const = 0;
    // Adds text to the start-up log (the system scan's report, built at the start-up completion).
    virtual void appendLog(const std::string& text) = 0;
};
