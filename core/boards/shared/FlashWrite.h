#pragma once
// A board's flash write (command 8: the data as given, its first three bytes the big-endian address).
// Replies carry the 24-bit address and a status byte; a write is answered when the reported address
// is its own.

#include "core/boards/shared/FlashReport.h"

#include "platform/base/Event.h"

#include <cstdint>

class FlashWrite final : public FlashReport {
public:
    static constexpr std::uint8_t kWriteCommand = 8;
    static constexpr std::uint32_t kTimeoutMs = 1000;

    FlashWrite(FramedComm& link, int board);
    ~FlashWrite() override;

    // Refuses (0, nothing sent) without data or with fewer than 4 bytes.
    int write(const std::uint8_t* data, std::size_t length, std::uint32_t tries, plat::Event* cancel);

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;
};
