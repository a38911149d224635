#pragma once
// The dialog templates of the UI bases: the message boxes, the progress dialog (202) and the tab bar
// (211). registerAll() adds them to the template table once.

class BaseTemplates {
public:
    // The message boxes have no id of the system's own that other dialogs refer to; these stay clear
    // of the system's dialog ids.
    static constexpr int kMessageOK = 9101;
    static constexpr int kMessageOKLarge = 9102;
    static constexpr int kMessageYesNo = 9103;
    static constexpr int kProgress = 202;
    static constexpr int kTabBar = 211;

    static void registerAll();
};
