#pragma once
// The VoIP analyzer's two lists, one shown at a time: the packet list (the worker's listed lines, added
// as they come, the newest kept) and the stream list (sorted while receiving, lines updated in place,
// the selected stream marked), with their columns, the view switch, the sort and the scroll. UI thread
// only; the lists are brought up to date from the tables under their lock.

#include "platform/gui/ComboBox.h"
#include "platform/gui/ReportList.h"
#include "voip/VoipOptions.h"
#include "voip/VoipTables.h"

#include <cstdint>
#include <vector>

class DlgManualVoIPPlus;

class VoipListsView {
public:
    VoipListsView(DlgManualVoIPPlus& screen, voip::VoipTables& tables, voip::VoipOptions& options);

    // onInitDialog: the lists attached with their columns, the view radios and the sort (by packets),
    // the stream list shown.
    void bind();
    // The PacketList or NetworkStreams radio clicked.
    void onView(int id);
    // Top, End and StayAtEnd.
    void scrollToEnd(bool end);
    // The sort combo's choice: by packets or by the latest packet.
    void onSort();
    void refreshPackets();
    void refreshStreams(bool force);
    // Empties both lists; the next refresh draws the stream list again.
    void clear();

    plat::ReportList& packets() { return packetList_; }
    plat::ReportList& streams() { return streamList_; }
    // The stream a row of the stream list shows, as the table knows it; false for no such row.
    bool streamAt(int row, voip::StreamLookupKey& stream) const;

private:
    DlgManualVoIPPlus& screen_;
    voip::VoipTables& tables_;
    voip::VoipOptions& options_;
    plat::ReportList packetList_, streamList_;
    plat::ComboBox sortCombo_;
    int sortKey_ = 0;
    std::uint32_t streamsGeneration_ = ~0u;
    std::vector<voip::StreamLookupKey> rowStreams_; // the stream of each row of the stream list
    std::uint32_t lastListed_ = 0;
};
