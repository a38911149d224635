#pragma once
// The start-up worker: brings the device up while the splash screen shows its running log, tells the
// main window to start the application, stays idle, and runs the shut-down steps once stopped.
//
//   StartupThread w;
//   w.setSteps(steps);                  // the program installs its StartupSequence
//   w.start(nullptr, splashHandle, 0);  // the argument is the window that gets WM_APP+8 per log line
//   w.getLog();                         // on WM_APP+8: the whole log, copied under its lock
//   w.setAbort(1);                      // key '8' on the splash: skip the steps that remain
//   w.configured();                     // nonzero once the hardware steps are done
//   w.stop(3000);                       // at exit: runs the shut-down steps
//
// Every log line goes through appendLog: a step logs its title ("Setting volume ... ") and then
// "OK\r\n" or "Failed\r\n". A log window that is gone gets nothing (posts go by handle, never pointer).

#include "core/model/WorkerThread.h"
#include "core/startup/StartupSteps.h"

#include "platform/base/UiBridge.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class StartupThread : public WorkerThread {
public:
    StartupThread();
    ~StartupThread() override;

    // Replaces the steps (before start). Without steps the worker only waits for its stop.
    void setSteps(std::shared_ptr<StartupSteps> steps);

    // Appends the text to the log under its lock, posts WM_APP+8 (0, 0) to the log window and prints
    // "%s\r\n" with the text to the debug output.
    void appendLog(const std::string& text);
    void appendLogf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The whole log, copied under the lock.
    void getLog(std::string& out) const;
    std::string getLog() const;
    // Empties the log (a new start-up).
    void clearLog();

    // The window that receives WM_APP+8 per log line; 0 for none. The splash clears it when it goes.
    void setLogWindow(plat::Hwnd window) { logWindow_.store(window); }
    plat::Hwnd logWindow() const { return logWindow_.load(); }

    // Set to 1 once the hardware steps are done.
    int configured() const { return configured_.load(); }
    void setConfigured(int value) { configured_.store(value); }
    // Nonzero skips the remaining optional steps at the next check (key '8' on the splash).
    int abortRequested() const { return abort_.load(); }
    void setAbort(int value) { abort_.store(value); }

    // True once "Starting application ..." was logged and posted to the main window.
    bool finished() const { return finished_.load(); }
    void setFinished(bool value) { finished_.store(value); }

protected:
    // arg: the log window (0 keeps the one set). Runs the start-up steps, waits for the stop event
    // without limit, then runs the shut-down steps.
    void threadMain(std::uintptr_t arg) override;

private:
    std::shared_ptr<StartupSteps> steps() const;

    std::atomic<int> configured_{0};
    std::atomic<int> abort_{0};
    std::atomic<bool> finished_{false};
    std::atomic<plat::Hwnd> logWindow_{0};
    mutable std::mutex logMutex_;
    std::string log_;
    mutable std::mutex stepsMutex_;
    std::shared_ptr<StartupSteps> steps_;
};
