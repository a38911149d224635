#pragma once
// The analog board's RF receiver in the simulator, from the scenario's carriers:
//  - RF spectrum (44 set-up; bit 0x10 runs it, 0x20 selects the single-frequency analysis): a sweep
//    sends blocks of 1,024 values at low + 10,240 x i kHz up to the set-up's high, 100-200 ms apart
//    (the whole band: blocks 0-8, the last one 306 values up to 85,000 kHz); 47 re-sends the block
//    that starts at its frequency. The analysis sends a block at `low` every 300-500 ms and on 47
//    with frequency 0; 46 answers 3 values. The receiver's bandwidth is its step (RadioModel).
//  - RF level (52 set-up): while bit 0x10 is set, a report (55) of one sample every 83 ms (the host's
//    history takes one level a sample at that pace) with the flags (set-up & 0xB2) | 0x08 and the
//    set-up's relays: the line's level on the pair, or the antenna's with bit 0x20.
// Unsolicited frames go out from a timer thread of its own.

#include "sim/Board.h"
#include "sim/LineModel.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

namespace sim {

class AnalogRf {
public:
    using Push = std::function<bool(const Reply&)>;
    static constexpr std::uint32_t kFirstKHz = 30, kLastKHz = 85000, kSweepStep = 10;
    static constexpr std::uint16_t kBlockPoints = 1024;
    static constexpr unsigned kSweepBlocks = 9;
    static constexpr unsigned kLevelReportMs = 83;
    static constexpr unsigned kLevelSamples = 1;
    static constexpr unsigned kFirstBlockMs = 20; // after a set-up, so its echo leads

    AnalogRf(Board& board, const LineModel& line, std::uint32_t seed);
    AnalogRf(const AnalogRf&) = delete;
    AnalogRf& operator=(const AnalogRf&) = delete;
    ~AnalogRf();

    // Puts the handlers of codes 44, 46, 47 and 52 onto the board and starts the timer.
    void install();
    void setPush(Push push);
    // Gaps between sweep blocks (default 100-200 ms); tests and benchmarks may shorten them.
    void setBlockGapMs(unsigned minMs, unsigned maxMs);
    std::size_t blocksSent() const;
    // The next sweeps leave out block i (once each); a 47 for it still answers. For the tests of the
    // host's re-requests.
    void skipSweepBlock(unsigned i);

    // The first frequency of sweep block i, and its value count, for a sweep of low..high (the whole
    // band when not given); the number of blocks of such a sweep.
    static std::uint32_t blockStart(unsigned i, std::uint32_t low = kFirstKHz) {
        return low + kSweepStep * kBlockPoints * i;
    }
    static std::uint16_t blockCount(unsigned i, std::uint32_t low = kFirstKHz, std::uint32_t high = kLastKHz);
    static unsigned blockTotal(std::uint32_t low, std::uint32_t high);

private:
    using Clock = std::chrono::steady_clock;
    struct Spectrum {
        std::uint8_t flags = 0, relayA = 0, relayB = 0, step = 0, divisor = 0;
        std::uint32_t low = 0, high = 0;
        std::uint16_t points = 0;
    };

    std::optional<Reply> onSpectrumSetup(std::uint8_t code, Board::Data data);
    std::optional<Reply> onFrequency(std::uint8_t code, Board::Data data);
    std::optional<Reply> onBlock(std::uint8_t code, Board::Data data);
    std::optional<Reply> onLevelSetup(std::uint8_t code, Board::Data data);

    Reply sweepBlock(const Spectrum& s, unsigned i) const;
    Reply analysisBlock(const Spectrum& s) const;
    Reply levelReport(std::uint8_t flags, std::uint8_t relayA, std::uint8_t relayB);
    unsigned gapMs(unsigned minMs, unsigned maxMs);
    void timerLoop();

    Board& board_;
    const LineModel& line_;

    mutable std::mutex mutex_;
    Push push_;
    Spectrum spectrum_;
    std::uint64_t spectrumRun_ = 0; // set-up count: a new set-up ends what the old one scheduled
    unsigned nextBlock_ = 0, sweepBlocks_ = 0; // the next sweep block to send, of how many
    bool analysing_ = false;
    Clock::time_point spectrumDue_{};
    Board::Bytes level_; // the RF level set-up; streaming while bit 0x10 is set
    Clock::time_point levelDue_{};
    std::uint32_t levelTick_ = 0;
    unsigned gapMin_ = 100, gapMax_ = 200;
    std::size_t blocksSent_ = 0;
    std::uint32_t skip_ = 0; // sweep blocks the timer leaves out, one bit a block
    std::mt19937 random_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread timer_;
};

} // namespace sim
