#pragma once
// Writing one record into a board's flash from its boot loader: command 8 with the 24-bit address
// (big-endian) and the record's data. The board answers with the address it wrote and a status byte;
// a write counts only when the address is the record's and the status is 0.

#include "core/comm/BoardCommand.h"
#include "core/comm/BoardResult.h"
#include "core/comm/ReplyParser.h"

#include <cstdint>
#include <mutex>

class FramedComm;

class FlashWrite : public BoardResult, public ReplyParser {
public:
    static constexpr std::uint8_t kWrite = 8;
    static constexpr std::uint32_t kTimeoutMs = 1000;

    FlashWrite(FramedComm& link, int board);
    ~FlashWrite() override;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

    // buffer: address (3 bytes) and data. 1 when the board reported that address with status 0.
    int write(const std::uint8_t* buffer, std::size_t length, std::uint32_t count, plat::Event* cancel);
    // The address and status of the last reply.
    void last(std::uint32_t& address, std::uint8_t& status) const;

private:
    class Write : public BoardCommand {
    public:
        Write(FlashWrite& owner, const std::uint8_t* buffer, std::size_t length, std::uint32_t address)
            : owner_(owner), buffer_(buffer), length_(length), address_(address) {}
        bool send() override;
        bool matches() override;

    private:
        FlashWrite& owner_;
        const std::uint8_t* buffer_;
        std::size_t length_;
        std::uint32_t address_;
    };

    FramedComm& link_;
    const int board_;
    mutable std::mutex mutex_;
    std::uint32_t address_ = 0xFFFFFFFFu; // none yet
    std::uint8_t status_ = 0xFF;
};
