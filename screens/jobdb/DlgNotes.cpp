/*
 * Edits a note in an edit box. Initialisation places the dialog top left and loads note_. Clear
 * only empties the box, and only OK copies the box back into note_, so Cancel returns the note
 * unchanged.
 */
#include "screens/jobdb/DlgNotes.h"

#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"

DlgNotes::DlgNotes(int templateId, plat::Window* parent, std::string note)
    : DlgPopup(templateId, parent), note_(std::move(note)) {
    JobDbTemplates::registerAll();
}

bool DlgNotes::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    attachOwnerDrawButton(clear_, JobDbTemplates::kNotesClearId);
    attachControl(edit_, JobDbTemplates::kNotesEditId);
    placeTopLeft(true);
    edit_.setWindowText(note_);
    edit_.setFocus();
    return false;
}

void DlgNotes::onOK() {
    note_ = edit_.windowText();
    endDialog(plat::IDOK);
}

void DlgNotes::onCommand(int id, int code) {
    // Clear is handled here without closing; every other command goes to DlgPopup.
    if (id == JobDbTemplates::kNotesClearId && code == plat::BN_CLICKED)
        edit_.setWindowText("");
    else
        DlgPopup::onCommand(id, code);
}
