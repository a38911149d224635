#include "voip/StreamListText.h"

#include "voip/FormatText.h"
#include "voip/VoipTables.h"

#include <utility>

namespace voip {

void StreamListText::sort(VoipTables& tables, int sortKey) {
    auto larger = [sortKey](const VoipStreamEntry& a, const VoipStreamEntry& b) {
        return sortKey == ByLatest ? a.latestMs > b.latestMs : a.packets > b.packets;
    };
    for (int i = tables.streamsFirstUsed; i < tables.streamsInUse; ++i)
        for (int j = i + 1; j < tables.streamsInUse; ++j)
            if (larger(tables.streams[j], tables.streams[i])) std::swap(tables.streams[i], tables.streams[j]);
    tables.reindexStreams();
}

std::string StreamListText::latest(double ageMs) {
    if (ageMs < 1.0) return "latest";
    if (ageMs < 1000.0) return format("%3.0fms", ageMs);
    if (ageMs < 60000.0) return format("%3.0f S", ageMs / 1000.0);
    if (ageMs < 3600000.0) return format("%3.0f M", ageMs / 60000.0);
    if (ageMs < 86400000.0) return format("%3.0f H", ageMs / 3600000.0);
    return format("%3.0f D", ageMs / 86400000.0);
}

std::string StreamListText::bytes(std::uint32_t count) {
    if (count < 1000u) return format("%u", count);
    if (count < 1000000u) return format("%uKB", count / 1000u);
    if (count < 1000000000u) return format("%uMB", count / 1000000u);
    return format("%uGB", count / 1000000000u);
}

StreamListText::Line StreamListText::line(const VoipStreamEntry& s, double clockSeconds) {
    Line l;
    l[Packets] = format("%d", static_cast<int>(s.packets));
    l[Latest] = latest(clockSeconds * 1000.0 - s.latestMs);
    l[Bytes] = bytes(s.totalWireBytes);
    l[Average] = format("%d", static_cast<int>(s.averageCapturedBytes()));
    l[Type] = s.typeText;
    l[SrcIp] = s.sourceAddress;
    l[DstIp] = s.destinationAddress;
    l[SrcPort] = s.sourcePortText;
    l[DstPort] = s.destinationPortText;
    l[Service] = s.serviceText;
    return l;
}

} // namespace voip
