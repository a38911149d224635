/*
 * Adapts StartupThread to the StartupControl interface. Every method forwards to the one worker,
 * whose StartupSequence is installed at construction.
 */
#include "shell/StartupThreadControl.h"

#include "core/startup/StartupSequence.h"

#include <memory>

StartupThreadControl::StartupThreadControl(Device& device) {
    worker_.setSteps(std::make_shared<StartupSequence>(device));
}

bool StartupThreadControl::start(plat::Hwnd logWindow) {
    worker_.setLogWindow(logWindow);
    // The window becomes the worker's log target and is also passed to start. A return of 1 counts
    // as started.
    return worker_.start(nullptr, logWindow, 0) == 1;
}

void StartupThreadControl::stop(std::uint32_t timeoutMs) {
    worker_.setLogWindow(0); // the splash is going: its lines go nowhere from now on
    worker_.stop(timeoutMs);
}

std::string StartupThreadControl::getLog() const {
    return worker_.getLog();
}

void StartupThreadControl::appendLog(const std::string& text) {
    worker_.appendLog(text);
}

void StartupThreadControl::setAbort() {
    worker_.setAbort(1);
}

bool StartupThreadControl::finished() const {
    return worker_.finished();
}
