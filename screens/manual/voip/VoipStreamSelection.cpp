#include "screens/manual/voip/VoipStreamSelection.h"

#include "screens/manual/voip/DlgManualVoIPPlus.h"
#include "screens/manual/voip/VoipGraphControls.h"
#include "screens/manual/voip/VoipListsView.h"
#include "voip/StreamListText.h"

#include <cstdio>
#include <cstring>

namespace {
using T = VoipTemplates;
} // namespace

VoipStreamSelection::VoipStreamSelection(DlgManualVoIPPlus& screen, voip::VoipTables& tables, VoipListsView& lists,
                                         VoipGraphControls& graphs)
    : screen_(screen), tables_(tables), lists_(lists), graphs_(graphs) {}

void VoipStreamSelection::onStreamSelected(int row) {
    plat::ReportList& streamList = lists_.streams();
    if (row < 0 || row >= streamList.getItemCount()) return;
    using C = voip::StreamListText;
    const std::string type = streamList.getItemText(row, C::Type), src = streamList.getItemText(row, C::SrcIp),
                      dst = streamList.getItemText(row, C::DstIp), sport = streamList.getItemText(row, C::SrcPort),
                      dport = streamList.getItemText(row, C::DstPort);
    std::string info1, info2;
    const bool found = tables_.write([&](voip::VoipTables& t) {
        for (int i = t.streamsFirstUsed; i < t.streamsInUse; ++i) {
            const voip::VoipStreamEntry& s = t.streams[static_cast<std::size_t>(i)];
            if (type == s.typeText && src == s.sourceAddress && dst == s.destinationAddress &&
                sport == s.sourcePortText && dport == s.destinationPortText) {
                t.selectStream(i);
                t.formatStreamInfo(i, info1, info2);
                return true;
            }
        }
        voip::SelectedStream& sel = t.selection;
        sel = voip::SelectedStream{};
        std::snprintf(sel.typeText, sizeof sel.typeText, "%s", type.c_str());
        std::snprintf(sel.sourceAddress, sizeof sel.sourceAddress, "%s", src.c_str());
        std::snprintf(sel.destinationAddress, sizeof sel.destinationAddress, "%s", dst.c_str());
        std::snprintf(sel.sourcePortText, sizeof sel.sourcePortText, "%s", sport.c_str());
        std::snprintf(sel.destinationPortText, sizeof sel.destinationPortText, "%s", dport.c_str());
        sel.streamKey = 0;
        return false;
    });
    if (found) {
        screen_.updateControls();
        screen_.setControlText(T::kStatusTextId, info1);
        screen_.setControlText(T::kStatusTypeId, info2);
    }
    if (screen_.listening()) {
        screen_.stopListening();
        screen_.onListen();
    }
    graphs_.graph().model().clearAverages();
}

void VoipStreamSelection::onShowAll() {
    if (screen_.listening()) screen_.stopListening();
    tables_.write([](voip::VoipTables& t) { t.selection = voip::SelectedStream{}; });
    lists_.streams().setSelectedRow(-1);
    screen_.setControlText(T::kStatusTextId, "");
    screen_.setControlText(T::kStatusTypeId, "");
    screen_.updateControls();
    for (int id : {T::kShowAllId, T::kStatusGroupId, T::kStatusLabelsId, T::kStatusTextId, T::kStatusTypeId,
                   T::kCodecComboId, T::kAudioFilterId, T::kAudioFilterComboId})
        screen_.showItem(id, false);
}

void VoipStreamSelection::refreshStatus() {
    std::string info1, info2;
    const bool selected = tables_.read([&](const voip::VoipTables& t) {
        if (!t.selection.selected) return false;
        for (int i = t.streamsFirstUsed; i < t.streamsInUse; ++i)
            if (t.streams[static_cast<std::size_t>(i)].streamKey == t.selection.streamKey &&
                std::strcmp(t.streams[static_cast<std::size_t>(i)].sourceAddress, t.selection.sourceAddress) == 0) {
                t.formatStreamInfo(i, info1, info2);
                return true;
            }
        return false;
    });
    if (!selected) return;
    if (screen_.itemText(T::kStatusTextId) != info1) screen_.setControlText(T::kStatusTextId, info1);
    if (screen_.itemText(T::kStatusTypeId) != info2) screen_.setControlText(T::kStatusTypeId, info2);
}
