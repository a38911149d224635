#pragma once
// Erasing a board's flash for a firmware update (command 6: 24-bit address and a block count) and asking
// how far it got (command 7); the reply reports an address and a status (0 = done).

#include "core/boards/BoardFeature.h"

#include <atomic>
#include <cstdint>

class FlashErase : public BoardFeature {
public:
    static constexpr std::uint8_t kErase = 6;
    static constexpr std::uint8_t kQuery = 7;
    static constexpr std::uint32_t kEraseTimeoutMs = 2500;
    static constexpr std::uint32_t kQueryTimeoutMs = 300;

    FlashErase(FramedComm& link, int board);
    ~FlashErase() override;
    static FlashErase& analog();
    static FlashErase& pbx();

    int erase(std::uint32_t address, std::uint8_t count, std::uint32_t tries, plat::Event* cancel);
    int query(std::uint32_t tries, plat::Event* cancel);
    void get(std::uint32_t& address, std::uint8_t& status) const;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    std::atomic<std::uint32_t> reported_{0}; // address in bits 31-8, status in bits 7-0
};
