/*
 * Maps each of the 256 reply codes to a parser through atomic slots, so the reader thread can look
 * codes up while features register or leave. An empty slot means the code is refused.
 */
#include "core/comm/ReplyTable.h"

namespace {

class IgnoredReply : public ReplyParser {
public:
    int parse(std::uint8_t, std::uint16_t, const std::uint8_t*) override { return 1; }
};

} // namespace

ReplyTable::ReplyTable() {
    for (auto& p : parsers_)
        p.store(nullptr);
}

ReplyParser& ReplyTable::ignored() {
    static IgnoredReply instance;
    return instance;
}

void ReplyTable::setRange(std::uint8_t first, std::uint8_t last, ReplyParser* parser) {
    // The counter is unsigned rather than 8-bit, so a range ending at 255 stops instead of
    // wrapping back to 0.
    for (unsigned code = first; code <= last; ++code)
        parsers_[code].store(parser);
}

void ReplyTable::remove(ReplyParser* parser) {
    for (auto& p : parsers_) {
        ReplyParser* expected = parser;
        // Clears only the slots that still hold this parser, so codes already taken over by
        // another parser are left alone.
        p.compare_exchange_strong(expected, nullptr);
    }
}

int ReplyTable::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) const {
    ReplyParser* p = parser(code);
    return p ? p->parse(code, length, data) : 0;
}

std::uint16_t ReplyTable::largestReply(std::uint8_t code) const {
    const ReplyParser* p = parser(code);
    return p ? p->largestReply(code) : static_cast<std::uint16_t>(FrameFormat::kMaxReceivedLength);
}
