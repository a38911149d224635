// A sequence RF level pass and a sequence NLJD pass over the 28 pairs of the eight wires against the
// simulator with the line paced at 115,200 baud. Each is reported as wall time and as a ratio to the
// lower bound that the passes' own waits set: RF level, the 500 ms settling wait of every pair and the
// 300 ms after the pass (14.3 s); NLJD, one 300 ms poll wait a pair (a reading comes only on a query)
// and the 300 ms after the pass (8.7 s).
#include "passes/nljd/SeqNljdPass.h"
#include "passes/rflevel/SeqRfLevelPass.h"

#include "core/startup/Device.h"
#include "sim/Simulator.h"

#include "bench/BenchSim.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

struct Screen : SeqRfLevelPass::Screen, SeqNljdPass::Screen {
    int stage() const override { return 3; }
    std::uint16_t selectedPair() const override { return 0x0405; }
    int band() const override { return 0; }
    std::uint8_t power() const override { return 200; }
    void pairStored(int) override {}
    void finished() override {}
};

constexpr double kRfLevelBound = 28 * 0.5 + 0.3;
constexpr double kNljdBound = 28 * 0.3 + 0.3;

void runPass(benchmark::State& state, bool nljd) {
    benchsim::SimulatedDevice sim(benchsim::SimulatedDevice::pacedCom7());
    if (!sim.ready(state)) return;
    Device& device = *sim.device;
    device.wirePairs.applyHardwareVersion('G');
    Screen screen;
    jobdb::SequenceResults results;
    WorkerThread worker;
    SeqRfLevelPass level(screen, worker,
                         SeqRfLevelPass::Parts{device.rfLevelConfig, device.rfLevelHistory, device.wireMap, results});
    SeqNljdPass junction(screen, worker,
                         SeqNljdPass::Parts{device.nljdConfig, device.nljdResult, device.wireMap, results});
    benchsim::RunBody body;
    body.run = [&] { nljd ? junction.run() : level.runLevel(); };
    const double bound = nljd ? kNljdBound : kRfLevelBound;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        if (!benchsim::runToEnd(worker, body, 120000)) {
            state.SkipWithError("the run did not end");
            break;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.counters["lower_bound_s"] = bound;
        state.counters["ratio"] = seconds / bound;
    }
}

void BM_SeqRfLevelPass(benchmark::State& state) {
    runPass(state, false);
}
void BM_SeqNljdPass(benchmark::State& state) {
    runPass(state, true);
}
BENCHMARK(BM_SeqRfLevelPass)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SeqNljdPass)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
