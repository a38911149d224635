#pragma once
// "Enter new file name:" (198), shown with the current name.

#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "screens/jobdb/DlgNamePrompt.h"

class DlgRenameFile : public DlgNamePrompt {
public:
    DlgRenameFile(plat::Window* parent, std::string current)
        : DlgNamePrompt(JobDbTemplates::kRenameFile, parent, std::move(current)) {}
};
