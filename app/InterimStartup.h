#pragma once
// The start-up worker until the instrument core's own start-up sequence is linked in: it checks that
// both serial ports are there, logs each step as the device does, and tells the main window to start
// the application. Then it waits for its stop.

#include "ui/shell/StartupControl.h"

#include "core/model/WorkerThread.h"

#include <atomic>
#include <mutex>

class InterimStartup : public StartupControl, private WorkerThread {
public:
    ~InterimStartup() override;
    bool start(plat::Hwnd logWindow) override;
    void stop(std::uint32_t timeoutMs) override;
    std::string getLog() const override;
    void setAbort() override { abort_.store(true); }
    bool finished() const override { return finished_.load(); }

private:
    void threadMain(std::uintptr_t arg) override;
    void appendLog(const std::string& text);

    mutable std::mutex logMutex_;
    std::string log_;
    std::atomic<plat::Hwnd> logWindow_{0};
    std::atomic<bool> abort_{false};
    std::atomic<bool> finished_{false};
};
