#pragma once
// What the texts of a frame (its MAC, address and port columns) are made from, kept by the dissection so
// the texts themselves are made only where they are shown: a packet-list line, a new stream, an address
// filter. A frame's texts made later from its source equal those made at once.

#include <cstddef>
#include <cstdint>

namespace voip {

struct FrameTextSource {
    enum class Address : std::uint8_t {
        Placeholder, // "-"
        IPv4,        // 4 bytes (IPv4 or the ARP protocol addresses), "%d.%d.%d.%d"
        IPv6,        // 16 bytes, the analyzer's IPv6 text
        Llc,         // 802.3: SAP and the two bytes after it, "%d.0.%d.%d"
    };
    enum class Ports : std::uint8_t {
        None,        // no port texts
        Numbers,     // "%u" of the two numbers (for 802.3 the SSAP and DSAP)
        Placeholder, // "-" and "-"
    };
    bool hasMacs = false;
    std::uint8_t macs[12] = {}; // destination, then source
    Address address = Address::Placeholder;
    std::uint8_t source[16] = {};
    std::uint8_t destination[16] = {};
    Ports ports = Ports::None;
    std::uint32_t sourcePort = 0;
    std::uint32_t destinationPort = 0;
};

// The texts of a frame, each in a buffer of the size given; null MAC buffers: no MAC texts.
struct FrameTextTargets {
    char* sourceMac;          // 18
    char* destinationMac;     // 18
    char* sourceAddress;      // 48
    char* destinationAddress; // 48
    char* sourcePort;         // 8
    char* destinationPort;    // 8
};

void makeFrameTexts(const FrameTextSource& source, const FrameTextTargets& to);

// "%2.2X:%2.2X:%2.2X:%2.2X:%2.2X:%2.2X" of six bytes into 18 characters.
void formatMac(const std::uint8_t* mac, char* text);
// The IPv6 text form of the analyzer: the first group as "%02x%02x::", the groups 2 to 7 from the first
// non-zero one on as "%02x%02x:", the last as "%02x%02x". (Not the RFC 5952 form.)
void formatIPv6(const std::uint8_t* address, char* text, std::size_t size);
// "%u" of a number: its digits and a terminating zero (at most 11 characters).
void formatNumber(std::uint32_t value, char* text);

} // namespace voip
