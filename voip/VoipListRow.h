#pragma once
// A line of the packet list. The worker keeps, per listed frame, only what the line's texts are made
// from (`VoipListEntry`); the texts are made when the line goes to the shown list, so a frame that is
// never shown costs no text formatting, and the ring the worker writes for every frame stays small.

#include "voip/FrameTextSource.h"

#include <cstdint>

namespace voip {

// What a listed frame's line is made from: the worker's packet-list ring holds these.
struct VoipListEntry {
    std::uint32_t lineNumber = 0;
    FrameTextSource source;
    std::uint32_t typeIndex = 0;    // positions in the protocol names
    std::uint32_t serviceIndex = 0;
    std::uint32_t wireLength = 0;
};

// A line of the shown list: the entry and its texts.
struct VoipListRow : VoipListEntry {
    enum Column { No, SrcMac, DstMac, Type, SrcIp, DstIp, SrcPort, DstPort, Service, Len, ColumnCount };
    char texts[ColumnCount][48] = {};

    // The line of `entry`, its texts made.
    static VoipListRow of(const VoipListEntry& entry);
    // "%7u" of the line number, the MACs, "Type", the addresses, the ports, "Service" and "%d" of the
    // wire length.
    void makeTexts();
};

} // namespace voip
