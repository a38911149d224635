#pragma once
// The start-up steps the start-up worker runs, and its shut-down steps. Each step logs its title and
// "OK" or "Failed" through the worker's log; the key '8' (the worker's abort flag) skips the steps
// that remain at the next check.

#include "core/startup/StartupSteps.h"

#include <memory>
#include <string>

class StartupSequence : public StartupSteps {
public:
    static constexpr const char* kKzo = "\\kzo\\";
    static constexpr const char* kHelpFolder = "\\kzo\\helpfiles";
    static constexpr const char* kWindowsFolder = "\\kzo\\windows\\";

    // The program's own, shared by the worker.
    static std::shared_ptr<StartupSequence> shared();

    void startUp(StartupThread& worker) override;
    void shutDown(StartupThread& worker) override;

    // "Configuring help files ... ": moves "*.jpg", "*.gif" and "*.htm" from "\kzo\" into
    // "\kzo\helpfiles". True when all three patterns were handled.
    static bool moveHelpFiles(StartupThread& worker);
    // Installs delivered splash bitmaps from "\kzo\windows\" over those in "\kzo".
    static void moveSplashFiles(StartupThread& worker);
    // "Starting application ..." and WM_APP+8 to the main window.
    static void startApplication(StartupThread& worker);
};
