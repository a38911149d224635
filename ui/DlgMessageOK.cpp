/*
 * Builds the OK box on init in either template. It attaches the owner-drawn OK button and the text
 * static and sets Tahoma 12 bold and the message. MessageFit then fits the static and the dialog
 * to the text.
 */
#include "ui/DlgMessageOK.h"

#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "ui/AppFonts.h"
#include "ui/MessageFit.h"

// The box is fitted to the whole text: wider, then taller, within the screen.

DlgMessageOK::DlgMessageOK(const std::string& text, plat::Window* parent)
    : DlgPopup(BaseTemplates::kMessageOK, parent), text_(text) {}

// The empty Large tag only selects the large template.
DlgMessageOK::DlgMessageOK(const std::string& text, plat::Window* parent, Large)
    : DlgPopup(BaseTemplates::kMessageOKLarge, parent), text_(text) {}

bool DlgMessageOK::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachControl(static_, kTextId);
    setControlFont(kTextId, AppFonts::tahoma12Bold(), true);
    setControlText(kTextId, text_);
    MessageFit::apply(*this, static_, AppFonts::tahoma12Bold(), {&ok_}, false);
    return true;
}
