#pragma once
// The RF level receiver's measurement of one pair, or of the antenna on the pair, shared by the RF
// level and antenna passes: the stream set up unless the receiver already streams that input on the
// pair with the parameters 83, 10 and 3, 500 ms to settle, then the last level report polled every
// 100 ms until one of that input names the pair; after 1,000 ms without one the pair has no reading.
//
// Runs on a worker thread; the stop check ends every wait.

#include "core/boards/analog/RfLevelConfig.h"
#include "core/boards/analog/RfLevelHistory.h"
#include "core/model/WorkerThread.h"

#include <cstdint>
#include <optional>

class RfLevelStep {
public:
    // The stream settings the screens send, and its three parameters.
    static constexpr std::uint8_t kLineIdle = 128, kAntennaIdle = 160;
    static constexpr std::uint8_t kLineStream = 210, kAntennaStream = 242;
    static constexpr std::uint16_t kP1 = 83, kP2 = 10, kP3 = 3;
    static constexpr std::uint8_t kAntennaBit = 0x20;
    static constexpr std::uint32_t kSettleMs = 500;
    static constexpr std::uint32_t kPollMs = 100;
    static constexpr std::uint32_t kReportWaitMs = 1000;
    static constexpr std::uint32_t kClosingTries = 2;
    // The board refuses a setting without a pair (0-0, which the operator may choose to go on with):
    // it is tried this often, not until the run is stopped.
    static constexpr std::uint32_t kNoPairTries = 5;

    enum class Result { Stopped, Failed, NoReading, Reading };
    struct Outcome {
        Result result = Result::NoReading;
        std::uint8_t peak = 0;
    };

    RfLevelStep(RfLevelConfig& config, RfLevelHistory& history, WorkerThread& worker)
        : config_(config), history_(history), worker_(worker) {}

    // The receiver already streams the input (antenna or line) on the pair with 83, 10 and 3.
    static bool streams(const RfLevelConfig::Setup& setup, bool antenna, std::uint8_t a, std::uint8_t b);
    // A report of the input that names the pair.
    static bool answers(const RfLevelHistory::Report& report, bool antenna, std::uint8_t a, std::uint8_t b);

    // The setting with the parameters, until confirmed or stopped (no pair: kNoPairTries).
    bool configure(std::uint8_t flags, std::uint8_t a, std::uint8_t b);
    // The setting with 2 tries and no cancel object: the closing setting of a run, sent whatever ended it.
    void close(std::uint8_t flags, std::uint8_t a, std::uint8_t b);
    // The stream of the input on the pair set up unless it runs already; false when the board refused.
    bool ensureStreaming(bool antenna, std::uint8_t a, std::uint8_t b);
    // The whole measurement.
    Outcome measure(bool antenna, std::uint8_t a, std::uint8_t b);

private:
    RfLevelConfig& config_;
    RfLevelHistory& history_;
    WorkerThread& worker_;
};
