/*
 * Runs the one-line name prompt. Construction registers the job-database templates, and
 * initialisation loads name_ into the edit box and focuses it. OK copies the box back into name_
 * before closing. Stray WM_CHAR messages go to the box.
 */
#include "screens/jobdb/DlgNamePrompt.h"

#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "ui/AppFonts.h"

DlgNamePrompt::DlgNamePrompt(int templateId, plat::Window* parent, std::string name)
    : DlgPopup(templateId, parent), name_(std::move(name)) {
    JobDbTemplates::registerAll();
}

bool DlgNamePrompt::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    attachControl(edit_, JobDbTemplates::kNamePromptEditId);
    setControlFont(JobDbTemplates::kNamePromptLabelId, AppFonts::tahoma10Bold(), true);
    edit_.setWindowText(name_);
    edit_.setFocus();
    centreOnScreen(true);
    return false;
}

void DlgNamePrompt::onOK() {
    // Only OK writes name_, so after Cancel name() still returns the text the prompt started with.
    name_ = edit_.windowText();
    endDialog(plat::IDOK);
}

plat::LResult DlgNamePrompt::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    // Characters are forwarded only when the box exists and lacks the focus. When it has the focus
    // they reach it directly, and returning 0 stops the dialog from handling them as well.
    if (message == plat::WM_CHAR && edit_.exists() && !edit_.hasFocus()) {
        edit_.sendMessage(plat::WM_CHAR, w, l);
        return 0;
    }
    return DlgPopup::windowProc(message, w, l);
}
