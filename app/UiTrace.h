#pragma once
// Test hook of the program (--trace-ui): tells on stderr when a modal dialog is up and when it ended,
// and when a pop-up menu opens or closes, so a script that presses front-panel keys on the simulator
// knows what the keys will reach. With a picture folder each dialog is saved as a PNG once shown.

#include "platform/gui/ModalRunner.h"

#include <QObject>
#include <QTimer>

#include <string>

class UiTrace : public QObject, public plat::ModalRunner {
public:
    explicit UiTrace(std::string pictures);
    ~UiTrace() override;

    int run(plat::Dialog& dialog) override;

private:
    void pollMenu();

    plat::EventLoopModalRunner runner_;
    std::string pictures_;
    QTimer menuPoll_;
    int menuLevels_ = 0;
    unsigned menusTracked_ = 0;
    int shown_ = 0;
};
