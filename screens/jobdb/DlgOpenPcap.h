#pragma once
// The capture-file browser "Open PCAP File" (dialog 300): only ".PCAP" and ".CAP" files are listed,
// without the filter choice; a typed name without a dot gets ".PCAP".

#include "screens/jobdb/DlgFileBrowser.h"

class DlgOpenPcap : public DlgFileBrowser {
public:
    explicit DlgOpenPcap(plat::Window* parent, int storageRoot = 0)
        : DlgFileBrowser(parent, storageRoot, Mode::OpenPcap) {}
};
