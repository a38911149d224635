#pragma once
// What the dissection of one Ethernet frame finds: the per-frame scratch of the capture worker.

#include "voip/FrameTextSource.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace voip {

// What the dissection of one frame finds, all of it set anew for every frame.
struct FrameFields {
    // The texts below are made from this (at once, or later when the frame is shown).
    FrameTextSource textSource;
    std::uint32_t etherType = 0;   // the type field, or the 802.3 length, after tags
    std::uint32_t typeIndex = 0;   // positions in the protocol names
    std::uint32_t serviceIndex = 0;
    std::uint32_t sourceAddressNumber = 0; // IPv4 or ARP address as a big-endian number, 1 for IPv6
    std::uint32_t destinationAddressNumber = 0;
    std::uint32_t sourcePort = 0;
    std::uint32_t destinationPort = 0;
    bool hasPortTexts = false;     // the frame carries port texts ("%u" of the ports, or placeholders)
    std::uint8_t ipProtocol = 0;
    // The transport payload (TCP, UDP, SCTP), inside the captured bytes.
    const std::uint8_t* payload = nullptr;
    std::uint32_t payloadLength = 0;
    // After the IP header, to the end of the captured bytes (the listening path of other protocols).
    const std::uint8_t* ipPayload = nullptr;
    std::uint32_t ipPayloadLength = 0;
    bool arp = false;          // ARP, and ICMP (which Ignore ARPs drops too)
    bool notEthernet2 = false; // 802.3
    bool rtp = false;
    bool zrtp = false;
    const char* frameTypeLine = nullptr; // the 802.3 kind, for the frame-type line
    // The full addresses that tell streams apart (IPv4 and ARP: 4 bytes, IPv6: 16).
    std::uint8_t sourceAddressBytes[16] = {};
    std::uint8_t destinationAddressBytes[16] = {};
    std::uint32_t streamKey = 0;
};

static_assert(std::is_trivially_copyable_v<FrameFields>);

// The per-frame scratch of the capture worker: the fields, and the frame's texts where they were made.
struct FrameInfo : FrameFields {
    char destinationMac[18] = {};
    char sourceMac[18] = {};
    char sourceAddress[48] = {};
    char destinationAddress[48] = {};
    char sourcePortText[8] = {};
    char destinationPortText[8] = {};

    // Ready for the next frame: the fields set anew and the texts empty. A replay takes millions of
    // frames a second and makes the texts for few of them: the text buffers are emptied, not cleared,
    // and the fields are copied from a blank, which the compiler does in a few vector moves where it
    // clears a block of this size with a string instruction whose start-up costs more.
    void reset() {
        static constexpr FrameFields kBlank{};
        std::memcpy(static_cast<FrameFields*>(this), &kBlank, sizeof kBlank);
        destinationMac[0] = sourceMac[0] = sourceAddress[0] = destinationAddress[0] = sourcePortText[0] =
            destinationPortText[0] = 0;
    }
};

} // namespace voip
