/*
 * Runs the start-up check on its own thread. start stores the log window and launches threadMain,
 * which logs for COM6: and COM7: whether SerialPortMap names a path that exists, then sets
 * finished and posts WM_APP_STARTUP to the main window. appendLog adds to the log under logMutex_,
 * which getLog also takes, and posts WM_APP_STARTUP to the log window.
 */
#include "app/InterimStartup.h"

#include "core/comm/SerialPortMap.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Messages.h"

#include <filesystem>

InterimStartup::~InterimStartup() {
    WorkerThread::stop(kDestructorWaitMs);
}

bool InterimStartup::start(plat::Hwnd logWindow) {
    logWindow_.store(logWindow);
    return WorkerThread::start(nullptr, 0, 0) != 0;
}

void InterimStartup::stop(std::uint32_t timeoutMs) {
    WorkerThread::stop(timeoutMs);
}

std::string InterimStartup::getLog() const {
    std::lock_guard lock(logMutex_);
    return log_;
}

void InterimStartup::appendLog(const std::string& text) {
    {
        std::lock_guard lock(logMutex_);
        log_ += text;
    }
    plat::postMessage(logWindow_.load(), plat::WM_APP_STARTUP, 0, 0);
    plat::debugRaw("%s\r\n", text.c_str());
}

void InterimStartup::threadMain(std::uintptr_t) {
    for (const char* port : {"COM6:", "COM7:"}) {
        // An abort skips the ports left, but the start line, finished and the main window's
        // message still follow.
        if (abort_.load()) break;
        appendLog(std::string("Opening ") + port + " ... ");
        const std::string path = SerialPortMap::lookup(port);
        std::error_code ec;
        // An empty path counts as Failed; the error_code form of exists reports a failure through
        // ec rather than throwing.
        appendLog(!path.empty() && std::filesystem::exists(path, ec) ? "OK\r\n" : "Failed\r\n");
    }
    appendLog("Starting application ...\r\n");
    finished_.store(true);
    plat::postMessage(plat::mainWindow(), plat::WM_APP_STARTUP, 0, 0);
    shouldStop(0xFFFFFFFF);
}
