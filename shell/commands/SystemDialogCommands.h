#pragma once
// The System menu's dialogs: the calibration prompts, Clock, About, Help, Touch Screen, and the power-off
// dialog of the pending action. Each dialog is built by its handler, run modally through the main screen and destroyed when
// the handler returns.

class FrontPanelInput;
class MainScreen;

class SystemDialogCommands {
public:
    static void bind(MainScreen& main, FrontPanelInput& input);
    // Calibrate FDR / DMM: the prompt, then on Yes the calibration mode and the manual screen.
    static void calibrate(MainScreen& main, bool fdr);
};
