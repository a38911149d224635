#pragma once
// The commands of the main screen itself: the manual screens, the stage items, the Config panels, the
// System menu (power, touch screen, backlight, calibrations, clock, layouts, help, about). The job and
// sequence commands bind their own groups into the same router.

class MainScreen;

class ShellCommands {
public:
    static constexpr int kSequencePanelId = 227;

    // Binds every handler of this group into the main screen's router.
    static void bind(MainScreen& main);

    // The stage items: switch to the sequence screen and select the stage; nothing when the screen
    // refused the switch. Shows the Sequence page unless it is the current panel.
    static void selectStage(MainScreen& main, int id);
};
