/*
 * Runs a touch calibration from Calibrate and, when it reports success, saves the registry's
 * calibration data to the settings database if that data is long enough. calibrateScreen writes a
 * fixed point list to the registry, and saveToSettings hands the saving to SettingsDB.
 */
#include "screens/system/DlgTouchCalibrate.h"

#include "ui/AppFonts.h"

#include "core/util/RegistryHelpers.h"
#include "jobdb/SettingsDB.h"
#include "jobdb/SettingsKeys.h"

#include "platform/base/Registry.h"
#include "platform/gui/GuiMessages.h"

#include <utility>

DlgTouchCalibrate::DlgTouchCalibrate(std::function<bool()> calibrate, std::function<void()> save,
                                     plat::Window* parent)
    : DlgPopup(kTemplateId, parent), calibrate_(std::move(calibrate)), save_(std::move(save)) {
    SystemTemplates::registerAll();
}

bool DlgTouchCalibrate::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(calibrateButton_, plat::IDOK);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    attachControl(text_, SystemTemplates::kTouchTextId);
    attachControl(text2_, SystemTemplates::kTouchText2Id);
    setControlFont(SystemTemplates::kTouchTextId, AppFonts::tahoma12Bold(), true);
    setControlFont(SystemTemplates::kTouchText2Id, AppFonts::tahoma12Bold(), true);
    centreOnScreen(false);
    return true;
}

void DlgTouchCalibrate::onOK() {
    // With no calibrate callback, or a failed calibration, nothing is read or saved.
    if (calibrate_ && calibrate_()) {
        std::string data;
        // A failed registry read, data shorter than 20 characters, or a missing save callback all
        // skip the save.
        if (core::regReadString(plat::HKEY_LOCAL_MACHINE, jobdb::SettingsKeys::kTouchKey,
                                jobdb::SettingsKeys::kCalibrationData, data) &&
            data.size() >= kMinCalibrationLength && save_)
            save_();
    }
    // The result is 1 in every case, so the caller cannot tell from it whether anything was saved.
    endDialog(1);
}

// The string written is 71 characters, clearing the 20-character minimum onOK checks; true when
// the registry write reports nonzero.
bool DlgTouchCalibrate::calibrateScreen() {
    // Centre and four corners, screen point then touch point, as the calibration data lists them.
    const std::string identity = "400,300 400,300 80,60 80,60 80,540 80,540 720,540 720,540 720,60 720,60";
    return core::regWriteString(plat::HKEY_LOCAL_MACHINE, jobdb::SettingsKeys::kTouchKey,
                                jobdb::SettingsKeys::kCalibrationData, identity) != 0;
}

// Delegates to the settings database, which reads what it stores itself.
void DlgTouchCalibrate::saveToSettings() { jobdb::SettingsDB::instance().saveTouchCalibration(); }
