/*
 * Runs the start-up steps on a worker thread and keeps the text log those steps write. threadMain
 * runs startUp, waits for the stop, then runs shutDown. appendLog adds text under logMutex_, posts
 * WM_APP_STARTUP to the log window and echoes the text to the debug output.
 */
#include "core/startup/StartupThread.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Event.h"
#include "platform/base/Messages.h"

#include <cstdarg>
#include <vector>

StartupThread::StartupThread() = default;

// Stop the body here, while this object's members still exist; the base would join it too late.
StartupThread::~StartupThread() {
    stop(kDestructorWaitMs);
}

void StartupThread::setSteps(std::shared_ptr<StartupSteps> steps) {
    std::lock_guard lock(stepsMutex_);
    steps_ = std::move(steps);
}

std::shared_ptr<StartupSteps> StartupThread::steps() const {
    std::lock_guard lock(stepsMutex_);
    return steps_;
}

void StartupThread::appendLog(const std::string& text) {
    {
        std::lock_guard lock(logMutex_);
        log_ += text;
    }
    // The lock covers only the append, so posting and the debug echo never hold logMutex_.
    plat::postMessage(logWindow_.load(), plat::WM_APP_STARTUP, 0, 0);
    plat::debugRaw("%s\r\n", text.c_str());
}

void StartupThread::appendLogf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf only measures the text and uses up its list, so it gets a copy. When n
    // is 0 or less, empty text is still appended.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    appendLog(text);
}

void StartupThread::getLog(std::string& out) const {
    std::lock_guard lock(logMutex_);
    out = log_;
}

std::string StartupThread::getLog() const {
    std::string out;
    getLog(out);
    return out;
}

void StartupThread::clearLog() {
    std::lock_guard lock(logMutex_);
    log_.clear();
}

void StartupThread::threadMain(std::uintptr_t arg) {
    if (arg) logWindow_.store(static_cast<plat::Hwnd>(arg));
    // body is held as a shared_ptr, so a setSteps call during the run does not end it. startUp,
    // the stop wait and shutDown all use this same object.
    const std::shared_ptr<StartupSteps> body = steps();
    if (body) body->startUp(*this);
    shouldStop(plat::kInfinite);
    if (body) body->shutDown(*this);
}
