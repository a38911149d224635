/*
 * Records frames with microsecond stamps counted from the log's construction, keeps them in a
 * bounded list that readers get as a copy, and can echo each one as a text line to a stream. One
 * mutex guards the list and the echo stream, so any thread may add, read, clear or redirect.
 */
#include "sim/FrameLog.h"

#include <algorithm>
#include <chrono>

namespace sim {

namespace {
std::uint64_t nowUs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}
} // namespace

FrameLog::FrameLog() : startUs_(nowUs()) {}

std::uint64_t FrameLog::now() const {
    return nowUs() - startUs_;
}

void FrameLog::add(const std::string& board, FrameLogEntry::Direction direction, std::uint8_t code,
                   const std::vector<std::uint8_t>& data) {
    add(board, direction, code, data, now());
}

void FrameLog::add(const std::string& board, FrameLogEntry::Direction direction, std::uint8_t code,
                   const std::vector<std::uint8_t>& data, std::uint64_t atUs) {
    // Keeps at most kHeadBytes data bytes plus the full length: a 300-byte frame keeps 8 bytes and
    // length 300.
    const std::size_t head = std::min(data.size(), FrameLogEntry::kHeadBytes);
    FrameLogEntry e{
        atUs,
        board,
        direction,
        code,
        data.size(),
        std::vector<std::uint8_t>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(head))};
    std::lock_guard lock(mutex_);
    // At 100000 entries the oldest 10000 go in one erase, so the vector shifts once per 10000 adds
    // rather than on each add.
    if (entries_.size() >= kCapacity) entries_.erase(entries_.begin(), entries_.begin() + kCapacity / 10);
    // Echoing under the lock keeps lines whole and in stored order.
    if (echo_) {
        std::fprintf(echo_, "%s\n", format(e).c_str());
        std::fflush(echo_);
    }
    entries_.push_back(std::move(e));
}

void FrameLog::note(const std::string& text) {
    std::lock_guard lock(mutex_);
    if (!echo_) return;
    std::fprintf(echo_, "%s\n", text.c_str());
    std::fflush(echo_);
}

std::vector<FrameLogEntry> FrameLog::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

void FrameLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void FrameLog::echoTo(std::FILE* stream) {
    std::lock_guard lock(mutex_);
    echo_ = stream;
}

std::string FrameLog::format(const FrameLogEntry& e) {
    char line[96];
    // A stamp of 12345678 µs prints as 12.345678.
    std::snprintf(line, sizeof line, "%llu.%06llu %s %s %02X (%zu)",
                  static_cast<unsigned long long>(e.timeUs / 1000000),
                  static_cast<unsigned long long>(e.timeUs % 1000000), e.board.c_str(),
                  e.direction == FrameLogEntry::Direction::ToBoard ? "<-" : "->", e.code, e.length);
    std::string text = line;
    for (const std::uint8_t b : e.head) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", b);
        text += hex;
    }
    return text;
}

} // namespace sim
