#pragma once
// The PBX board's audio byte (set 22, query 23): bits 0-1 the channel choice (1 primary, 2 secondary,
// 3 mixed), bit 0x20 the codec law (set = mu-law).

#include "core/feature/ByteBoardModel.h"

class PbxAudioMode final : public ByteBoardModel {
public:
    static constexpr std::uint8_t kSetCommand = 22;
    static constexpr std::uint8_t kQueryCommand = 23;
    static constexpr std::uint8_t kChannelMask = 0x03;
    static constexpr std::uint8_t kMuLaw = 0x20;

    explicit PbxAudioMode(FramedComm& link);

    // Answered when the board reports this byte.
    int write(std::uint8_t value, std::uint32_t tries, plat::Event* cancel) {
        return set(value, tries, cancel);
    }
};
