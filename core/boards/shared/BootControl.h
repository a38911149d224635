#pragma once
// A board's boot control (set 2: 0xAA runs the application, 0xBB enters the boot loader; query 3).
// Any reply answers; the byte is set to 0 by every reply, as the firmware updater expects.

#include "core/feature/BoardFeature.h"
#include "core/model/ObservableValues.h"

#include "platform/base/Event.h"

#include <cstdint>

class BootControl final : public ObservableScalar<std::uint8_t, BoardFeature> {
public:
    static constexpr std::uint8_t kSetCommand = 2;
    static constexpr std::uint8_t kQueryCommand = 3;
    static constexpr std::uint32_t kSetTimeoutMs = 600;
    static constexpr std::uint32_t kQueryTimeoutMs = 400;

    BootControl(FramedComm& link, int board);
    ~BootControl() override;

    int query(std::uint32_t tries, plat::Event* cancel);
    using ObservableScalar::set;
    int set(std::uint32_t toBootLoader, std::uint32_t tries, plat::Event* cancel);

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;
};
