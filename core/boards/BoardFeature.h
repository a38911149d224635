#pragma once
// Base of the board features: a result object whose parser takes the feature's reply codes from one
// board of a link, and the request pattern every feature uses (attach a request as a waiter, execute
// it with the caller's tries, cancel object and the feature's time-out, detach).

#include "core/comm/BoardCommand.h"
#include "core/comm/BoardResult.h"
#include "core/comm/FramedComm.h"
#include "core/comm/ReplyParser.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class BoardFeature : public BoardResult, public ReplyParser {
public:
    BoardFeature(FramedComm& link, int board);
    ~BoardFeature() override;
    BoardFeature(const BoardFeature&) = delete;
    BoardFeature& operator=(const BoardFeature&) = delete;

    FramedComm& link() const { return link_; }
    int board() const { return board_; }

    // A frame to the feature's board; false when it did not go out.
    bool sendCommand(std::uint8_t command, const std::vector<std::uint8_t>& data) const;

protected:
    // Registers the parser for these reply codes of the board.
    void listen(std::initializer_list<std::uint8_t> codes);
    // Attach, execute, detach; returns execute's result.
    int request(BoardCommand& command, std::uint32_t count, plat::Event* cancel, std::uint32_t timeoutMs);
    // Stops taking replies; derived features call it first in their destructors, so no parse runs
    // while their members are destroyed.
    void stopListening();

private:
    FramedComm& link_;
    const int board_;
    bool listening_ = false;
};

// A request with its command code and data, answered when `match` says so (any reply without one).
class FeatureRequest : public BoardCommand {
public:
    FeatureRequest(const BoardFeature& feature, std::uint8_t command, std::vector<std::uint8_t> data = {},
                   std::function<bool()> match = {})
        : feature_(feature), command_(command), data_(std::move(data)), match_(std::move(match)) {}
    bool send() override { return feature_.sendCommand(command_, data_); }
    bool matches() override { return match_ ? match_() : true; }

private:
    const BoardFeature& feature_;
    const std::uint8_t command_;
    const std::vector<std::uint8_t> data_;
    const std::function<bool()> match_;
};
