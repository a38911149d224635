#pragma once
// An output of the analog board that holds the PBX board in reset (set 60, query 61): 0 holds it,
// 128 lets it run. The decoder install restarts the PBX board through it.

#include "core/feature/ByteBoardModel.h"

class PbxResetControl final : public ByteBoardModel {
public:
    static constexpr std::uint8_t kSetCommand = 60;
    static constexpr std::uint8_t kQueryCommand = 61;
    static constexpr std::uint8_t kHold = 0;
    static constexpr std::uint8_t kRun = 128;

    explicit PbxResetControl(FramedComm& link);

    // Answered when the board reports this value.
    int write(std::uint8_t value, std::uint32_t tries, plat::Event* cancel) {
        return set(value, tries, cancel);
    }
};
