#pragma once
// The analog board's output that holds the PBX board in reset (commands 60/61): 0 holds it, 128 lets it
// run.

#include "core/boards/BoardFeature.h"

#include <atomic>
#include <cstdint>

class PbxResetControl : public BoardFeature {
public:
    static constexpr std::uint8_t kSet = 60;
    static constexpr std::uint8_t kQuery = 61;
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint8_t kHold = 0;
    static constexpr std::uint8_t kRun = 128;

    explicit PbxResetControl(FramedComm& link);
    ~PbxResetControl() override;
    static PbxResetControl& instance();

    // Answered when the board reports the byte written.
    int write(std::uint8_t value, std::uint32_t tries, plat::Event* cancel);
    std::uint8_t get() const { return value_.load(); }

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    std::atomic<std::uint8_t> value_{0};
};
