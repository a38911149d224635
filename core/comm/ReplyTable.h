#pragma once
// One board's reply codes and the parser each goes to. Features register when they are built; a code
// with no parser is not accepted. Lookups run on the reader thread while registrations may still come.

#include "core/comm/ReplyParser.h"

#include <array>
#include <atomic>
#include <cstdint>

class ReplyTable {
public:
    ReplyTable();
    ReplyTable(const ReplyTable&) = delete;
    ReplyTable& operator=(const ReplyTable&) = delete;

    void set(std::uint8_t code, ReplyParser* parser) { parsers_[code].store(parser); }
    void setRange(std::uint8_t first, std::uint8_t last, ReplyParser* parser);
    // Removes the parser from every code it holds.
    void remove(ReplyParser* parser);
    // Codes that are accepted without storing anything.
    void ignore(std::uint8_t code) { set(code, &ignored()); }
    ReplyParser* parser(std::uint8_t code) const { return parsers_[code].load(); }
    // The parser's verdict, or 0 when the code has none.
    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) const;
    // The largest data length of a reply with this code: its parser's word, else the frame's own limit
    // (a frame of a code without a parser is still read whole, then refused).
    std::uint16_t largestReply(std::uint8_t code) const;

private:
    static ReplyParser& ignored();
    std::array<std::atomic<ReplyParser*>, 256> parsers_;
};
