#pragma once
// The start-up steps the start-up worker runs, and its shut-down steps, over the device's features.
// Each step logs its title and "OK" or "Failed" through the worker's log. A failed step does not keep
// the steps after it from running; only a board whose firmware check failed, or that did not answer it,
// has its own steps left out. The key '8' (the worker's abort flag) skips the optional steps that remain at
// the next check.

#include "core/startup/StartupSteps.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class Device;
class UpdateTarget;

class StartupSequence : public StartupSteps {
public:
    static constexpr const char* kKzo = "\\kzo\\";
    static constexpr const char* kHelpFolder = "\\kzo\\helpfiles";
    static constexpr const char* kWindowsFolder = "\\kzo\\windows\\";
    static constexpr std::uint32_t kTries = 5;
    static constexpr std::uint32_t kSettleMs = 1000;

    explicit StartupSequence(Device& device) : device_(device) {}

    void startUp(StartupThread& worker) override;
    void shutDown(StartupThread& worker) override;

    // "Configuring help files ... ": moves "*.jpg", "*.gif" and "*.htm" from "\kzo\" into
    // "\kzo\helpfiles". True when all three patterns were handled.
    static bool moveHelpFiles(StartupThread& worker);
    // Installs delivered splash bitmaps from "\kzo\windows\" over those in "\kzo".
    static void moveSplashFiles(StartupThread& worker);
    // "Starting application ..." and WM_APP+8 to the main window.
    static void startApplication(StartupThread& worker);

private:
    // The boards whose firmware check succeeded and that answered it: their own steps may run.
    struct BoardsReady {
        bool smc = false;
        bool analog = false;
        bool pbx = false;
    };
    struct Step {
        const char* title;
        std::function<bool()> run;
    };

    // Opens the links and checks the three boards' firmware (the PBX board only after the analog one).
    BoardsReady checkBoards(StartupThread& worker);
    // The other program's version text of a board: the application's when the board runs its boot
    // loader, else the boot loader's.
    void requestVersionText(UpdateTarget& target);
    // False once a skip or a stop was asked.
    static bool goOn(StartupThread& worker);
    // Each step in turn: its title, then "OK" or "Failed"; a failed one does not stop the next. Ends early
    // only on a skip or a stop. True when every step ran and succeeded.
    static bool runSteps(StartupThread& worker, std::initializer_list<Step> steps);
    // The groups after the firmware checks, one per board.
    bool timeGroup(StartupThread& worker);
    bool hardwareGroup(StartupThread& worker);
    bool phoneGroup(StartupThread& worker);
    // "Gathering AUC numbers ... ": serials, hardware id and header from the analog board's EEPROM.
    bool gatherAnalogNumbers(StartupThread& worker);
    // The steps that run whatever failed before.
    void alwaysRun(StartupThread& worker);
    void logSenseInputs(StartupThread& worker);

    Device& device_;
};
