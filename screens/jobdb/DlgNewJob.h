#pragma once
// The file browser titled "New Job": the chosen ".VRN" need not exist; an existing one is replaced
// only after the operator confirms, and only by the job creation itself.

#include "screens/jobdb/DlgFileBrowser.h"

class DlgNewJob : public DlgFileBrowser {
public:
    explicit DlgNewJob(plat::Window* parent, int storageRoot = 0)
        : DlgFileBrowser(parent, storageRoot, Mode::NewJob) {}
};
