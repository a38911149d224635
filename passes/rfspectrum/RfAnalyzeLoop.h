#pragma once
// The analysis of a window of at most 1,024 kHz at 1 kHz, shared by the manual and sequence RF
// spectrum passes: each cycle reads the window (RfRanges); a new window, or a retune asked for (the
// first cycle, a new pair), sets the receiver up (flags 160, then 240: step 1, divisor 30, spare 10)
// and waits for the window's block, asking again every 1,500 ms; a centre that moved tunes the
// receiver to it (command 46). The graph is told every cycle (about 300 ms apart) until a stop or a
// failed set-up. Worker thread only.

#include "passes/rfspectrum/RfRanges.h"

#include "core/boards/analog/RfSpectrumConfig.h"
#include "core/boards/analog/RfSpectrumResult.h"
#include "core/model/WorkerThread.h"

#include <atomic>
#include <cstdint>
#include <functional>

class RfAnalyzeLoop {
public:
    struct Parts {
        RfSpectrumConfig& config;
        RfSpectrumResult& result;
        RfRanges& ranges;
    };
    struct Hooks {
        std::function<std::uint16_t()> pair;  // primary << 8 | secondary, read every cycle
        std::function<bool()> takeRetune;     // true once after the pair changed
        std::function<void()> windowDrawn;    // the analyze graph repaints
    };

    static constexpr std::uint32_t kSettleMs = 500;
    static constexpr std::uint32_t kPollMs = 200;
    static constexpr std::uint32_t kRequestMs = 1500;
    static constexpr std::uint32_t kCycleMs = 300;

    RfAnalyzeLoop(WorkerThread& worker, Parts parts) : worker_(worker), parts_(parts) {}

    // Runs until a stop or a failed set-up.
    void run(const Hooks& hooks);

    // The analyze set-ups (flags 160 or 240) for a window and its centre.
    static int configure(RfSpectrumConfig& config, std::uint8_t flags, std::uint16_t pair, const RfSpan& window,
                         std::uint32_t tries, plat::Event* cancel);

    // Windows set up and blocks asked for again (for the tests).
    std::uint32_t setups() const { return setups_.load(); }
    std::uint32_t reRequests() const { return reRequests_.load(); }

private:
    bool setUp(std::uint16_t pair, const RfSpan& window);

    WorkerThread& worker_;
    Parts parts_;
    std::atomic<std::uint32_t> setups_{0};
    std::atomic<std::uint32_t> reRequests_{0};
};
