// The manual DMM screen's "All" run (its worker body, DmmPass: the six functions, each auto-ranged, the
// voltages, resistance and capacitance on the 28 pairs of the eight wires and the two currents on every
// wire) against the simulator's default line, with the line paced at 115200 baud. Reported as wall time
// and as a ratio to the waits the boards prescribe, the run's lower bound: every settle and poll wait
// the run asks of its worker, counted as asked, less the polls the DMM's reply confirmation adds
// (counted from the simulator's frame log, bench/BenchDmmConfirmation.h).
#include "passes/dmm/DmmPass.h"

#include "bench/BenchDmmConfirmation.h"
#include "bench/BenchReference.h"
#include "bench/BenchSim.h"
#include "bench/BenchSmoke.h"

#include "core/boards/analog/AnalogSettings.h"
#include "jobdb/ManualResults.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

// The worker, adding up every wait the run asks of it (its own thread alone asks).
class CountingWorker : public WorkerThread {
public:
    std::atomic<std::uint64_t> waitedMs{0};
    bool shouldStop(std::uint32_t timeoutMs) override {
        waitedMs += timeoutMs;
        return WorkerThread::shouldStop(timeoutMs);
    }
};

// The screen of an "All" run over all pairs, once (not continuous).
struct Screen : DmmPass::Screen {
    std::atomic<int> stored{0};
    std::uint8_t testCode() const override { return DmmPass::kAll; }
    std::uint8_t rangeCode() const override { return 0; }
    std::uint16_t testPair() const override { return 0x0102; }
    void setTestPair(std::uint16_t) override {}
    std::uint8_t pairsMode() const override { return DmmPass::kAllPairs; }
    bool continuousMode() const override { return false; }
    bool isPairModeReady() const override { return false; }
    bool isAllSelected() const override { return true; }
    bool debugOutput() const override { return false; }
    void rowStored(DmmList, int) override { ++stored; }
    void finished() override {}
};

void BM_DmmPassOver28Pairs(benchmark::State& state) {
    benchsim::SimulatedDevice sim(benchsim::SimulatedDevice::pacedCom7());
    if (!sim.ready(state)) return;
    Device& device = *sim.device;
    device.wirePairs.applyHardwareVersion('G');
    // The smoke run shows that the run goes to its end: its waits are cut short.
    const std::uint32_t divisor = benchsmoke::pick(1u, 30u);
    DmmPass::setWaitDivisor(divisor);
    Screen screen;
    jobdb::ManualResults results;
    CountingWorker worker;
    DmmPass pass(screen, worker,
                 DmmPass::Parts{device.dmm, device.wirePairs, device.wireMap, device.balancedPairs,
                                device.modeSelect, device.volume, results});
    benchsim::RunBody body;
    body.run = [&] { pass.run(); };
    for (auto _ : state) {
        worker.waitedMs = 0;
        screen.stored = 0;
        sim.simulator.frameLog().clear();
        const auto begin = benchref::Clock::now();
        if (!benchsim::runToEnd(worker, body, 900000)) {
            state.SkipWithError("the run did not end");
            break;
        }
        const double seconds = benchref::secondsSince(begin);
        const double confirmation = benchdmm::confirmationPollSeconds(sim.simulator.frameLog().entries(),
                                                                      device.wirePairs.plusHW() != 0,
                                                                      device.dmm.getSettling(), divisor);
        state.counters["cells"] = screen.stored.load();
        state.counters["confirmation_waits_s"] = confirmation;
        benchref::report(state, "wall_s", seconds, "prescribed_waits_s",
                         double(worker.waitedMs.load()) / 1000.0 - confirmation);
    }
    DmmPass::setWaitDivisor(1);
}
BENCHMARK(BM_DmmPassOver28Pairs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
