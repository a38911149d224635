// A full RF spectrum sweep (9 blocks, 8,498 values) of one pair from the board simulator into the
// caller's buffer, as the spectrum screens assemble it. Arguments: whether the replies are paced at
// 115200 baud, and whether the board streams the blocks by itself (100-200 ms apart) or every block
// is asked for with requestBlock(firstMissingBlock()). Reference: the line's time for the sweep's
// reply bytes (the 9 block frames at 115200 baud), the least a sweep can take.

#include "bench/BenchReference.h"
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
    WirePairSelection pairs(links.analogPbx);
    pairs.setLimits(11, 12);
    RfSpectrumConfig config(links.analogPbx, pairs);
    RfSpectrumResult result(links.analogPbx, config);
    std::vector<std::uint8_t> sweep(RfSpectrumResult::kSweepEntries);
    double ours = 0;
    for (auto _ : state) {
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
    }
    constexpr std::size_t kBlocks = 9;
    const double line =
        benchref::lineSeconds(RfSpectrumResult::kSweepEntries + kBlocks * benchref::kFrameOverhead);
    benchref::report(state, "sweep_ms", 1000 * ours / static_cast<double>(state.iterations()), "line_ms",
                     1000 * line);
    state.counters["values_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * RfSpectrumResult::kSweepEntries),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RfSpectrumSweep)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"paced", "streamed"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
