#pragma once
// A board's boot control (command 2: 0xAA runs the application, 0xBB enters the boot loader; 3 asks the
// state). The SMC board takes the same command as its power control, whose replies belong to the SMC
// power status; there this object only sends.

#include "core/comm/BoardCommand.h"
#include "core/comm/BoardResult.h"
#include "core/comm/ReplyParser.h"

#include <atomic>
#include <cstdint>

class FramedComm;

class BootControl : public BoardResult, public ReplyParser {
public:
    static constexpr std::uint8_t kSet = 2;
    static constexpr std::uint8_t kQuery = 3;
    static constexpr std::uint8_t kRunApplication = 0xAA;
    static constexpr std::uint8_t kEnterBootLoader = 0xBB;

    // takeReplies: registers for codes 2 and 3 of the board.
    BootControl(FramedComm& link, int board, bool takeReplies);
    ~BootControl() override;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

    // Sends 0xAA (toApplication) or 0xBB once, without waiting for an answer.
    int reset(bool toApplication, plat::Event* cancel);
    // The first byte of the last reply.
    std::uint8_t state() const { return state_.load(); }

private:
    class Set : public BoardCommand {
    public:
        Set(BootControl& owner, std::uint8_t value) : owner_(owner), value_(value) {}
        bool send() override;

    private:
        BootControl& owner_;
        std::uint8_t value_;
    };

    FramedComm& link_;
    const int board_;
    const bool takeReplies_;
    std::atomic<std::uint8_t> state_{0};
};
