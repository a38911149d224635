#pragma once
// One NLJD measurement on a pair, shared by the manual and sequence NLJD passes: the needed readings
// marked absent, the transmitter set up for the harmonics (flags 208 + 2 for the 2nd + 4 for the 3rd)
// at the power (a few tries: a set-up never echoed gives the pair no readings), then the readings
// polled, a query sent after each poll that finds one missing. A reading that does not come within kReadingPolls polls is given up: the pair
// has no reading of it, and the pass goes on.
//
// Runs on a worker thread; the stop check ends every wait.

#include "core/boards/analog/NljdConfig.h"
#include "core/boards/analog/NljdResult.h"
#include "core/model/WorkerThread.h"

#include <cstdint>
#include <optional>

class NljdStep {
public:
    static constexpr std::uint8_t kMeasure = 208, kIdle = 128, kOff = 0;
    static constexpr std::uint8_t kSecondBit = 2, kThirdBit = 4;
    static constexpr std::uint8_t kTone = 0, kLevel = 10, kLast = 1;
    static constexpr std::uint32_t kIdleTries = 5;
    static constexpr std::uint32_t kPollMs = 300;
    static constexpr std::uint32_t kReadingPolls = 20; // 6 s without the reading: none

    enum class Result { Stopped, Done };
    struct Outcome {
        Result result = Result::Done;
        std::optional<std::uint16_t> second, third; // the readings that came
    };

    NljdStep(NljdConfig& config, NljdResult& result, WorkerThread& worker)
        : config_(config), result_(result), worker_(worker) {}

    // The flags that ask for the harmonics.
    static std::uint8_t flagsFor(bool second, bool third);
    // The idle (128) or off (0) set-up on the pair, power 0, 5 tries, no cancel object.
    void setIdle(std::uint8_t flags, std::uint8_t a, std::uint8_t b);
    // settleMs: the wait after the set-up before the first poll.
    Outcome measure(std::uint8_t a, std::uint8_t b, std::uint8_t power, bool second, bool third,
                    std::uint32_t settleMs);

private:
    NljdConfig& config_;
    NljdResult& result_;
    WorkerThread& worker_;
};
