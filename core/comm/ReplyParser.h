#pragma once

#include <cstdint>

// A board feature's reply parser, called on the link's reader thread for each checked frame of a
// code it registered for. Returns 0 for a reply it does not accept (the link skips one byte and logs
// it), else stores the values, signals its waiters and returns 1.
class ReplyParser {
public:
    virtual ~ReplyParser() = default;
    virtual int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) = 0;
};
