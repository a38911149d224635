#pragma once
// The digital telephone systems this device can decode, in the order the phone-system table adds
// them. Each needs its decoder file in "\kzo\" to be offered.

#include <array>
#include <cstdint>

struct PhoneSystemCandidate {
    const char* decoderFile;
    const char* longName;
    const char* shortName;
    std::uint8_t manufacturer;
    std::uint8_t model;
};

class PhoneSystemCandidates {
public:
    static constexpr std::size_t kCount = 51;
    static const std::array<PhoneSystemCandidate, kCount>& all();
};
