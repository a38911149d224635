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

    // Item ids. The title line is item 1059 in every dialog of the system.
    static constexpr int kTitleId = 1059;
    static constexpr int kMessageTextId = 1129; // the message boxes' text
    static constexpr int kBusyBarId = 1352;     // the progress dialog's busy bar
    // The tab bar's six tabs, in order.
    static constexpr int kJobTabId = 1318;
    static constexpr int kSequenceTabId = 1319;
    static constexpr int kManualTabId = 1320;
    static constexpr int kOptionsTabId = 1321;
    static constexpr int kConfigTabId = 1322;
    static constexpr int kSystemTabId = 1323;

    static void registerAll();
};
