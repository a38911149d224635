/*
 * Ties a click in the stream list to the tables' selection. The clicked row gives a stream key
 * through VoipListsView, and the stream is found again in the tables under the write lock, because
 * the table may have changed since the list was drawn. Show All clears the selection and hides the
 * status controls. refreshStatus keeps the status texts equal to formatStreamInfo's output for the
 * selected stream.
 */
#include "screens/manual/voip/VoipStreamSelection.h"

#include "screens/manual/voip/DlgManualVoIPPlus.h"
#include "screens/manual/voip/VoipGraphControls.h"
#include "screens/manual/voip/VoipListsView.h"

namespace {
using T = VoipTemplates;
} // namespace

VoipStreamSelection::VoipStreamSelection(DlgManualVoIPPlus& screen, voip::VoipTables& tables, VoipListsView& lists,
                                         VoipGraphControls& graphs)
    : screen_(screen), tables_(tables), lists_(lists), graphs_(graphs) {}

// A stream that is gone clears the selection and leaves the status texts unchanged. A running
// listen restarts in either case, and the graph's averages are cleared.
void VoipStreamSelection::onStreamSelected(int row) {
    voip::StreamLookupKey stream;
    if (!lists_.streamAt(row, stream)) return;
    std::string info1, info2;
    const bool found = tables_.write([&](voip::VoipTables& t) {
        const int i = t.findStream(stream);
        if (i >= 0) {
            t.selectStream(i);
            t.formatStreamInfo(i, info1, info2);
            return true;
        }
        t.selection = voip::SelectedStream{};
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

// Listening stops first, and then the selection is cleared in both the table and the list.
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

// The texts are written only when they differ from what is shown.
void VoipStreamSelection::refreshStatus() {
    std::string info1, info2;
    const bool selected = tables_.read([&](const voip::VoipTables& t) {
        if (!t.selection.selected) return false;
        const int i = t.findStream(t.selection.stream);
        t.formatStreamInfo(i, info1, info2);
        return i >= 0;
    });
    if (!selected) return;
    if (screen_.itemText(T::kStatusTextId) != info1) screen_.setControlText(T::kStatusTextId, info1);
    if (screen_.itemText(T::kStatusTypeId) != info2) screen_.setControlText(T::kStatusTypeId, info2);
}
