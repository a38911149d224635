#pragma once
// "Enter folder name:" (188), asked by the file browser's New.

#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "screens/jobdb/DlgNamePrompt.h"

class DlgFolderName : public DlgNamePrompt {
public:
    explicit DlgFolderName(plat::Window* parent) : DlgNamePrompt(JobDbTemplates::kFolderName, parent) {}
};
