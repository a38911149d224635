#pragma once
// The analog board's measuring side in the simulator: the relay matrix and its selected pair, the DMM
// functions with their raw words, the DMM calibration run, the FDR sweeps and their results, and the
// factory FDR calibration blocks, all taken from the line model. Sweep results and calibration
// progress are unsolicited frames sent later from a timer thread of its own.

#include "sim/AnalogPhysics.h"
#include "sim/Board.h"
#include "sim/LineModel.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace sim {

// One DMM request (28 set-up or 29 query) as the board took it: the function byte then in force and
// the relays it measured on.
struct DmmRequest {
    std::uint8_t code = 0;
    std::uint8_t functionByte = 0;
    std::array<std::uint8_t, 2> relays{0, 0};
};

class AnalogInstruments {
public:
    static constexpr std::size_t kDmmRequestLimit = 65536; // the oldest go first beyond this
    // Sends an unsolicited frame from the analog board; false when the line did not take it.
    using Push = std::function<bool(const Reply&)>;

    AnalogInstruments(Board& board, const LineModel& line);
    AnalogInstruments(const AnalogInstruments&) = delete;
    AnalogInstruments& operator=(const AnalogInstruments&) = delete;
    ~AnalogInstruments();

    // Puts the handlers of codes 20/21, 23, 28/29, 48/49, 70/71, 72/73 and 75 onto the board.
    void install();
    void setPush(Push push);

    // Settings of the simulated board.
    void setGeneration(std::uint8_t generation);     // byte 6 of the DMM reply; 0 = first generation
    void setPlusHardware(bool plus);                 // the newer current scale
    void setCalibrationLoadInserted(bool on);        // FDR: open on 1-8, short on 1-1, load on 4-5
    void setOptionalCalibrationBlocks(bool present); // blocks 6-11 of the factory calibration
    void setResultDelayMs(unsigned ms);              // sweep start to its results
    void setCalibrationStepMs(unsigned ms);          // DMM calibration progress interval
    // The standard deviation of the noise on each part of a full FDR sweep's samples (in reflection
    // units; a sample step is 0.01); 0 for none.
    static constexpr double kFdrNoise = 0.005;
    void setFdrNoise(double sigma);
    // The relays of the pair now connected.
    std::array<std::uint8_t, 2> relays() const;
    // Connects a pair as if the host had asked for it.
    void setRelays(std::uint8_t primary, std::uint8_t secondary);
    std::size_t sweepsStarted() const;
    // The DMM requests so far, oldest first, and the function codes (bits 5-3) read by queries (29)
    // on one relay pair, in order.
    std::vector<DmmRequest> dmmRequests() const;
    std::vector<std::uint8_t> dmmReadsOn(std::uint8_t relayA, std::uint8_t relayB) const;
    void clearDmmRequests();

private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        std::uint64_t group; // sweep or calibration run it belongs to
        Reply reply;
    };

    std::optional<Reply> onPair(std::uint8_t code, Board::Data data);
    std::optional<Reply> onDmm(std::uint8_t code, Board::Data data);
    std::optional<Reply> onSweep(std::uint8_t code, Board::Data data);
    std::optional<Reply> onBlockWrite(std::uint8_t code, Board::Data data);
    std::optional<Reply> onBlockRead(std::uint8_t code, Board::Data data);
    std::optional<Reply> onCalibration(std::uint8_t code, Board::Data data);

    Board::Bytes dmmReply() const;
    // The real and imaginary sample bytes of a sweep on the selected pair, through the board's bridge.
    std::pair<Board::Bytes, Board::Bytes> sweepHalves(unsigned start, unsigned step, unsigned points);
    AnalogPhysics::Complex gammaAt(int wireA, int wireB, double hertz, bool capacitancePoint) const;
    void schedule(unsigned delayMs, std::uint64_t group, Reply reply);
    void cancel(std::uint64_t group);
    void timerLoop();

    Board& board_;
    const LineModel& line_;

    mutable std::mutex mutex_;
    Push push_;
    std::array<std::uint8_t, 2> relays_{0, 0};
    std::uint8_t functionByte_ = 0;
    std::array<std::uint8_t, 9> sweep_{};
    std::array<std::uint8_t, 4> calibration_{0, 0, 0, 0};
    std::map<std::uint8_t, Board::Bytes> blocks_;
    std::uint8_t generation_ = 1;
    bool plusHardware_ = false;
    bool loadInserted_ = false;
    bool optionalBlocks_ = true;
    unsigned resultDelayMs_ = 300;
    unsigned calibrationStepMs_ = 2000;
    std::uint64_t sweepGroup_ = 0;
    std::uint64_t calibrationGroup_ = 0;
    std::uint64_t nextGroup_ = 1;
    std::size_t sweepsStarted_ = 0;
    std::deque<DmmRequest> dmmRequests_;
    // The receiver's noise on full-sweep samples, from a fixed seed so that a run repeats exactly.
    std::mt19937 noiseSource_{20260114u};
    std::normal_distribution<double> noise_{0.0, kFdrNoise};

    std::vector<Pending> pending_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread timer_;
};

} // namespace sim
