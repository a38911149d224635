/*
 * Fills the VoIP screen's packet and stream lists from the shared tables. onView switches which
 * list shows and records it in `options_`, and each refresh checks that flag first and returns for
 * a hidden list. refreshPackets appends only lines newer than `lastListed_` and trims the oldest.
 * refreshStreams redraws only when the tables' `streamsGeneration` moves or when forced; it sorts
 * under the write lock and stores each row's stream key in `rowStreams_`, which streamAt uses to
 * map a clicked row back to its stream. clear resets both lists so the next refreshes start over.
 */
#include "screens/manual/voip/VoipListsView.h"

#include "screens/manual/voip/DlgManualVoIPPlus.h"
#include "ui/AppFonts.h"
#include "voip/StreamListText.h"

#include <iterator>

namespace {

using T = VoipTemplates;

// `width` is passed to insertColumn unchanged.
struct Column {
    const char* heading;
    int width;
};
// Column i shows `texts[i]` of a packet row, so the headings follow that text order.
constexpr Column kPacketColumns[] = {{"No.", 50},         {"SrcMAC", 38},       {"DstMAC", 38},
                                     {"Type", 45},        {"Sender/SrcIP", 108}, {"Target/DstIP", 108},
                                     {"SrcPort", 56},     {"DstPort", 56},       {"Service", 76},
                                     {"Len", 40}};
// Column i shows element i of a stream line.
constexpr Column kStreamColumns[] = {{"#Pkts", 50},        {"Latest", 50},       {"Bytes", 51},
                                     {"Avg", 40},          {"Type", 46},         {"Sender/SrcIP", 107},
                                     {"Target/DstIP", 107}, {"SrcPort", 55},      {"DstPort", 55},
                                     {"Service", 65}};

// Rows are deleted first, and then the headings are inserted at indexes 0..count-1.
void fillColumns(plat::ReportList& list, const Column* columns, std::size_t count) {
    list.setExtendedStyle(plat::LVS_EX_FULLROWSELECT);
    list.setFont(&AppFonts::tahoma10());
    list.deleteAllItems();
    for (std::size_t i = 0; i < count; ++i)
        list.insertColumn(static_cast<int>(i), columns[i].heading, columns[i].width);
}

} // namespace

VoipListsView::VoipListsView(DlgManualVoIPPlus& screen, voip::VoipTables& tables, voip::VoipOptions& options)
    : screen_(screen), tables_(tables), options_(options) {}

// The stream radio is checked here, but `options_` is not changed here.
void VoipListsView::bind() {
    screen_.attachControl(packetList_, T::kPacketListId);
    screen_.attachControl(streamList_, T::kStreamListId);
    fillColumns(packetList_, kPacketColumns, std::size(kPacketColumns));
    fillColumns(streamList_, kStreamColumns, std::size(kStreamColumns));
    screen_.setControlText(T::kPacketListRadioId, "PacketList");
    screen_.setControlText(T::kStreamsRadioId, "NetworkStreams");
    screen_.setControlText(T::kTopId, "Top");
    screen_.setControlText(T::kEndId, "End");
    screen_.check(T::kStreamsRadioId, true);
    screen_.attachControl(sortCombo_, T::kSortComboId);
    sortCombo_.resetContent();
    sortCombo_.addString("#Pkts");
    sortCombo_.addString("Latest");
    sortCombo_.setCurSel(0);
}

// Picking the packet list always refills it. Picking the stream list forces a redraw only when it
// was hidden.
void VoipListsView::onView(int id) {
    if (id == T::kPacketListRadioId) {
        options_.packetListShown = true;
        options_.streamListShown = false;
        screen_.check(T::kPacketListRadioId, true);
        screen_.check(T::kStreamsRadioId, false);
        streamList_.show(false);
        packetList_.show(true);
        refreshPackets();
    } else if (!options_.streamListShown) {
        options_.streamListShown = true;
        options_.packetListShown = false;
        screen_.check(T::kStreamsRadioId, true);
        screen_.check(T::kPacketListRadioId, false);
        packetList_.show(false);
        streamList_.show(true);
        refreshStreams(true);
    } else {
        // A click on the shown stream list clears its mark; the list stays.
        screen_.check(T::kStreamsRadioId, false);
    }
}

// `end` false scrolls to row 0. On an empty list this returns, since `count - 1` would be -1.
void VoipListsView::scrollToEnd(bool end) {
    plat::ReportList& list = options_.streamListShown ? streamList_ : packetList_;
    const int count = list.getItemCount();
    if (count == 0) return;
    list.ensureVisible(end ? count - 1 : 0);
}

// Index 1 sorts by latest packet; 0 or a missing choice sorts by packet count. The forced refresh
// sorts again even when not receiving.
void VoipListsView::onSort() {
    int choice = sortCombo_.getCurSel();
    if (choice < 0) {
        sortCombo_.setCurSel(0);
        choice = 0;
    }
    sortKey_ = choice == 1 ? voip::StreamListText::ByLatest : voip::StreamListText::ByPackets;
    refreshStreams(true);
}

bool VoipListsView::streamAt(int row, voip::StreamLookupKey& stream) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rowStreams_.size()) return false;
    stream = rowStreams_[static_cast<std::size_t>(row)];
    return true;
}

// With `lastListed_` at 0, the next refreshPackets lists every table line again. With the
// generation at `~0u`, the next refreshStreams does not see the table as unchanged.
void VoipListsView::clear() {
    streamList_.deleteAllItems();
    rowStreams_.clear();
    packetList_.deleteAllItems();
    lastListed_ = 0;
    streamsGeneration_ = ~0u;
}

void VoipListsView::refreshPackets() {
    if (!options_.packetListShown) return;
    std::vector<voip::VoipListRow> rows;
    tables_.read([&](const voip::VoipTables& t) {
        for (const voip::VoipListRow& row : t.packetList)
            if (row.lineNumber > lastListed_) rows.push_back(row);
    });
    if (rows.empty()) return;
    for (const voip::VoipListRow& row : rows) {
        const int at = packetList_.getItemCount();
        packetList_.insertItem(at, row.texts[0]);
        for (int c = 1; c < voip::VoipListRow::ColumnCount; ++c)
            packetList_.setItemText(at, c, row.texts[c]);
        lastListed_ = row.lineNumber;
    }
    // The oldest rows sit at index 0, so trimming from the front keeps the newest
    // `kPacketListLines`.
    while (packetList_.getItemCount() > voip::VoipTables::kPacketListLines)
        packetList_.deleteItem(0);
    if (options_.stayAtEnd) scrollToEnd(true);
}

void VoipListsView::refreshStreams(bool force) {
    if (!options_.streamListShown) return;
    // Reading only the generation is cheap under the read lock. The write lock below is taken
    // because sort reorders the table.
    const std::uint32_t generation = tables_.read([](const voip::VoipTables& t) { return t.streamsGeneration; });
    if (!force && generation == streamsGeneration_) return;
    streamsGeneration_ = generation;
    std::vector<voip::StreamListText::Line> lines;
    rowStreams_.clear();
    voip::SelectedStream selection;
    tables_.write([&](voip::VoipTables& t) {
        // An empty table leaves `lines` empty, and the list is then emptied below.
        if (t.streamsInUse == 0) return;
        // While stopped, an unforced refresh keeps the table's current order.
        if (options_.receiving || force) voip::StreamListText::sort(t, sortKey_);
        for (int i = t.streamsFirstUsed; i < t.streamsInUse; ++i) {
            const voip::VoipStreamEntry& entry = t.streams[static_cast<std::size_t>(i)];
            lines.push_back(voip::StreamListText::line(entry, t.latestPacketTime));
            rowStreams_.push_back(voip::StreamLookupKey::of(entry));
        }
        // The selection is copied under the same lock, so it matches the rows just read.
        selection = t.selection;
    });
    if (lines.empty()) {
        if (streamList_.getItemCount() > 0) streamList_.deleteAllItems();
        return;
    }
    // Surplus rows go from the end, and the rest are updated in place. Only cells whose text
    // differs are written.
    while (streamList_.getItemCount() > static_cast<int>(lines.size()))
        streamList_.deleteItem(streamList_.getItemCount() - 1);
    int selectedRow = -1;
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const int row = static_cast<int>(r);
        if (row >= streamList_.getItemCount()) streamList_.insertItem(row, lines[r][0]);
        for (int c = 0; c < voip::StreamListText::ColumnCount; ++c)
            if (streamList_.getItemText(row, c) != lines[r][static_cast<std::size_t>(c)])
                streamList_.setItemText(row, c, lines[r][static_cast<std::size_t>(c)]);
        // If the selected stream has no row, `selectedRow` stays -1, and the list's selection is
        // then cleared.
        if (selection.selected && selection.stream == rowStreams_[r]) selectedRow = row;
    }
    if (selection.selected && streamList_.getSelectedRow() != selectedRow) streamList_.setSelectedRow(selectedRow);
    if (options_.stayAtEnd) scrollToEnd(true);
}
