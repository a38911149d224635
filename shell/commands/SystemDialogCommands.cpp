/*
 * Binds the calibration, About, Help, Touch Screen and Clock commands, and sets the front panel's
 * power-off hook. Each handler builds its dialog on the stack, runs it through runModal and
 * destroys it on return. The power-off hook calls powerDown only when its dialog returns IDOK.
 */
#include "shell/commands/SystemDialogCommands.h"

#include "screens/system/DBSysClock.h"
#include "screens/system/DlgAbout.h"
#include "screens/system/DlgPowerOff.h"
#include "screens/system/DlgSysHelp.h"
#include "screens/system/DlgTouchCalibrate.h"
#include "screens/system/DlgYesNoPrompt.h"
#include "screens/system/HardwareGeneration.h"
#include "shell/FrontPanelInput.h"
#include "shell/MainScreen.h"
#include "shell/commands/CommandIds.h"
#include "ui/ShellSettings.h"

#include "core/startup/Device.h"

#include "platform/gui/GuiMessages.h"

#include <chrono>

void SystemDialogCommands::calibrate(MainScreen& main, bool fdr) {
    ShellSettings& s = ShellSettings::instance();
    // Repeats the router's idle rule, since calibrate is public.
    if (s.testRunning.get()) return;
    DlgYesNoPrompt prompt(
        fdr ? SystemTemplates::kFdrCalibrationPrompt : SystemTemplates::kDmmCalibrationPrompt, &main);
    if (main.runModal(&prompt) != plat::IDOK) return;
    (fdr ? s.fdrCalibrationMode : s.dmmCalibrationMode).set(1, 1);
    main.switchScreen(&main.screen(fdr ? ScreenCatalogue::ManualFdr : ScreenCatalogue::ManualDmm));
}

void SystemDialogCommands::bind(MainScreen& main, FrontPanelInput& input) {
    MainScreen* m = &main;
    CommandRouter& r = main.commands();
    r.bind(cmd::CalibrateFdr, [m] { calibrate(*m, true); });
    r.bind(cmd::CalibrateDmm, [m] { calibrate(*m, false); });
    r.bind(cmd::About, [m] {
        DlgAbout dialog(hardwareGenerationText(), m->startupLog(), m);
        m->runModal(&dialog);
    });
    r.bind(cmd::Help, [m] {
        DlgSysHelp dialog(
            hardwareGenerationText(),
            [] {
                std::uint8_t mode = 0, count = 0;
                // getPairMode fills both outputs, but only the mode reaches the dialog.
                Device::instance().wirePairs.getPairMode(mode, count);
                return mode;
            },
            m);
        m->runModal(&dialog);
    });
    r.bind(cmd::TouchScreen, [m] {
        DlgTouchCalibrate dialog(&DlgTouchCalibrate::calibrateScreen, &DlgTouchCalibrate::saveToSettings, m);
        m->runModal(&dialog);
    });
    r.bind(cmd::Clock, [m] {
        DBSysClock dialog([](const std::function<SmcClock::Setting()>& now,
                             plat::Event* cancel) { return Device::instance().clock.set(now, 5, cancel); },
                          m->clockLine(), m);
        m->runModal(&dialog);
    });
    // Installed on the input's dialog hooks rather than the router, so no command table rule gates
    // it.
    input.dialogs().powerOff = [m] {
        DlgPowerOff dialog(
            [m](DlgPowerOff::Clock::time_point yes) {
                // The Clock's tries end with the rest of the board work, within the one bound from Yes.
                m->closeBoardWork(yes + std::chrono::milliseconds(DlgPowerOff::kPowerOffBoundMs));
                // The power-off steps start only after closeBoardWork returns, and both count from
                // the same Yes time point.
                DlgPowerOff::powerOffSteps(yes);
            },
            m);
        if (m->runModal(&dialog) == plat::IDOK) m->powerDown();
    };
}
