#pragma once
// Dissects one Ethernet frame: tags, the link type, IPv4, IPv6, ARP and the 802.3 variants, the TCP,
// UDP and SCTP ports and payloads; names its type and, before naming by port, its service. Every read
// stays inside the captured bytes: a header the frame cuts short is not read. The network header's
// own lengths are followed (the IPv4 header length, the TCP data offset), and a later IPv4 fragment
// has no transport header.

#include "voip/FrameInfo.h"

#include <cstdint>

namespace voip {

struct DissectOptions {
    bool all = false;          // with Not Ethernet2, lets frames with a type below 1518 be read as 802.3
    bool notEthernet2 = false;
    bool texts = true;         // make the MAC, address and port texts now (else only their source)
};

void dissectFrame(const std::uint8_t* frame, std::uint32_t capturedLength, const DissectOptions& options,
                  FrameInfo& info);
// Makes the frame's texts from their source (a frame dissected without texts).
void makeFrameTexts(FrameInfo& info);

// IP protocol + (destination port + source port x 65,536) x 256, modulo 2^32.
inline std::uint32_t streamKeyOf(std::uint32_t protocol, std::uint32_t sourcePort, std::uint32_t destinationPort) {
    return protocol + (destinationPort + sourcePort * 65536u) * 256u;
}

} // namespace voip
