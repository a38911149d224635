// The sequence classification's line-balance pass over all 28 pairs against the simulator, whose
// board answers each sweep 10 ms after its set-up. Its lower bound from the screen's own times: each
// pair is polled at least once (200 ms) before its scalar is seen, and the pass ends with a 300 ms
// pause; both divided by the wait divisor (the argument). Reported as wall time and as the ratio to
// that bound.
#include "passes/classify/SeqClassifyPass.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceResults.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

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

struct Body : ThreadProxy {
    SeqClassifyPass* pass = nullptr;
    void proxyThreadProc(std::uintptr_t) override { pass->run(); }
};

void BM_SeqBalancePass(benchmark::State& state) {
    const auto divisor = static_cast<std::uint32_t>(state.range(0));
    sim::Simulator simulator;
    if (!simulator.start()) {
        state.SkipWithError(simulator.error().c_str());
        return;
    }
    std::string error;
    simulator.lineModel().parse("balance pair=*-* value=250 form=scalar\n", error);
    simulator.analogInstruments().setResultDelayMs(10);
    SerialPortMap::set("COM6:", simulator.com6Path());
    SerialPortMap::set("COM7:", simulator.com7Path());
    SmcComm smc;
    AnalogPbxComm com7;
    {
        Device device(smc, com7);
        if (!smc.open() || !com7.open()) {
            state.SkipWithError("the links did not open");
            return;
        }
        DmmPass::setWaitDivisor(divisor);
        BalanceOnly screen;
        jobdb::SequenceResults results;
        Observable changed;
        WorkerThread worker;
        SeqClassifyPass pass(screen, worker,
                             SeqClassifyPass::Parts{device.dmm, device.fdr, device.fdrSweep, device.wireMap,
                                                    device.modeSelect, device.volume, results, changed});
        Body body;
        body.pass = &pass;
        const double lowerBound =
            (28.0 * LineBalanceMeter::kPollMs + SeqClassifyPass::kAfterPassMs) / divisor / 1000.0;
        for (auto _ : state) {
            const auto begin = std::chrono::steady_clock::now();
            if (worker.start(&body, 0, 3000) != 1 || !worker.waitDone(120000)) {
                state.SkipWithError("the run did not end");
                break;
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            state.counters["lower_bound_s"] = lowerBound;
            state.counters["ratio"] = seconds / lowerBound;
        }
        DmmPass::setWaitDivisor(1);
    }
    smc.close();
    com7.close();
    SerialPortMap::clear();
    FdrScalarResult.set(-1, 0);
}
BENCHMARK(BM_SeqBalancePass)->Arg(1)->Arg(20)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
