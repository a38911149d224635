#pragma once
// Writing one 1,024-byte FDR calibration block into the analog board's block store (command 70, answered
// with the block index and a status).

#include "core/feature/BoardFeature.h"

#include <atomic>
#include <cstdint>

class AnalogFDRBlock : public BoardFeature {
public:
    static constexpr std::uint8_t kWrite = 70;
    static constexpr std::uint32_t kTimeoutMs = 2000;
    static constexpr std::size_t kBlockSize = 1024;

    explicit AnalogFDRBlock(FramedComm& link);
    ~AnalogFDRBlock() override;

    // Sends the index and 1,024 bytes (the first min(length, 1,024) of data, zeros after); refuses
    // length 0. Answered when the board reports the same index.
    int write(std::uint8_t index, std::size_t length, const std::uint8_t* data, std::uint32_t tries,
              plat::Event* cancel);
    void get(std::uint8_t& index, std::uint8_t& status) const;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    std::atomic<std::uint16_t> reported_{0}; // index in the high byte, status in the low byte
};
