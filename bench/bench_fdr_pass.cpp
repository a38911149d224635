// One pair's FDR measurement (a Short and a Long sweep, their four 1,024-byte result frames and the
// processing of both traces) through the FDR pass against the simulator with the line paced at
// 115,200 baud and 20 ms of board time a sweep (so the set-up's echo leaves before the results, as on
// the board). Reported as wall time and as a ratio to the same work's floor: the line's time at that
// rate for every frame the run exchanged (the acknowledged set-ups and the four result frames) plus the
// board's time for its two sweeps.
#include "passes/fdr/FdrPass.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/startup/Device.h"
#include "sim/Simulator.h"

#include "bench/BenchReference.h"
#include "bench/BenchSim.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace {

struct OnePair : FdrPass::Screen {
    bool calibrating() const override { return false; }
    std::uint16_t testPair() const override { return 0x0405; }
    void setTestPair(std::uint16_t) override {}
    std::uint8_t pairsMode() const override { return FdrPass::kSinglePair; }
    bool continuousMode() const override { return false; }
    void pairStored(int) override {}
    void pairlessStored(const jobdb::ManualResults::FdrRecord&) override {}
    void finished() override {}
};

constexpr std::uint32_t kSweepMs = 20; // the board's time for a sweep, set on the simulator
constexpr int kSweeps = 2;               // Short and Long

void BM_FdrOnePairAtLineRate(benchmark::State& state) {
    benchsim::SimulatedDevice sim(benchsim::SimulatedDevice::pacedCom7(),
                                  [](sim::Simulator& s) { s.analogInstruments().setResultDelayMs(kSweepMs); });
    if (!sim.ready(state)) return;
    Device& device = *sim.device;
    OnePair screen;
    jobdb::ManualResults results;
    WorkerThread worker;
    FdrPass pass(screen, worker,
                 FdrPass::Parts{device.fdr, device.fdrSweep, device.fdrBlock, device.sweepConfig,
                                device.fdrCalibration, device.wirePairs, device.wireMap, device.balancedPairs,
                                device.modeSelect, results});
    benchsim::RunBody body;
    body.run = [&] { pass.run(); };
    for (auto _ : state) {
        sim.simulator.frameLog().clear();
        const auto begin = std::chrono::steady_clock::now();
        if (!benchsim::runToEnd(worker, body, 60000)) {
            state.SkipWithError("the run did not end");
            break;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::size_t bytes = 0;
        for (const sim::FrameLogEntry& e : sim.simulator.frameLog().entries())
            bytes += e.length + benchref::kFrameOverhead;
        state.counters["line_ms"] = 1000 * benchref::lineSeconds(bytes);
        benchref::report(state, "pass_ms", 1000 * seconds, "floor_ms",
                         1000 * benchref::lineSeconds(bytes) + kSweeps * kSweepMs);
    }
}
BENCHMARK(BM_FdrOnePairAtLineRate)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
