/*
 * Runs the location or wire name dialog, with the edit box starting at the current name. OK calls
 * acceptName, which trims blanks and silently rejects an empty result. It also rejects a name that
 * taken_ reports, after showing duplicateText_ in a message box run through the main window. Only
 * an accepted name is stored in name_ and closes the dialog.
 */
#include "screens/jobdb/DlgNodeName.h"

#include "platform/base/Messages.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessageOK.h"

DlgNodeName::DlgNodeName(int templateId, plat::Window* parent, std::string current,
                         std::function<bool(const std::string&)> taken, std::string duplicateText)
    : DlgPopup(templateId, parent), current_(std::move(current)), taken_(std::move(taken)),
      duplicateText_(std::move(duplicateText)) {
    JobDbTemplates::registerAll();
}

bool DlgNodeName::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    attachControl(edit_, JobDbTemplates::kNodeNameEditId);
    setControlFont(JobDbTemplates::kNodeNameLabelId, AppFonts::tahoma10Bold(), true);
    edit_.setWindowText(current_);
    edit_.setFocus();
    centreOnScreen(true);
    return false;
}

bool DlgNodeName::acceptName() {
    const std::string text = edit_.windowText();
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return false;
    // Example: "  Hall A " trims to "Hall A". find_last_not_of cannot return npos here, because a
    // non-blank character was already found.
    const std::string name = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    // Keeping the unchanged current name skips the taken_ check, so renaming a node to its own
    // name is accepted. An empty taken_ accepts every name.
    if (name != current_ && taken_ && taken_(name)) {
        DlgMessageOK box(duplicateText_, this);
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                          reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&box)));
        return false;
    }
    name_ = name;
    return true;
}

void DlgNodeName::onOK() {
    if (acceptName()) endDialog(plat::IDOK);
}

plat::LResult DlgNodeName::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_CHAR && edit_.exists() && !edit_.hasFocus()) {
        edit_.sendMessage(plat::WM_CHAR, w, l);
        return 0;
    }
    return DlgPopup::windowProc(message, w, l);
}
