#pragma once
// "Job Notes" (146): the open job's note.

#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "screens/jobdb/DlgNotes.h"

class DlgJobNotes : public DlgNotes {
public:
    DlgJobNotes(plat::Window* parent, std::string note)
        : DlgNotes(JobDbTemplates::kJobNotes, parent, std::move(note)) {}
};
