// The sequence audio passes (every pair of the eight wires, analog: 30 cycles of 100 ms, digital: 50
// cycles of 100 ms) and the manual all-pairs pass (1 s dwell a pair) against the simulator, each
// reported as wall time and as a ratio to its lower bound: the prescribed cycles and dwells alone,
// with the simulator's wait divisor (the counter "divisor") applied to both.
#include "passes/audio/AudioPass.h"
#include "passes/audio/SeqAudioPass.h"
#include "passes/common/DividedWaits.h"

#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"
#include "platform/base/AudioSourceFactory.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

constexpr std::uint32_t kDivisor = 10;

struct SeqScreen : SeqAudioPass::Screen {
    bool digital = false;
    int stage() const override { return 1; }
    bool digitalPass() const override { return digital; }
    void pairStored(int) override {}
    void finished() override {}
};

struct ManualScreen : AudioPass::Screen {
    std::uint16_t testPair() const override { return 0x0102; }
    void setTestPair(std::uint16_t) override {}
    std::uint8_t pairsMode() const override { return AudioPass::kAllPairs; }
    bool continuousMode() const override { return false; }
    bool isPairModeReady() const override { return false; }
    bool isAllSelected() const override { return true; }
    bool readsDc() const override { return false; }
    void rowStored(AudioPass::List, int) override {}
    void finished() override {}
};

struct Body : ThreadProxy {
    std::function<void()> run;
    void proxyThreadProc(std::uintptr_t) override { run(); }
};

// Runs `pass` once per iteration on a device over the simulator and reports it against `lowerBoundMs`.
void measure(benchmark::State& state, double lowerBoundMs,
             const std::function<std::function<void()>(Device&, WorkerThread&)>& makePass) {
    sim::Simulator simulator;
    if (!simulator.start()) {
        state.SkipWithError(simulator.error().c_str());
        return;
    }
    SerialPortMap::set("COM6:", simulator.com6Path());
    SerialPortMap::set("COM7:", simulator.com7Path());
    plat::AudioSourceFactory::setSoundCardAllowed(false);
    plat::AudioSourceFactory::setSimulatorPath(simulator.audioPath());
    DividedWaits::setDivisor(kDivisor);
    SmcComm smc;
    AnalogPbxComm com7;
    {
        Device device(smc, com7);
        if (!smc.open() || !com7.open() || device.audioInput.open() != 0) {
            state.SkipWithError("the links or the line audio did not open");
            return;
        }
        WorkerThread worker;
        Body body;
        body.run = makePass(device, worker);
        for (auto _ : state) {
            const auto begin = std::chrono::steady_clock::now();
            if (worker.start(&body, 0, 3000) != 1 || !worker.waitDone(600000)) {
                state.SkipWithError("the pass did not end");
                break;
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            const double bound = lowerBoundMs / kDivisor;
            state.counters["divisor"] = kDivisor;
            state.counters["lower_bound_ms"] = bound;
            state.counters["ratio"] = ms / bound;
        }
        device.audioInput.stop();
        device.audioInput.close();
    }
    DividedWaits::setDivisor(1);
    plat::AudioSourceFactory::setSimulatorPath("");
    smc.close();
    com7.close();
    SerialPortMap::clear();
}

void BM_SeqAudioPass(benchmark::State& state) {
    const bool digital = state.range(0) != 0;
    const double cycles = digital ? SeqAudioPass::kDigitalCycles : SeqAudioPass::kAnalogCycles;
    const double cycleMs = digital ? SeqAudioPass::kDigitalCycleMs : SeqAudioPass::kCycleMs;
    jobdb::SequenceResults results;
    SeqScreen screen;
    screen.digital = digital;
    std::unique_ptr<SeqAudioPass> pass;
    measure(state, 28 * cycles * cycleMs, [&](Device& d, WorkerThread& worker) -> std::function<void()> {
        pass = std::make_unique<SeqAudioPass>(screen, worker,
                                              SeqAudioPass::Parts{d.wirePairs, d.wireMap, d.modeSelect, d.audioSource,
                                                                  d.audioInput, d.dmm, results});
        return [&pass] { pass->run(); };
    });
    pass.reset();
}
BENCHMARK(BM_SeqAudioPass)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ManualAudioAllPairs(benchmark::State& state) {
    jobdb::ManualResults results;
    ManualScreen screen;
    std::unique_ptr<AudioPass> pass;
    measure(state, 28.0 * AudioPass::kDwellMs, [&](Device& d, WorkerThread& worker) -> std::function<void()> {
        pass = std::make_unique<AudioPass>(screen, worker,
                                           AudioPass::Parts{d.wirePairs, d.wireMap, d.balancedPairs, d.audioInput,
                                                            d.dmm, results});
        return [&pass, &d] {
            d.audioInput.start();
            pass->run();
            d.audioInput.stop();
        };
    });
    pass.reset();
}
BENCHMARK(BM_ManualAudioAllPairs)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
