#pragma once
// The display backlight level as the SMC board reports it; 0 is dark. Set with command 32, queried with 33.

#include "core/feature/ByteBoardModel.h"

class Backlight final : public ByteBoardModel {
public:
    static constexpr std::uint8_t kSetCommand = 32;
    static constexpr std::uint8_t kQueryCommand = 33;

    explicit Backlight(FramedComm& link);
};
