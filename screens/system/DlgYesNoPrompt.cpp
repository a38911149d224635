/*
 * Shows a Yes/No prompt whose body text and question are fixed strings chosen by the dialog's
 * template id. onInitDialog binds the two green buttons to IDOK and IDCANCEL and fills the two
 * static controls from text() and question().
 */
#include "screens/system/DlgYesNoPrompt.h"

#include "ui/AppFonts.h"

#include "platform/gui/GuiMessages.h"

DlgYesNoPrompt::DlgYesNoPrompt(int templateId, plat::Window* parent) : DlgPopup(templateId, parent) {
    // Runs on every construction, after the base has already taken the template id.
    SystemTemplates::registerAll();
}

const char* DlgYesNoPrompt::text(int templateId) {
    switch (templateId) {
    case SystemTemplates::kRestartPrompt: return "The Vorne must be restarted for the update to take effect.";
    case SystemTemplates::kDmmCalibrationPrompt:
        return "All phone cables, banana plugs, expansion port accessories and antennas must be disconnected "
               "from the VORNE to perform the DMM calibration.";
    case SystemTemplates::kFdrCalibrationPrompt:
        return "The FDR calibration load must be connected to perform the calibration.";
    // Any other id gives an empty body, so the control is left blank.
    default: return "";
    }
}

const char* DlgYesNoPrompt::question(int templateId) {
    switch (templateId) {
    case SystemTemplates::kRestartPrompt: return "Restart now?";
    case SystemTemplates::kDmmCalibrationPrompt:
    // Both calibration prompts share the same question.
    case SystemTemplates::kFdrCalibrationPrompt: return "Continue?";
    default: return "";
    }
}

bool DlgYesNoPrompt::onInitDialog() {
    // The base runs first so the template's controls exist before they are attached and styled.
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(yes_, plat::IDOK);
    attachOwnerDrawButton(no_, plat::IDCANCEL);
    attachControl(text_, kTextId);
    attachControl(question_, kQuestionId);
    setControlFont(kTextId, AppFonts::tahoma12Bold(), true);
    setControlFont(kQuestionId, AppFonts::tahoma12Bold(), true);
    setControlText(kTextId, text(templateId()));
    setControlText(kQuestionId, question(templateId()));
    centreOnScreen(false);
    return true;
}
