// A full DMM pass (all six functions, auto-ranging, over the 28 pairs of the eight wires) against the
// simulator's default line, with the line paced at 115200 baud. Reported as wall time and as a ratio to
// the waits the boards prescribe, the pass's lower bound: the settle and poll waits the measurement loops
// ask, less the polls the reply confirmation adds (AnalogDMM::confirmationWaitMs).
#include "bench/BenchReference.h"

#include "core/boards/analog/AnalogDMM.h"
#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogFDRResult.h"
#include "core/boards/analog/AnalogFDRSweep.h"
#include "core/boards/analog/FDRSweepConfig.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "sim/Simulator.h"

#include "platform/base/Event.h"

#include "bench/BenchSmoke.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace {

struct CountingWorker : StopCheck {
    plat::Event stop{plat::Event::Reset::Manual, false};
    std::uint64_t waitedMs = 0;
    bool shouldStop(std::uint32_t timeoutMs) override {
        waitedMs += timeoutMs;
        return stop.wait(timeoutMs);
    }
};

void BM_DmmPassOver28Pairs(benchmark::State& state) {
    sim::SimulatorOptions options;
    options.com7Faults.pace = true;
    sim::Simulator simulator(options);
    if (!simulator.start()) {
        state.SkipWithError(simulator.error().c_str());
        return;
    }
    SerialPortMap::set("COM7:", simulator.com7Path());
    AnalogPbxComm link;
    if (!link.open()) {
        state.SkipWithError("COM7 did not open");
        return;
    }
    {
        FDRSweepConfig sweepConfig;
        AnalogFDR fdr(sweepConfig);
        WirePairSelection selection(link);
        AnalogFDRSweep sweep(link, selection, fdr);
        AnalogFDRResult result(link, fdr);
        AnalogDMM dmm(link, selection, sweep, fdr, sweepConfig);
        for (auto _ : state) {
            CountingWorker worker;
            const AnalogDMM::Worker w{worker, &worker.stop};
            int failures = 0;
            const std::uint64_t confirmationBefore = dmm.confirmationWaitMs();
            const auto begin = std::chrono::steady_clock::now();
            // The smoke run measures the first pair alone.
            const std::uint8_t wires = benchsmoke::pick<std::uint8_t>(8, 2);
            for (std::uint8_t a = 1; a <= wires; ++a) {
                for (std::uint8_t b = a + 1; b <= wires; ++b) {
                    using F = DmmFunction;
                    for (DmmFunction f : {F::Vdc, F::Vac, F::Res, F::Cap, F::Idc, F::Iac})
                        failures += !dmm.measure(f, a, b, w, std::nullopt).has_value();
                }
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            const double confirmation = double(dmm.confirmationWaitMs() - confirmationBefore) / 1000.0;
            const double prescribed = double(worker.waitedMs) / 1000.0 - confirmation;
            state.counters["failures"] = failures;
            state.counters["confirmation_waits_s"] = confirmation;
            benchref::report(state, "wall_s", seconds, "prescribed_s", prescribed);
        }
    }
    link.close();
    SerialPortMap::clear();
}
BENCHMARK(BM_DmmPassOver28Pairs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
