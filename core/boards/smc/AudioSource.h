#pragma once
// The speaker's audio source as the SMC board reports it. Set with command 26, queried with 27.

#include "core/feature/ByteBoardModel.h"

class AudioSource final : public ByteBoardModel {
public:
    static constexpr std::uint8_t kSetCommand = 26;
    static constexpr std::uint8_t kQueryCommand = 27;

    explicit AudioSource(FramedComm& link);
};
