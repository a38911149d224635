/*
 * A Yes/No popup for changing the target; Yes resets the live sequence and then ends the dialog
 * with IDOK.
 */
#include "screens/jobdb/DlgChangeTarget.h"

#include "jobdb/SequenceGlobals.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "ui/AppFonts.h"

DlgChangeTarget::DlgChangeTarget(plat::Window* parent) : DlgPopup(JobDbTemplates::kChangeTarget, parent) {
    JobDbTemplates::registerAll();
}

void DlgChangeTarget::discardOpenSequence() {
    // The identity is reset before the data is cleared; clear(1) passes its argument through as
    // given.
    jobdb::LiveSequence.resetIdentity();
    jobdb::LiveSequence.clear(1);
}

bool DlgChangeTarget::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(yes_, plat::IDOK);
    attachOwnerDrawButton(no_, plat::IDCANCEL);
    setControlFont(JobDbTemplates::kChangeTargetTextId, AppFonts::tahoma10Bold(), true);
    centreOnScreen(false);
    return true;
}

void DlgChangeTarget::onOK() {
    discardOpenSequence();
    endDialog(plat::IDOK);
}
