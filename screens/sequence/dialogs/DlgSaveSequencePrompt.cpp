/*
 * Asks before the live sequence is dropped. OK saves it first, either through the save-as function
 * when the sequence has no id or through the save data dialog under its id, and only then drops
 * it. Discard drops it without saving, and Cancel falls through to the base dialog.
 */
#include "screens/sequence/dialogs/DlgSaveSequencePrompt.h"

#include "screens/sequence/dialogs/DlgSaveSequenceData.h"
#include "screens/sequence/dialogs/MainWindowModal.h"
#include "screens/sequence/dialogs/SequenceHeader.h"

#include "jobdb/SequenceGlobals.h"
#include "platform/gui/GuiMessages.h"

#include <utility>

DlgSaveSequencePrompt::DlgSaveSequencePrompt(plat::Window* parent, SaveAs saveAs)
    : DlgPopup(kDialogId, parent), saveAs_(std::move(saveAs)) {
    SequenceTemplates::registerAll();
}

bool DlgSaveSequencePrompt::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachOwnerDrawButton(discard_, kDiscardId);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    placeTopLeft(false);
    const SequenceHeader h = SequenceHeader::current();
    // The lambda gets the names in the order of the list that follows: location, then target.
    setNamedTitle(
        [](const std::vector<std::string>& n) {
            return "Save Sequence for Location " + n[0] + ", Target " + n[1];
        },
        {h.location, h.target});
    return true;
}

void DlgSaveSequencePrompt::dropLive() {
    jobdb::LiveSequence.resetIdentity();
    jobdb::LiveSequence.clear(1);
}

void DlgSaveSequencePrompt::onOK() {
    const std::int64_t id = jobdb::LiveSequence.getSequenceId();
    if (id == 0) {
        // Stage rows under id 0 would belong to no sequence: the data must get a sequence first.
        if (!saveAs_ || saveAs_() == 0) return;
    } else {
        DlgSaveSequenceData save(id, jobdb::LiveSequence.getName(), this);
        // Any result but IDOK keeps the data and the prompt: a cancelled save, a failed save, or 0
        // when there is no main window.
        if (runThroughMainWindow(save) != plat::IDOK) return;
    }
    dropLive();
    endDialog(plat::IDOK);
}

void DlgSaveSequencePrompt::onCommand(int id, int code) {
    // Only a click on Discard is handled here. Every other command, OK and Cancel among them, goes
    // to the base dialog.
    if (id == kDiscardId && code == plat::BN_CLICKED) {
        dropLive();
        endDialog(plat::IDOK);
        return;
    }
    DlgPopup::onCommand(id, code);
}
