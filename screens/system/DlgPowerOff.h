#pragma once
// "Turn device off?": Yes gives the live sequence a fresh identity and clears it, closes the job,
// writes the balanced pairs and test types, and sends the power-off request to the SMC board.

#include "resources/dialogs/system/SystemTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include "platform/gui/StaticControl.h"

#include <functional>

class DlgPowerOff : public DlgPopup {
public:
    static constexpr int kTemplateId = SystemTemplates::kPowerOff;
    static constexpr int kTextId = SystemTemplates::kPowerTextId;
    static constexpr std::uint32_t kPowerOffTries = 10;

    // `powerOff` runs the steps of Yes (the program's: powerOffSteps()).
    DlgPowerOff(std::function<void()> powerOff, plat::Window* parent);

    bool onInitDialog() override;
    void onOK() override;
    // The program's steps over the device.
    static void powerOffSteps();

private:
    std::function<void()> powerOff_;
    GreenButton yes_;
    GreenButton no_;
    plat::StaticControl text_;
};
