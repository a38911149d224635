#pragma once
// What a board reports about its flash (erase and write replies): the 24-bit big-endian address and a
// status byte, 0 meaning done. Stored with a notification when different; waiters always released.

#include "core/feature/BoardFeature.h"

#include <cstdint>
#include <mutex>

class FlashReport : public BoardFeature {
public:
    std::uint32_t address() const;
    std::uint8_t status() const;

protected:
    FlashReport(FramedComm& link, int board) : BoardFeature(link, board) {}

    // A reply of at least 4 bytes.
    int store(std::uint16_t length, const std::uint8_t* data);
    static std::uint32_t address24(const std::uint8_t* data) {
        return std::uint32_t{data[0]} << 16 | std::uint32_t{data[1]} << 8 | data[2];
    }

private:
    mutable std::mutex mutex_;
    std::uint32_t address_ = 0;
    std::uint8_t status_ = 0;
};
