/*
 * DlgNotes with the sequence template; the caller reads note() after OK for the edited text.
 */
#pragma once
// "Sequence Notes" (151): the open sequence's note.

#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "screens/jobdb/DlgNotes.h"

class DlgSequenceNotes : public DlgNotes {
public:
    DlgSequenceNotes(plat::Window* parent, std::string note)
        : DlgNotes(JobDbTemplates::kSequenceNotes, parent, std::move(note)) {}
};
