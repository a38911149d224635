#pragma once
// "Touch Screen": Calibrate runs the touch calibration; when it succeeds and the calibration data it
// leaves in the registry is at least 20 characters, the data is saved in the settings database. The
// dialog closes with 1 either way.

#include "resources/dialogs/system/SystemTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include "platform/gui/StaticControl.h"

#include <functional>

class DlgTouchCalibrate : public DlgPopup {
public:
    static constexpr int kTemplateId = SystemTemplates::kTouch;
    static constexpr std::size_t kMinCalibrationLength = 20;

    // `calibrate` runs the calibration and answers whether it succeeded (the program's: calibrateScreen);
    // `save` stores the registry's calibration data in the settings database.
    DlgTouchCalibrate(std::function<bool()> calibrate, std::function<void()> save, plat::Window* parent);

    bool onInitDialog() override;
    void onOK() override;

    // The screen of this system maps touches one to one: the calibration records the identity mapping
    // of the 800 x 600 screen as the calibration data and succeeds.
    static bool calibrateScreen();
    static void saveToSettings();

private:
    std::function<bool()> calibrate_;
    std::function<void()> save_;
    GreenButton calibrateButton_;
    GreenButton cancel_;
    plat::StaticControl text_;
    plat::StaticControl text2_;
};
