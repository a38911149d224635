#pragma once
// Reading one FDR calibration block from the analog board's block store (command 71, answered with the
// index and up to 1,024 bytes).

#include "core/boards/analog/FdrCalibrationStore.h"
#include "core/feature/BoardFeature.h"

#include <array>
#include <cstdint>
#include <mutex>

class AnalogFDRBlockRead : public BoardFeature {
public:
    static constexpr std::uint8_t kRead = 71;
    static constexpr std::uint32_t kTimeoutMs = 2000;
    static constexpr std::size_t kBlockSize = 1024;

    explicit AnalogFDRBlockRead(FramedComm& link);
    ~AnalogFDRBlockRead() override;

    // Answered when the board reports the index asked for.
    int read(std::uint8_t index, std::uint32_t tries, plat::Event* cancel);
    // Copies the reported block out; returns its length.
    std::size_t get(std::uint8_t& index, std::array<std::uint8_t, kBlockSize>& data) const;
    // Refuses a length above 1,024; stores index and length and, when given, the data.
    int set(std::uint8_t index, std::size_t length, const std::uint8_t* data, int notifyObservers);

    // The calibration store's board read: the block counts only with its own index and all 1,024 bytes.
    FdrCalibrationStore::BlockReader blockReader(std::uint32_t tries, plat::Event* cancel);

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    mutable std::mutex mutex_;
    std::uint8_t index_ = 0;
    std::size_t length_ = 0;
    std::array<std::uint8_t, kBlockSize> data_{};
};
