#pragma once
// The records the capture worker fills and the screen shows: a line of the packet list, an entry of
// the packet ring and an entry of the stream table. Texts are fixed character arrays, so a record is
// written without allocating and copied by value.

#include "voip/FrameInfo.h"
#include "voip/SilenceClock.h"
#include "voip/VoipListRow.h"

#include <cstdint>
#include <cstring>

namespace voip {

using ShortText = char[24];
using AddressText = char[48];

// An entry of the packet ring: what the arrival graphs need of a listed frame. (Its texts are those of
// its packet-list line; the ring keeps the name positions, not texts.)
struct VoipPacketRingEntry {
    std::uint32_t packetNumber = 0; // 0: never written
    std::uint32_t typeIndex = 0;    // positions in the protocol names
    std::uint32_t typeValue = 0;
    std::uint32_t sourceAddressNumber = 0;
    std::uint32_t destinationAddressNumber = 0;
    std::uint32_t sourcePort = 0;
    std::uint32_t destinationPort = 0;
    std::uint32_t serviceIndex = 0;
    std::uint32_t seconds = 0;
    std::uint32_t microseconds = 0;
    double time = 0.0;
    std::uint32_t capturedLength = 0;
    std::uint32_t wireLength = 0;
    std::uint32_t streamKey = 0;
};

// What tells two streams apart beyond the stream key: the full addresses and ports.
struct StreamIdentity {
    std::uint8_t source[16] = {};
    std::uint8_t destination[16] = {};
    std::uint32_t sourcePort = 0;
    std::uint32_t destinationPort = 0;
    std::uint8_t protocol = 0;
    // Each address as one block: a frame compares its stream's identity once, and the member-wise
    // default compares the 32 address bytes one by one.
    bool operator==(const StreamIdentity& o) const {
        return std::memcmp(source, o.source, sizeof source) == 0 &&
               std::memcmp(destination, o.destination, sizeof destination) == 0 &&
               sourcePort == o.sourcePort && destinationPort == o.destinationPort && protocol == o.protocol;
    }
};

struct VoipStreamEntry {
    std::uint32_t packets = 0;
    ShortText typeText = {};
    std::uint32_t typeValue = 0;
    AddressText sourceAddress = {};
    AddressText destinationAddress = {};
    std::uint32_t sourceAddressNumber = 1;
    std::uint32_t destinationAddressNumber = 2;
    char sourcePortText[8] = {};
    char destinationPortText[8] = {};
    std::uint32_t sourcePort = 1;
    std::uint32_t destinationPort = 2;
    ShortText serviceText = {};
    std::uint32_t firstSeconds = 0;
    std::uint32_t firstMicroseconds = 0;
    double firstTime = 0.0;
    std::uint32_t lastSeconds = 0;
    std::uint32_t lastMicroseconds = 0;
    double lastTime = 0.0;
    double latestMs = 0.0;
    Heard heard; // when its last packet came (SilenceClock)
    std::uint32_t totalCapturedBytes = 0;
    std::uint32_t lastWireLength = 0;
    std::uint32_t totalWireBytes = 0;
    std::uint32_t streamKey = 1;
    StreamIdentity identity;

    // Average captured bytes a packet (computed when shown: a division on every frame costs more than
    // the rest of the stream's update).
    std::uint32_t averageCapturedBytes() const { return packets == 0 ? 0 : totalCapturedBytes / packets; }
    // Average inter-packet gap in ms: (last - first) x 1000 / (packets - 1), 0 below 2 packets.
    double averageGapMs() const { return packets < 2 ? 0.0 : (lastTime - firstTime) * 1000.0 / (packets - 1); }
};

// What the stream table tells its streams apart by: the identity and the system's triple (the
// addresses' numbers and the stream key).
struct StreamLookupKey {
    StreamIdentity identity;
    std::uint32_t sourceAddressNumber = 0;
    std::uint32_t destinationAddressNumber = 0;
    std::uint32_t streamKey = 0;

    static StreamLookupKey of(const VoipStreamEntry& s) {
        return {s.identity, s.sourceAddressNumber, s.destinationAddressNumber, s.streamKey};
    }
    // The stream of a dissected frame.
    static StreamLookupKey of(const FrameFields& f) {
        StreamLookupKey key;
        std::memcpy(key.identity.source, f.sourceAddressBytes, sizeof key.identity.source);
        std::memcpy(key.identity.destination, f.destinationAddressBytes, sizeof key.identity.destination);
        key.identity.sourcePort = f.sourcePort;
        key.identity.destinationPort = f.destinationPort;
        key.identity.protocol = f.ipProtocol;
        key.sourceAddressNumber = f.sourceAddressNumber;
        key.destinationAddressNumber = f.destinationAddressNumber;
        key.streamKey = f.streamKey;
        return key;
    }
    bool names(const VoipStreamEntry& s) const {
        return s.sourceAddressNumber == sourceAddressNumber &&
               s.destinationAddressNumber == destinationAddressNumber && s.streamKey == streamKey &&
               s.identity == identity;
    }
    bool operator==(const StreamLookupKey& o) const {
        return sourceAddressNumber == o.sourceAddressNumber &&
               destinationAddressNumber == o.destinationAddressNumber && streamKey == o.streamKey &&
               identity == o.identity;
    }
};

// The stream chosen in the stream list, known as the table knows it (its line's texts are no identity:
// two IP protocols of one name between the same hosts show the same line).
struct SelectedStream {
    StreamLookupKey stream;
    double firstTime = 0.0;
    double lastTime = 0.0;
    double latestMs = 0.0;
    std::uint32_t streamKey = 0xFFFFFFFFu; // the arrival graph's and the spectrum's key
    bool selected = false;                 // a stream is chosen
    bool seen = false;                     // the chosen stream has had a packet this run
    double averageGapMs = 0.0;
};

} // namespace voip
