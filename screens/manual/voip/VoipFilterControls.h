#pragma once
// The VoIP analyzer's receive filters: the filter boxes (ALL, Suspect, VoIP Ports, HTTP, Not Ethernet2,
// Ignore ARPs) and the Ports / IPs radios with their edit field. A click follows the filter rules and the
// boxes then show the options; a click while receiving changes nothing. UI thread only.

#include "voip/VoipOptions.h"

class DlgManualVoIPPlus;

class VoipFilterControls {
public:
    VoipFilterControls(DlgManualVoIPPlus& screen, voip::VoipOptions& options);

    // onInitDialog: the boxes' texts, ALL ticked.
    void bind();
    // One of the filter boxes or radios clicked.
    void onFilter(int id);
    // The edit field changed: its ports or addresses become the filter's.
    void onFilterText();

private:
    void showChecks();

    DlgManualVoIPPlus& screen_;
    voip::VoipOptions& options_;
};
