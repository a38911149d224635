#pragma once
// A line of the packet list. The worker keeps, per listed frame, only what the line's texts are made
// from; the texts are made when the line goes to the shown list (`makeTexts`), so a frame that is never
// shown costs no text formatting.

#include "voip/FrameTextSource.h"

#include <cstdint>

namespace voip {

struct VoipListRow {
    enum Column { No, SrcMac, DstMac, Type, SrcIp, DstIp, SrcPort, DstPort, Service, Len, ColumnCount };
    std::uint32_t lineNumber = 0;
    FrameTextSource source;
    std::uint32_t typeIndex = 0;    // positions in the protocol names
    std::uint32_t serviceIndex = 0;
    std::uint32_t wireLength = 0;
    char texts[ColumnCount][48] = {};

    // "%7u" of the line number, the MACs, "Type", the addresses, the ports, "Service" and "%d" of the
    // wire length.
    void makeTexts();
};

} // namespace voip
