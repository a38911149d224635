#pragma once
// The stream list's order and line texts: the stream table sorted in place, largest first (by the age
// of the newest packet or by the packet count), and the ten column texts of one stream line.

#include "voip/VoipRecords.h"

#include <array>
#include <cstdint>
#include <string>

namespace voip {

class VoipTables;

class StreamListText {
public:
    enum SortKey { ByPackets = 0, ByLatest = 1 };
    enum Column { Packets, Latest, Bytes, Average, Type, SrcIp, DstIp, SrcPort, DstPort, Service, ColumnCount };
    using Line = std::array<std::string, ColumnCount>;

    // Sorts the streams in use, largest first: each row against every row after it, the two exchanged
    // when the later one is larger (lock held).
    static void sort(VoipTables& tables, int sortKey);
    // The "Latest" text of a newest packet `ageMs` old.
    static std::string latest(double ageMs);
    // The "Bytes" text of a byte count.
    static std::string bytes(std::uint32_t count);
    // The line of one stream; `clockSeconds` is the capture clock (the newest packet's time).
    static Line line(const VoipStreamEntry& stream, double clockSeconds);
};

} // namespace voip
