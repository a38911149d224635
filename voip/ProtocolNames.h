#pragma once
// The 117 names by which the analyzer calls link types, protocols, ICMP message types and services;
// the worker stores positions in this table and the lists show the texts.

#include <cstdint>

namespace voip {

constexpr int kProtocolNameCount = 117;
// The text of a position; positions beyond the table read "-".
const char* protocolName(std::uint32_t index);

// Positions the code names.
enum ProtocolIndex : std::uint32_t {
    kUnalloc = 0, kArp = 1, kLldp = 3, kUnk = 4, kPkt = 5, kInv = 6, kIcmp = 8, kTcp = 9, kSctp = 10,
    kUdp = 11, kIpv4 = 23, kIpv6 = 24, kSnap = 26, kNovell = 27, kLlc = 28, kPlaceholder = 29,
    kIcmpOther = 39, kHttps = 63, kApple = 84, kSuspect = 85, kBrcm = 86, kSpTree = 87, kRtpUdp = 89,
    kRtpMedia = 96, kRtcpQuery = 98, kSip = 100, kSipSdp = 101, kQuic = 115, kZrtp = 116,
};

} // namespace voip
