// The sequence audio passes (every pair of the eight wires, analog: 30 cycles of 100 ms, digital: 50
// cycles of 100 ms) and the manual all-pairs pass (1 s dwell a pair) against the simulator with the
// wait divisor (the counter "divisor") applied, each reported as wall time and as a ratio to the same
// work's floor:
// - sequence: the prescribed cycles and the pause after the pass, divided, plus the line round trips
//   each pair makes (pair, source and mode set-ups), which no divisor shortens: timed on their own, the
//   same commands for the 28 pairs right before the pass;
// - manual (undivided and divided by 10): the waits the pass must make, counted as it makes them: per
//   pair the pair switch's wait for the matrix to confirm (or, where longer, the line audio's time, on
//   average, until the buffer being recorded at the switch ends), and the polls until the dwell is
//   over; then the pause after the pass.
#include "passes/audio/AudioPass.h"
#include "passes/audio/SeqAudioPass.h"
#include "passes/common/DividedWaits.h"

#include "core/audio/AudioInput.h"
#include "core/audio/WaveInCapture.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"
#include "platform/base/AudioSourceFactory.h"
#include "sim/Simulator.h"

#include "bench/BenchReference.h"
#include "bench/BenchSmoke.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

// The smoke run divides every wait by 100, its own as the manual pass's.
const std::uint32_t kSequenceDivisor = benchsmoke::pick(10u, 100u);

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

// A wait as the pass makes it: divided, at least 1 ms.
double divided(std::uint32_t ms, std::uint32_t divisor) {
    return std::max<double>(1, ms / divisor);
}

// The same board commands a sequence pass makes for each of the 28 pairs, timed on their own (ms).
double pairSetUpsMs(Device& d, bool digital) {
    const auto start = benchref::Clock::now();
    for (int index = 0; index < WireMap::kPairs; ++index) {
        std::uint8_t a = 0, b = 0;
        if (!d.wireMap.pairToWires(index, &a, &b) || !d.wireMap.arePairWiresAvailable(a, b)) continue;
        d.wirePairs.write(a, b, SeqAudioPass::kTries, nullptr);
        std::uint8_t mode = 0, level = 0;
        d.modeSelect.getMode(mode, level);
        const auto analog = static_cast<std::uint8_t>(mode & ~AnalogModeSelect::kPairSelect);
        if (digital) {
            const std::uint8_t lowered = SeqAudioPass::digitalLevel(level);
            d.modeSelect.setMode(analog, lowered, SeqAudioPass::kTries, nullptr);
            d.modeSelect.setMode(static_cast<std::uint8_t>((analog & SeqAudioPass::kDigitalKeep) |
                                                           SeqAudioPass::kDigitalBits),
                                 lowered, SeqAudioPass::kTries, nullptr);
            d.audioSource.set(1, SeqAudioPass::kTries, nullptr);
        } else {
            d.audioSource.set(0, SeqAudioPass::kTries, nullptr);
            d.modeSelect.setMode(analog, level, SeqAudioPass::kTries, nullptr);
        }
    }
    // A digital pass puts the mode back at its end.
    if (digital) {
        std::uint8_t mode = 0, level = 0;
        d.modeSelect.getMode(mode, level);
        d.modeSelect.setMode(mode, level, SeqAudioPass::kTries, nullptr);
    }
    return 1000 * benchref::secondsSince(start);
}

// The waits of a manual pass over all 28 pairs: per pair the switch's wait for the matrix to confirm
// the new pair, then the polls until the dwell is over; the pause after the pass.
double manualWaitsMs(std::uint32_t divisor) {
    const double poll = divided(AudioPass::kPollMs, divisor);
    const double dwell = AudioPass::kDwellMs / divisor;
    double polls = 0;
    while (polls * poll < dwell)
        ++polls;
    // The meters start after the buffer being recorded when the board reported the pair: the line audio
    // ends one every 1,024 samples, which no divisor shortens, half a buffer after the report on average.
    // The switch's wait runs meanwhile.
    const double buffer = 1000.0 * WaveInCapture::kBufferSize / AudioInput::kSampleRate;
    const double switched = std::max(divided(WirePairSelection::kSyncResendMs, divisor), buffer / 2);
    return 28 * (switched + polls * poll) + divided(AudioPass::kAfterPassMs, divisor);
}

struct Body : ThreadProxy {
    std::function<void()> run;
    void proxyThreadProc(std::uintptr_t) override { run(); }
};

// Runs `pass` once per iteration on a device over the simulator and reports it against the reference,
// taken (in ms, undivided waits already divided) right before each run.
void measure(benchmark::State& state, std::uint32_t divisor, const std::function<double(Device&)>& referenceMs,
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
    DividedWaits::setDivisor(divisor);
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
            state.PauseTiming();
            const double bound = referenceMs(device);
            state.ResumeTiming();
            const auto begin = std::chrono::steady_clock::now();
            if (worker.start(&body, 0, 3000) != 1 || !worker.waitDone(600000)) {
                state.SkipWithError("the pass did not end");
                break;
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            state.counters["divisor"] = divisor;
            benchref::report(state, "pass_ms", ms, "floor_ms", bound);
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
    const double prescribed = 28 * cycles * divided(static_cast<std::uint32_t>(cycleMs), kSequenceDivisor) +
                              divided(SeqAudioPass::kAfterPassMs, kSequenceDivisor);
    measure(state, kSequenceDivisor, [&](Device& d) { return prescribed + pairSetUpsMs(d, digital); }, [&](Device& d, WorkerThread& worker) -> std::function<void()> {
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
    const auto divisor = benchsmoke::pick(static_cast<std::uint32_t>(state.range(0)), 100u);
    measure(state, divisor, [divisor](Device&) { return manualWaitsMs(divisor); }, [&](Device& d, WorkerThread& worker) -> std::function<void()> {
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
BENCHMARK(BM_ManualAudioAllPairs)->Arg(1)->Arg(10)->ArgName("divisor")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
