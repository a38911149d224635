#pragma once
// One request of an analog-board feature: its code and bytes go out through the link, and the
// feature's stored state, judged by the match function, tells whether a reply answered it. Requests
// are locals of the feature's request functions, attached as waiters only around their own execute.

#include "core/comm/BoardCommand.h"

#include <cstdint>
#include <functional>
#include <vector>

class BoardResult;
class FramedComm;

class AnalogRequest : public BoardCommand {
public:
    // The analog board's time-out per try.
    static constexpr std::uint32_t kTimeoutMs = 400;
    using Match = std::function<bool()>;

    // No match function: any reply answers.
    AnalogRequest(FramedComm& link, int board, std::uint8_t code, std::vector<std::uint8_t> data,
                  Match match = {});

    bool send() override;
    bool matches() override { return match_ ? match_() : true; }

    // Attaches itself to the result, executes, detaches; execute's result.
    int run(BoardResult& result, std::uint32_t tries, plat::Event* cancel,
            std::uint32_t timeoutMs = kTimeoutMs);

    // Big-endian helpers for request and reply bytes.
    static void putU16(std::vector<std::uint8_t>& out, std::uint16_t v);
    static void putU32(std::vector<std::uint8_t>& out, std::uint32_t v);
    static std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
    static std::uint32_t u32(const std::uint8_t* p) {
        return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
               static_cast<std::uint32_t>(p[2]) << 8 | p[3];
    }

private:
    FramedComm& link_;
    const int board_;
    const std::uint8_t code_;
    const std::vector<std::uint8_t> data_;
    Match match_;
};
