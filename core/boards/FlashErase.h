#pragma once
// Erasing a board's flash from its boot loader: command 6 with a 24-bit address and a count (both 0:
// the whole application area); 7 asks the state. The reply carries the address and a status byte, 0
// when the erase is done.

#include "core/comm/BoardCommand.h"
#include "core/comm/BoardResult.h"
#include "core/comm/ReplyParser.h"

#include <array>
#include <cstdint>
#include <mutex>

class FramedComm;

class FlashErase : public BoardResult, public ReplyParser {
public:
    static constexpr std::uint8_t kErase = 6;
    static constexpr std::uint8_t kQuery = 7;
    static constexpr std::uint32_t kTimeoutMs = 2500;

    FlashErase(FramedComm& link, int board);
    ~FlashErase() override;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

    // Erases; 1 when the board answered within the tries and reported status 0.
    int erase(std::uint32_t count, plat::Event* cancel);
    // The status byte of the last reply (0xFF before any).
    std::uint8_t status() const;

private:
    class Erase : public BoardCommand {
    public:
        explicit Erase(FlashErase& owner) : owner_(owner) {}
        bool send() override;

    private:
        FlashErase& owner_;
    };

    FramedComm& link_;
    const int board_;
    mutable std::mutex mutex_;
    std::array<std::uint8_t, 4> reply_{0, 0, 0, 0xFF};
};
