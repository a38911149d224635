#pragma once
// A timestamped record of every frame the simulator took in or sent out, for tests and for watching
// a session.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

struct FrameLogEntry {
    enum class Direction { ToBoard, FromBoard };
    std::uint64_t timeUs = 0; // since the log was made
    std::string board;        // "SMC", "AUC", "PBX"
    Direction direction = Direction::ToBoard;
    std::uint8_t code = 0;
    std::size_t length = 0;         // data bytes
    std::vector<std::uint8_t> head; // the first kHeadBytes data bytes
    static constexpr std::size_t kHeadBytes = 8;
};

class FrameLog {
public:
    static constexpr std::size_t kCapacity = 100000; // oldest entries go first beyond this

    FrameLog();

    // An entry stamped now, or at `atUs` (from now()): a reply is stamped as it starts out, so that a
    // board starved between its write and the log cannot make the host's wait after it look shorter.
    void add(const std::string& board, FrameLogEntry::Direction direction, std::uint8_t code,
             const std::vector<std::uint8_t>& data);
    void add(const std::string& board, FrameLogEntry::Direction direction, std::uint8_t code,
             const std::vector<std::uint8_t>& data, std::uint64_t atUs);
    std::uint64_t now() const;
    std::vector<FrameLogEntry> entries() const;
    void clear();
    // Every entry added from now on is also printed as a line to this stream (null: none).
    void echoTo(std::FILE* stream);

    // A free-text line for the echo stream only (link events such as a closed peer).
    void note(const std::string& text);

    // "12.345678 AUC <- 01 (0)": seconds, board, arrow (<- to the board, -> from it), code, length.
    static std::string format(const FrameLogEntry& entry);

private:
    mutable std::mutex mutex_;
    std::vector<FrameLogEntry> entries_;
    std::uint64_t startUs_;
    std::FILE* echo_ = nullptr;
};

} // namespace sim
