// A full RF spectrum sweep (9 blocks, 8,498 values) of one pair from the board simulator into the
// caller's buffer, as the spectrum screens assemble it. Arguments: whether the replies are paced at
// 115200 baud, and whether the board streams the blocks by itself (100-200 ms apart) or every block
// is asked for with requestBlock(firstMissingBlock()). Reference, the least a sweep can take: asked for,
// the line's time for the sweep's reply bytes (the 9 block frames at 115200 baud); streamed, the
// board's pace: its gaps before each block (fixed here at 150 ms, the middle of the board's 100-200 ms),
// plus, paced, the line's time for the frames that cannot overlap a gap (the set-ups up to the run's and
// the last block).

#include "bench/BenchReference.h"
#include "bench/BenchSmoke.h"
#include "core/boards/analog/RfSpectrumConfig.h"
#include "core/boards/analog/RfSpectrumResult.h"
#include "core/boards/analog/WirePairSelection.h"
#include "tests/sim_link/SimLinkFixture.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace {

void BM_RfSpectrumSweep(benchmark::State& state) {
    const bool paced = state.range(0) != 0;
    const bool streamed = state.range(1) != 0;
    sim::SimulatorOptions options;
    options.com7Faults.pace = paced;
    SimLinks links(options);
    std::string error;
    if (!links.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Not streamed: the board's own blocks come too late to matter.
    if (!streamed) links.simulator.analogRf().setBlockGapMs(60000, 60000);
    constexpr unsigned kGapMs = 150;
    if (streamed) links.simulator.analogRf().setBlockGapMs(kGapMs, kGapMs);
    constexpr std::size_t kBlocks = 9;
    constexpr std::uint8_t kBlockCode = 47;
    WirePairSelection pairs(links.analogPbx);
    pairs.setLimits(11, 12);
    RfSpectrumConfig config(links.analogPbx, pairs);
    RfSpectrumResult result(links.analogPbx, config);
    std::vector<std::uint8_t> sweep(RfSpectrumResult::kSweepEntries);
    double ours = 0, floor = 0;
    for (auto _ : state) {
        links.simulator.frameLog().clear();
        const auto start = benchref::Clock::now();
        if (!config.write(RfSpectrumConfig::kSweepIdle, 4, 5, 10, 30, 30, 85000, 1, 10, 1024, 5, nullptr)) {
            state.SkipWithError("set-up not answered");
            break;
        }
        result.setSweepBuffer(sweep);
        const std::uint32_t all = result.startSweep(30, 85000, 1024, 10, 1);
        config.write(RfSpectrumConfig::kSweepRun, 4, 5, 10, 30, 30, 85000, 1, 10, 1024, 5, nullptr);
        while (result.receivedMask() != all) {
            if (streamed) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            } else {
                result.requestBlock(result.firstMissingBlock(), 5, nullptr);
            }
        }
        ours += benchref::secondsSince(start);
        state.PauseTiming();
        if (streamed) {
            // The board's gaps start once the run's set-up came in; its echo and the blocks before the
            // last go out within them.
            std::size_t sum = 0, setUps = 0, lastBlock = 0;
            for (const sim::FrameLogEntry& e : links.simulator.frameLog().entries()) {
                const std::size_t bytes = e.length + benchref::kFrameOverhead;
                const bool toBoard = e.direction == sim::FrameLogEntry::Direction::ToBoard;
                if (!toBoard && e.code == kBlockCode) {
                    lastBlock = bytes;
                    continue;
                }
                sum += bytes;
                if (toBoard && lastBlock == 0) setUps = sum;
            }
            floor += kBlocks * kGapMs / 1000.0 + (paced ? benchref::lineSeconds(setUps + lastBlock) : 0);
        }
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    const double line =
        benchref::lineSeconds(RfSpectrumResult::kSweepEntries + kBlocks * benchref::kFrameOverhead);
    if (streamed)
        benchref::report(state, "sweep_ms", 1000 * ours / n, "board_pace_ms", 1000 * floor / n);
    else
        benchref::report(state, "sweep_ms", 1000 * ours / n, "line_ms", 1000 * line);
    state.counters["values_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * RfSpectrumResult::kSweepEntries),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RfSpectrumSweep)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"paced", "streamed"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::iterations(5));

} // namespace
