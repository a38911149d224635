// A full sequence DMM run (DC and AC voltage, resistance and capacitance on all 28 pairs of the eight
// wires, DC and AC current on every wire) against the simulator's default line with the line paced at
// 115,200 baud. Reported as wall time and as a ratio to the waits the boards prescribe, what the operator
// waits at the least: every settle and poll wait the run's measurement loops ask of the worker, counted
// as they are asked, less the polls the reply confirmation adds (a polled reading taken only once a
// second reply confirms it; counted from the simulator's frame log, bench/BenchDmmConfirmation.h).
#include "passes/dmm/SeqDmmPass.h"

#include "bench/BenchDmmConfirmation.h"
#include "bench/BenchReference.h"
#include "bench/BenchSim.h"
#include "bench/BenchSmoke.h"

#include "core/model/ObservableValues.h"
#include "core/startup/Device.h"
#include "sim/Simulator.h"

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

struct Screen : SeqDmmPass::Screen {
    std::atomic<int> stored{0};
    int stage() const override { return 0; }
    bool debugOutput() const override { return false; }
    void setPresetsEnabled(bool) override {}
    bool confirmUnmeasuredVoltage() override { return true; }
    void rowStored(DmmList, int) override { ++stored; }
    void finished() override {}
};

void BM_SeqDmmPassOver28Pairs(benchmark::State& state) {
    benchsim::SimulatedDevice sim(benchsim::SimulatedDevice::pacedCom7());
    if (!sim.ready(state)) return;
    Device& device = *sim.device;
    device.wirePairs.applyHardwareVersion('G');
    Screen screen;
    jobdb::SequenceResults results;
    results.setDmmDisplay(nullptr);
    ObservableByte pairsMode;
    Observable dataChanged;
    CountingWorker worker;
    SeqDmmPass pass(screen, worker,
                    SeqDmmPass::Parts{device.dmm, device.wirePairs, device.wireMap, device.balancedPairs,
                                      device.modeSelect, device.volume, pairsMode, dataChanged, results});
    benchsim::RunBody body;
    body.run = [&] { pass.run(); };
    SeqDmmPass::Choices choices{SeqDmmPass::kAllPairs, SeqDmmPass::kAllPairs, SeqDmmPass::kAllPairs,
                                SeqDmmPass::kAllPairs, SeqDmmPass::kAllWires, SeqDmmPass::kAllWires};
    if (benchsmoke::on()) {
        // The smoke run: the four pair measurements on one balanced pair, no currents.
        device.balancedPairs.add(1, 2, 0, 0);
        const std::int32_t one = SeqDmmPass::kBalanced;
        choices = {one, one, one, one, SeqDmmPass::kNone, SeqDmmPass::kNone};
    }
    choices.storeIn(results);
    for (auto _ : state) {
        results.stageAt(0).getDmm()->clear(1);
        worker.waitedMs = 0;
        screen.stored = 0;
        sim.simulator.frameLog().clear();
        const auto begin = benchref::Clock::now();
        if (!benchsim::runToEnd(worker, body, 600000)) {
            state.SkipWithError("the run did not end");
            break;
        }
        const double seconds = benchref::secondsSince(begin);
        state.counters["cells"] = screen.stored.load();
        const double confirmation = benchdmm::confirmationPollSeconds(
            sim.simulator.frameLog().entries(), device.wirePairs.plusHW() != 0, device.dmm.getSettling());
        state.counters["confirmation_waits_s"] = confirmation;
        benchref::report(state, "wall_s", seconds, "prescribed_waits_s",
                         double(worker.waitedMs.load()) / 1000.0 - confirmation);
    }
}
BENCHMARK(BM_SeqDmmPassOver28Pairs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
