#pragma once
// The small tests, tables and formatters by which the analyzer names what it receives and prepares
// what it plays: the suspect-port list, the service names by port, the RTP, RTCP and SIP payload tests,
// the IPv4 text form, the playback level factor and the G.711 codecs. Pure functions.

#include <cstddef>
#include <cstdint>
#include <string>

namespace voip {

// True when either port is in the suspect list.
bool isVoIPPort(std::uint32_t sourcePort, std::uint32_t destinationPort);
// RTP version 2 without padding and extension (reads one byte; false for an empty payload).
bool isRtp(const std::uint8_t* payload, std::size_t length);
// RTCP version 2 of packet type 200..204 (reads two bytes).
bool isRtcp(const std::uint8_t* payload, std::size_t length);
// 100 "SIP", 101 "SIP/SDP", 116 "ZRTP" or the default; reads only the given length.
std::uint32_t isSipMessage(const std::uint8_t* payload, std::size_t length, std::uint32_t defaultService);
// "%d.%d.%d.%d" of four bytes.
std::string formatIPv4(const std::uint8_t* bytes);
// The factor 1..32 by which played samples are multiplied, from the gain position 0..199.
int levelClass(int gainPosition);

// What naming by port needs of a frame.
struct PortNamingInput {
    std::uint32_t sourcePort = 0;
    std::uint32_t destinationPort = 0;
    std::uint8_t ipProtocol = 0;       // 6 TCP, 17 UDP
    const std::uint8_t* payload = nullptr; // the UDP or TCP payload, bounded by the captured bytes
    std::size_t payloadLength = 0;
};
// The service after naming by port (the first rule that applies wins); `current` is the service the
// dissection gave. A result of 116 means the frame carries ZRTP.
std::uint32_t serviceByPort(const PortNamingInput& frame, std::uint32_t current);

// G.711 µ-law encoder of the ITU-T G.191 reference form, one byte per sample.
void linearToMuLaw(std::size_t count, const std::int32_t* samples, std::uint8_t* out);
std::uint8_t linearToMuLaw(std::int32_t sample);
// The standard 256-entry G.711 decode tables (16-bit linear).
std::int16_t muLawToLinear(std::uint8_t code);
std::int16_t aLawToLinear(std::uint8_t code);

} // namespace voip
