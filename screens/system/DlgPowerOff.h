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
    // The bound of the switch-off's tries and, with them, of the board work the program's end still
    // waits for (the put-back of the screen left): an answering SMC is told at once, a silent one is
    // tried for what the bound leaves.
    static constexpr std::uint32_t kPowerOffBoundMs = 800;

    // `powerOff` runs the steps of Yes (the program's: powerOffSteps()).
    DlgPowerOff(std::function<void()> powerOff, plat::Window* parent);

    bool onInitDialog() override;
    void onOK() override;
    // The program's steps over the device; the switch-off is sent on its way, never waited for.
    static void powerOffSteps();

private:
    std::function<void()> powerOff_;
    GreenButton yes_;
    GreenButton no_;
    plat::StaticControl text_;
};
