#pragma once
// One request to a board feature: the command code and data it sends to a board of a link, and how
// the feature's stored state tells that a reply answers it. run() is the request pattern every feature
// follows: attach as a waiter to the feature's result, execute, detach.

#include "core/feature/BoardCommand.h"

#include <cstdint>
#include <functional>
#include <vector>

class BoardResult;
class FramedComm;

class BoardRequest : public BoardCommand {
public:
    using Match = std::function<bool()>;
    using Sender = std::function<bool()>;
    // Around each frame: sends it (the function given) or not (false: the request ends unsent).
    using Gate = std::function<bool(const std::function<bool()>& frame)>;

    // No match given: any reply answers.
    BoardRequest(FramedComm& link, int board, std::uint8_t code, std::vector<std::uint8_t> data = {},
                 Match match = {});

    // Replaces the plain send (requests that send more than one frame, or mark something first).
    void setSender(Sender sender) { sender_ = std::move(sender); }
    // Decides each frame as it is about to go, under whatever the gate holds while it goes.
    void setGate(Gate gate) { gate_ = std::move(gate); }

    bool send() override;
    bool matches() override { return !match_ || match_(); }
    bool targetSilent() override;

    int run(BoardResult& result, std::uint32_t count, plat::Event* cancel, std::uint32_t timeoutMs);

    // The frame alone, once, without waiting (queries whose answers nobody waits for).
    bool sendOnce() { return send(); }

private:
    FramedComm& link_;
    const int board_;
    const std::uint8_t code_;
    const std::vector<std::uint8_t> data_;
    const Match match_;
    Sender sender_;
    Gate gate_;
};
