// The sequence classification's line-balance pass over all 28 pairs against the simulator, whose
// board answers each sweep 10 ms after its set-up, that time divided as the pass's own waits are (so a
// divided run measures the pass, not the board's time). Its lower bound from the screen's own times:
// each pair is polled at least once (200 ms) before its scalar is seen, and the pass ends with a 300 ms
// pause; both divided by the wait divisor (the argument). Reported as wall time and as the ratio to
// that bound. Then the whole classification, against the waits the boards prescribe.
#include "passes/classify/SeqClassifyPass.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceResults.h"
#include "sim/Simulator.h"

#include "bench/BenchDmmConfirmation.h"
#include "bench/BenchReference.h"
#include "bench/BenchSim.h"
#include "bench/BenchSmoke.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>

namespace {

struct BalanceOnly : SeqClassifyPass::Screen {
    std::uint8_t testOptions() const override { return SeqClassifyPass::kLineBalance; }
    bool debugOutput() const override { return false; }
    void pairStored(int) override {}
    void balanceDone() override {}
    void finished() override {}
};

constexpr unsigned kSweepMs = 10; // the board's time from a sweep's set-up to its result

void BM_SeqBalancePass(benchmark::State& state) {
    const auto divisor = static_cast<std::uint32_t>(state.range(0));
    {
        benchsim::SimulatedDevice sim({}, [divisor](sim::Simulator& s) {
            std::string error;
            s.lineModel().parse("balance pair=*-* value=250 form=scalar\n", error);
            s.analogInstruments().setResultDelayMs(std::max(1u, kSweepMs / divisor));
        });
        if (!sim.ready(state)) return;
        Device& device = *sim.device;
        DmmPass::setWaitDivisor(divisor);
        BalanceOnly screen;
        jobdb::SequenceResults results;
        Observable changed;
        WorkerThread worker;
        SeqClassifyPass pass(screen, worker,
                             SeqClassifyPass::Parts{device.dmm, device.fdr, device.fdrSweep, device.wireMap,
                                                    device.modeSelect, device.volume, results, changed});
        benchsim::RunBody body;
        body.run = [&] { pass.run(); };
        const double lowerBound =
            (28.0 * LineBalanceMeter::kPollMs + SeqClassifyPass::kAfterPassMs) / divisor / 1000.0;
        for (auto _ : state) {
            const auto begin = std::chrono::steady_clock::now();
            if (!benchsim::runToEnd(worker, body, 120000)) {
                state.SkipWithError("the run did not end");
                break;
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            benchref::report(state, "pass_ms", 1000 * seconds, "prescribed_ms", 1000 * lowerBound);
        }
        DmmPass::setWaitDivisor(1);
    }
    FdrScalarResult.set(-1, 0);
}
BENCHMARK(BM_SeqBalancePass)
    ->Arg(1)
    ->Arg(20)
    ->Iterations(benchsmoke::iterations(2))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The worker, adding up every wait the run asks of it (its own thread alone asks).
class CountingWorker : public WorkerThread {
public:
    std::atomic<std::uint64_t> waitedMs{0};
    bool shouldStop(std::uint32_t timeoutMs) override {
        waitedMs += timeoutMs;
        return WorkerThread::shouldStop(timeoutMs);
    }
};

struct WholeClassification : BalanceOnly {
    std::uint8_t testOptions() const override {
        return SeqClassifyPass::kLineBalance | SeqClassifyPass::kClassifyPairs;
    }
};

// The whole sequence classification (the balance pass, then each pair classified from its DMM
// readings) on the simulator's default line, undivided. Its reference is what the operator waits at the
// least, the waits the boards prescribe: every wait the run asks of its worker, counted as it is asked,
// less the polls the DMM's reply confirmation adds (counted from the simulator's frame log,
// bench/BenchDmmConfirmation.h).
void BM_SeqClassifyPass(benchmark::State& state) {
    {
        benchsim::SimulatedDevice sim(
            {}, [](sim::Simulator& s) { s.analogInstruments().setResultDelayMs(kSweepMs); });
        if (!sim.ready(state)) return;
        Device& device = *sim.device;
        WholeClassification screen;
        jobdb::SequenceResults results;
        Observable changed;
        CountingWorker worker;
        SeqClassifyPass pass(screen, worker,
                             SeqClassifyPass::Parts{device.dmm, device.fdr, device.fdrSweep, device.wireMap,
                                                    device.modeSelect, device.volume, results, changed});
        benchsim::RunBody body;
        body.run = [&] { pass.run(); };
        // The smoke run only shows that the pass runs to its end: its waits are cut short.
        DmmPass::setWaitDivisor(benchsmoke::pick(1u, 20u));
        for (auto _ : state) {
            worker.waitedMs = 0;
            sim.simulator.frameLog().clear();
            const auto begin = std::chrono::steady_clock::now();
            if (!benchsim::runToEnd(worker, body, 600000)) {
                state.SkipWithError("the run did not end");
                break;
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            const double confirmation = benchdmm::confirmationPollSeconds(
                sim.simulator.frameLog().entries(), device.wirePairs.plusHW() != 0, device.dmm.getSettling(),
                DmmPass::waitDivisor());
            state.counters["confirmation_waits_s"] = confirmation;
            benchref::report(state, "wall_s", seconds, "prescribed_waits_s",
                             double(worker.waitedMs.load()) / 1000.0 - confirmation);
        }
        DmmPass::setWaitDivisor(1);
    }
    FdrScalarResult.set(-1, 0);
}
BENCHMARK(BM_SeqClassifyPass)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
