#pragma once
// The instrument core's start-up worker as the shell sees it. Built only where that worker exists;
// until then the program runs InterimStartup.

#if __has_include("core/startup/StartupThread.h")
#define VORNE_HAS_STARTUP_THREAD 1

#include "ui/shell/StartupControl.h"

class StartupThreadControl : public StartupControl {
public:
    bool start(plat::Hwnd logWindow) override;
    void stop(std::uint32_t timeoutMs) override;
    std::string getLog() const override;
    void setAbort() override;
    bool finished() const override;
};

#endif
