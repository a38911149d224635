#pragma once

#include "core/comm/FrameFormat.h"

#include <cstdint>

// A board feature's reply parser, called on the link's reader thread for each checked frame of a
// code it registered for. Returns 0 for a reply it does not accept (the link skips one byte and logs
// it), else stores the values, signals its waiters and returns 1.
class ReplyParser {
public:
    virtual ~ReplyParser() = default;
    virtual int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) = 0;
    // The largest data length the board sends with this code. A received header that declares more is
    // not a frame start, so one garbled length byte never holds the link in a wait for bytes that will
    // not come. Base: the frame's own limit.
    virtual std::uint16_t largestReply(std::uint8_t code) const {
        (void)code;
        return FrameFormat::kMaxReceivedLength;
    }
};
