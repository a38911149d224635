#pragma once
// Test hook of the program (--trace-ui): tells on stderr when a modal dialog is up and when it ended,
// and when a pop-up menu opens or closes with where each entry of an opened level is, so a script that
// presses front-panel keys on the simulator, or taps the screen, knows what it will reach. With a
// picture folder each dialog and each menu level is saved as a PNG once shown.
// Given the current screen's name and status line, it also tells each new status line as it is set
// (every text set on a status line is looked at, however short the line stands), and with a picture
// folder saves the screen as it shows it.

#include "platform/gui/ModalRunner.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

class UiTrace : public QObject, public plat::ModalRunner {
public:
    explicit UiTrace(std::string pictures);
    ~UiTrace() override;

    int run(plat::Dialog& dialog) override;
    // The current screen's name and status line ("" without a test screen), looked at whenever a window
    // whose id is statusId is given a text, and with the menus' polls (a screen changed). Empty to stop.
    void followStatus(int statusId, std::function<std::string()> status);

private:
    void pollMenu();
    void pollStatus();

    plat::EventLoopModalRunner runner_;
    std::string pictures_;
    QTimer menuPoll_;
    int menuLevels_ = 0;
    unsigned menusTracked_ = 0;
    int shown_ = 0;
    std::function<std::string()> status_;
    int statusId_ = 0;
    std::string lastStatus_;
    int statusShots_ = 0;
};
