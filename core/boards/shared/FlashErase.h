#pragma once
// A board's flash erase state (erase 6: address in 3 big-endian bytes, count; query 7). Replies carry
// the 24-bit address and a status byte, 0 meaning done. Any reply answers.

#include "core/boards/shared/FlashReport.h"

#include "platform/base/Event.h"

#include <cstdint>

class FlashErase final : public FlashReport {
public:
    static constexpr std::uint8_t kEraseCommand = 6;
    static constexpr std::uint8_t kQueryCommand = 7;
    static constexpr std::uint32_t kEraseTimeoutMs = 2500;
    static constexpr std::uint32_t kQueryTimeoutMs = 400;

    FlashErase(FramedComm& link, int board, std::uint32_t queryTimeoutMs = kQueryTimeoutMs);
    ~FlashErase() override;

    int erase(std::uint32_t address, std::uint8_t count, std::uint32_t tries, plat::Event* cancel);
    int query(std::uint32_t tries, plat::Event* cancel);

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    const std::uint32_t queryTimeoutMs_;
};
