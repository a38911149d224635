#include "screens/manual/voip/VoipStreamSelection.h"

#include "screens/manual/voip/DlgManualVoIPPlus.h"
#include "screens/manual/voip/VoipGraphControls.h"
#include "screens/manual/voip/VoipListsView.h"
#include "voip/StreamListText.h"

#include <cstddef>
#include <cstdio>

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
    voip::SelectedStream chosen;
    const auto copy = [&](char* to, std::size_t size, int column) {
        std::snprintf(to, size, "%s", streamList.getItemText(row, column).c_str());
    };
    copy(chosen.typeText, sizeof chosen.typeText, C::Type);
    copy(chosen.sourceAddress, sizeof chosen.sourceAddress, C::SrcIp);
    copy(chosen.destinationAddress, sizeof chosen.destinationAddress, C::DstIp);
    copy(chosen.sourcePortText, sizeof chosen.sourcePortText, C::SrcPort);
    copy(chosen.destinationPortText, sizeof chosen.destinationPortText, C::DstPort);
    std::string info1, info2;
    const bool found = tables_.write([&](voip::VoipTables& t) {
        const int i = t.streamIndexOf(chosen);
        if (i >= 0) {
            t.selectStream(i);
            t.formatStreamInfo(i, info1, info2);
            return true;
        }
        t.selection = chosen;
        t.selection.streamKey = 0;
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
        const int i = t.streamIndexOf(t.selection);
        t.formatStreamInfo(i, info1, info2);
        return i >= 0;
    });
    if (!selected) return;
    if (screen_.itemText(T::kStatusTextId) != info1) screen_.setControlText(T::kStatusTextId, info1);
    if (screen_.itemText(T::kStatusTypeId) != info2) screen_.setControlText(T::kStatusTypeId, info2);
}
