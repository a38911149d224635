/*
 * Hands each StartupControl call on to the StartupThread singleton, and is built only where
 * VORNE_HAS_STARTUP_THREAD is defined.
 */
#include "app/StartupThreadControl.h"

#ifdef VORNE_HAS_STARTUP_THREAD

#include "core/startup/StartupThread.h"

bool StartupThreadControl::start(plat::Hwnd logWindow) {
    return StartupThread::instance().start(nullptr, logWindow, 0) != 0;
}

void StartupThreadControl::stop(std::uint32_t timeoutMs) {
    // The log window is cleared before the stop is waited on.
    StartupThread::instance().setLogWindow(0);
    StartupThread::instance().stop(timeoutMs);
}

std::string StartupThreadControl::getLog() const {
    return StartupThread::instance().getLog();
}

void StartupThreadControl::setAbort() {
    StartupThread::instance().setAbort(1);
}

bool StartupThreadControl::finished() const {
    return StartupThread::instance().finished();
}

#endif
