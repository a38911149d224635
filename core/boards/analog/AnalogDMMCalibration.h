#pragma once
// The board's own DMM calibration (commands 72/73): operation (6 = DMM calibration), status (0 never
// calibrated, 1 started, 2 calibrating, 3 complete, 4 not available, 5 problem), stage and stage count.
// The board reports progress with unsolicited 73 replies.

#include "core/feature/BoardFeature.h"

#include <array>
#include <cstdint>
#include <mutex>

class AnalogDMMCalibration : public BoardFeature {
public:
    static constexpr std::uint8_t kSet = 72;
    static constexpr std::uint8_t kQuery = 73;
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint8_t kDmmCalibration = 6;

    using State = std::array<std::uint8_t, 4>; // operation, status, stage, count

    explicit AnalogDMMCalibration(FramedComm& link);
    ~AnalogDMMCalibration() override;

    // (6, 1, 0, 0) starts the calibration, (6, 3, 0, 0) halts it; answered when the board reports the
    // same four bytes.
    int write(std::uint8_t operation, std::uint8_t status, std::uint8_t stage, std::uint8_t count,
              std::uint32_t tries, plat::Event* cancel);
    int query(std::uint32_t tries, plat::Event* cancel);
    State getState() const;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    mutable std::mutex mutex_;
    State state_{};
};
