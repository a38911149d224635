#pragma once
// The shell's view of the program's start-up worker: the worker itself, running the start-up sequence
// over the device that the program hands in.

#include "shell/StartupControl.h"

#include "core/startup/StartupThread.h"

class Device;

class StartupThreadControl : public StartupControl {
public:
    // Installs the program's start-up sequence over the device into the worker. The device outlives
    // this control, whose worker's shut-down steps use it.
    explicit StartupThreadControl(Device& device);

    bool start(plat::Hwnd logWindow) override;
    void stop(std::uint32_t timeoutMs) override;
    std::string getLog() const override;
    void setAbort() override;
    bool finished() const override;
    void appendLog(const std::string& text) override;

private:
    StartupThread worker_;
};
