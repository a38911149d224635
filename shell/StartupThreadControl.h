#pragma once
// The shell's view of the program's start-up worker (StartupThread::instance()).

#include "shell/StartupControl.h"

class StartupThread;

class StartupThreadControl : public StartupControl {
public:
    explicit StartupThreadControl(StartupThread& worker) : worker_(worker) {}

    bool start(plat::Hwnd logWindow) override;
    void stop(std::uint32_t timeoutMs) override;
    std::string getLog() const override;
    void setAbort() override;
    bool finished() const override;

private:
    StartupThread& worker_;
};
