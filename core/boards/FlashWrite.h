#pragma once
// Writing a record into a board's flash (command 8: the 24-bit address in the first three bytes, then
// the record's bytes); answered when the board reports that address.

#include "core/boards/BoardFeature.h"

#include <atomic>
#include <cstdint>

class FlashWrite : public BoardFeature {
public:
    static constexpr std::uint8_t kWrite = 8;
    static constexpr std::uint32_t kTimeoutMs = 1000;

    FlashWrite(FramedComm& link, int board);
    ~FlashWrite() override;
    static FlashWrite& analog();
    static FlashWrite& pbx();

    // Refuses (0, nothing sent) a missing record or one shorter than 4 bytes.
    int write(const std::uint8_t* data, std::size_t length, std::uint32_t tries, plat::Event* cancel);
    void get(std::uint32_t& address, std::uint8_t& status) const;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    std::atomic<std::uint32_t> reported_{0}; // address in bits 31-8, status in bits 7-0
};
