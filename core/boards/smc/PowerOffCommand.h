#pragma once
// Switching the device off through the SMC board: command 64, a pause of 150 ms, command 38; the board
// acknowledges with a reply 64.

#include "core/feature/BoardFeature.h"

#include "platform/base/Event.h"

#include <atomic>
#include <cstdint>

class PowerOffCommand final : public BoardFeature {
public:
    static constexpr std::uint8_t kAnnounceCommand = 64;
    static constexpr std::uint8_t kPowerOffCommand = 38;
    static constexpr std::uint32_t kPauseMs = 150;
    static constexpr std::uint32_t kTimeoutMs = 300;

    explicit PowerOffCommand(FramedComm& link);
    ~PowerOffCommand() override;

    // Result 1 when the board acknowledged.
    int execute(std::uint32_t count, plat::Event* cancel);
    // Whether the last execute sent the commands at all (a cancel set before the first send sends none).
    bool sent() const { return sent_.load(); }

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    std::atomic<bool> sent_{false};
};
