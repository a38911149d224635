/*
 * Builds the Yes/No box on init. It attaches both owner-drawn buttons and the text static, sets
 * Tahoma 12 bold and the message, and puts in any custom captions. MessageFit then sizes the
 * static and the dialog around the text.
 */
#include "ui/DlgMessage.h"

#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "ui/AppFonts.h"
#include "ui/MessageFit.h"

// A long message wraps and the box grows downwards within the screen, as the OK box does.
static_assert(DlgMessage::kMaxGrowth == MessageFit::kMaxGrowth && DlgMessage::kTextMargin == MessageFit::kTextMargin);

DlgMessage::DlgMessage(const std::string& text, plat::Window* parent)
    : DlgPopup(BaseTemplates::kMessageYesNo, parent), text_(text) {}

void DlgMessage::setCaptions(const std::string& yes, const std::string& no) {
    yesCaption_ = yes;
    noCaption_ = no;
}

int DlgMessage::neededTextWidth() const {
    return MessageFit::neededWidth(text_, AppFonts::tahoma12Bold());
}

bool DlgMessage::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(yes_, plat::IDOK);
    attachOwnerDrawButton(no_, plat::IDCANCEL);
    attachControl(static_, kTextId);
    setControlFont(kTextId, AppFonts::tahoma12Bold(), true);
    setControlText(kTextId, text_);
    if (!yesCaption_.empty()) yes_.setWindowText(yesCaption_);
    if (!noCaption_.empty()) no_.setWindowText(noCaption_);
    // Runs last, once font, text and captions are in place. The final argument is true here, where
    // the OK box passes false.
    MessageFit::apply(*this, static_, AppFonts::tahoma12Bold(), {&yes_, &no_}, true);
    return true;
}
