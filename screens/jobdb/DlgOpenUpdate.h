#pragma once
// The file browser titled "Open Update": an existing ".FIX" package.

#include "screens/jobdb/DlgFileBrowser.h"

class DlgOpenUpdate : public DlgFileBrowser {
public:
    explicit DlgOpenUpdate(plat::Window* parent, int storageRoot = 0)
        : DlgFileBrowser(parent, storageRoot, Mode::OpenUpdate) {}
};
