#pragma once
// The VoIP analyzer's selected stream: a click in the stream list selects the stream of that line (its
// status shows, and listening follows it), Show All clears the selection, and the status lines follow
// the selected stream's counts. UI thread only.

#include "voip/VoipTables.h"

class DlgManualVoIPPlus;
class VoipListsView;
class VoipGraphControls;

class VoipStreamSelection {
public:
    VoipStreamSelection(DlgManualVoIPPlus& screen, voip::VoipTables& tables, VoipListsView& lists,
                        VoipGraphControls& graphs);

    void onStreamSelected(int row);
    void onShowAll();
    // The status lines from the selected stream's entry, when one is selected.
    void refreshStatus();

private:
    DlgManualVoIPPlus& screen_;
    voip::VoipTables& tables_;
    VoipListsView& lists_;
    VoipGraphControls& graphs_;
};
