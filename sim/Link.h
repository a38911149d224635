#pragma once
// One serial link of the simulator: a pseudo-terminal pair, a reader thread that cuts the host's
// bytes into frames and hands them to the boards on this link, and the one sender that writes their
// replies (with any injected faults) so frames never interleave on the line.

#include "sim/Board.h"
#include "sim/FaultSettings.h"
#include "sim/FrameCodec.h"
#include "sim/FrameLog.h"
#include "sim/PtyPair.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class Link {
public:
    // boards: those reached on this link, each by its request address (all of the same length).
    Link(std::string name, std::vector<Board*> boards, FrameLog& log, std::uint32_t seed);
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link();

    // Opens the pseudo-terminal and starts the reader. False with a reason on failure.
    bool start(std::string& error);
    void stop();
    bool running() const { return reader_.joinable(); }

    const std::string& name() const { return name_; }
    const std::string& slavePath() const { return pty_.slavePath(); }

    void setFaults(const FaultSettings& faults);
    FaultSettings faults() const;

    // Sends one frame from a board (a reply or an unsolicited report). False when the line did not
    // take it (nobody has the slave open, or the host stopped reading).
    bool send(Board& board, const Reply& reply);

    std::size_t badFrames() const { return badFrames_; }       // host frames with a wrong sum
    std::size_t droppedBytes() const { return droppedBytes_; } // bytes skipped while resynchronising
    std::size_t bytesReceived() const { return bytesReceived_; }
    std::size_t bytesSent() const { return bytesSent_; }

private:
    void run();
    void handle(const Frame& frame);
    // Waits up to ms on the stop pipe; true when a stop was asked for.
    bool waitStop(int ms) const;
    std::vector<std::uint8_t> applyFaults(Board& board, const Reply& reply, const FaultSettings& f);
    bool writeLine(const std::vector<std::uint8_t>& bytes, const FaultSettings& f);
    bool writeAll(const std::uint8_t* data, std::size_t n);
    std::uint8_t unknownCode(const Board& board) const;

    std::string name_;
    std::vector<Board*> boards_;
    FrameLog& log_;
    PtyPair pty_;
    FrameCodec codec_;
    int stopPipe_[2] = {-1, -1};
    std::thread reader_;

    mutable std::mutex faultMutex_;
    FaultSettings faults_;

    std::mutex sendMutex_; // one frame at a time on the line
    std::mt19937 random_;
    std::chrono::steady_clock::time_point lineFree_{};   // pacing: when the line has sent all so far
    std::chrono::steady_clock::time_point inLineFree_{}; // pacing: when the host's bytes so far have arrived

    std::atomic<std::size_t> badFrames_{0};
    std::atomic<std::size_t> droppedBytes_{0};
    std::atomic<std::size_t> bytesReceived_{0};
    std::atomic<std::size_t> bytesSent_{0};
};

} // namespace sim
