#pragma once
// What the front panel does once no window took a key: the key table (characters, arrows, the Config
// and help commands, tab menus, volume and power), the tab menus of menu resource 139 with the
// enabling state of the moment they open, the knob, and the pending actions of the main window.

#include "ui/BoardRequestQueue.h"

#include "core/model/BoardScheduler.h"

#include "core/util/VolumeSteps.h"

#include <cstdint>
#include <functional>

class MainScreen;
class RotaryKnob;
class Volume;

class FrontPanelInput {
public:
    static constexpr int kFirstTab = 32;
    static constexpr int kPanelTab = 35;
    static constexpr int kDisplayOptionsPanel = 210;
    static constexpr int kStatusButtonsPanel = 209;
    static constexpr int kSequencePanel = 227;
    static constexpr int kMaxVolumeTries = 5;

    // The dialogs of the pending actions; the program installs them (tests may leave them empty).
    struct Dialogs {
        std::function<void()> powerOff;
        std::function<void()> debug;
    };

    FrontPanelInput(MainScreen& main, Volume* volume, RotaryKnob* knob);
    // Installs the key, knob and pending-action hooks into the main screen (kept while it lives).
    void install();
    Dialogs& dialogs() { return dialogs_; }

    // A key that no window consumed (always, while a pop-up menu is tracked).
    void onKey(int code);
    void onKnob(std::int32_t steps);
    void runAction(std::uint32_t action);
    // Opens the menu of tab code 32..37 (UI thread; returns when the menu has closed).
    void onTab(int code);

private:
    void typeCharacter(char c);
    void postCommand(int id);
    void volumeKey(int code);
    void openTabMenu(int code);

    MainScreen& main_;
    Volume* volume_;
    RotaryKnob* knob_;
    core::VolumeSteps volumeSteps_;
    Dialogs dialogs_;
    static constexpr int kVolumeSetting = 1; // a waiting level is replaced by the next
    // The keys' levels go on an SMC line of their own: nothing else on the SMC's line (a set-up's
    // tries, a value told again) holds them, and the newest level wins on the board (ByteBoardModel).
    BoardScheduler volumeLine_;
    BoardRequestQueue volumeRequests_{volumeLine_}; // last: gone, with its answers, before what they use
};
