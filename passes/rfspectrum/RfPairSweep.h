#pragma once
// One sweep of one pair, shared by the manual and sequence RF spectrum passes: the receiver set up
// (flags 128) for the pair and the span, the caller's record handed to the receiver's result as the
// whole-sweep buffer, the sweep started (flags 208), and the blocks awaited. A block that does not
// come is asked for again: the first missing block 2,000 ms after the last arrival, then in every
// 200 ms cycle once 800 ms have passed since it; after kRequestsWithoutBlock requests without a block
// the sweep ends with what came, so a silent board never holds the pass on one pair. The buffer is released
// when the sweep ends, however it ends, so a late block never lands in a record that has since been given
// another use.
//
// The caller is told of each new block with a copy of the record as it stands, taken while no reply
// writes into it. Worker thread only.

#include "passes/rfspectrum/RfSpan.h"

#include "core/boards/analog/RfSpectrumConfig.h"
#include "core/boards/analog/RfSpectrumResult.h"
#include "core/model/WorkerThread.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

class RfPairSweep {
public:
    using Record = std::array<std::uint8_t, RfSpectrumResult::kSweepEntries>;
    using Arrived = std::function<void(const Record&)>;
    struct Parts {
        RfSpectrumConfig& config;
        RfSpectrumResult& result;
    };
    enum class Outcome { Done, Stopped, Failed };

    static constexpr std::uint32_t kPollMs = 200;
    static constexpr std::uint32_t kFirstRequestMs = 2000;
    static constexpr std::uint32_t kRequestGapMs = 800;
    static constexpr std::uint32_t kRequestTries = 1;
    static constexpr std::uint32_t kRequestsWithoutBlock = 10;

    RfPairSweep(WorkerThread& worker, Parts parts) : worker_(worker), parts_(parts) {}

    // Sweeps span.low..span.high (marker span.value) on the pair into record, whose old bytes stay
    // where no block arrives. Failed: the receiver did not take the set-up (the pass ends, and the
    // worker is told why: WorkerThread::endBecause).
    Outcome sweep(std::uint8_t a, std::uint8_t b, const RfSpan& span, Record& record, const Arrived& arrived);

    // The set-up of a sweep (flags 128 or 208) and the default configuration.
    static int configure(RfSpectrumConfig& config, std::uint8_t flags, std::uint8_t a, std::uint8_t b,
                         const RfSpan& span, std::uint32_t tries, plat::Event* cancel);

    // Blocks asked for again (for the tests).
    std::uint32_t reRequests() const { return reRequests_.load(); }

private:
    // A set-up the receiver did not confirm: Stopped when a stop cut it, else Failed, told to the worker.
    Outcome setUpFailed();
    bool awaitBlocks(std::uint32_t expected, Record& record, const Arrived& arrived);

    WorkerThread& worker_;
    Parts parts_;
    Record copy_{};
    std::atomic<std::uint32_t> reRequests_{0};
};
