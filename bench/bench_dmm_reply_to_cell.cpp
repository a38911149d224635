// From a DMM reply to the value stored: the reply is parsed on the link's reader thread into the VDC
// reading, the DMM run's measurement loop finds it at its next poll and stores the cell in the manual
// results (event 60, and the stored row told to the screen). Measured per cell of a continuous VDC run
// on the simulator's telephone pair; the run's own waits either as in the program (divisor 1) or
// shortened as in the tests (divisor 30). The poll interval, not the code, is what the figure shows:
// the reference is the run's prescribed wait after a measurement (DmmPass::kAfterFunctionMs / divisor).
#include "passes/dmm/DmmPass.h"

#include "bench/BenchReference.h"
#include "bench/BenchSmoke.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/codecs/DmmCodes.h"
#include "core/comm/SerialPortMap.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

// Notes when a reading arrives: the reader thread calls it as the reply is parsed.
struct ReplyClock : Observer {
    AnalogDMMReading& reading;
    std::atomic<Clock::rep> last{0};
    explicit ReplyClock(AnalogDMMReading& r) : reading(r) {}
    void update(std::int32_t) override {
        if (!(reading.get().flags & dmm::kPending)) last = Clock::now().time_since_epoch().count();
    }
};

struct BenchScreen : DmmPass::Screen {
    std::mutex mutex;
    std::condition_variable stored;
    std::uint64_t cells = 0;
    Clock::time_point lastStored;

    std::uint8_t testCode() const override { return DmmPass::testOf(DmmFunction::Vdc); }
    std::uint8_t rangeCode() const override { return 3; }
    std::uint16_t testPair() const override { return 0x0405; }
    void setTestPair(std::uint16_t) override {}
    std::uint8_t pairsMode() const override { return DmmPass::kSinglePair; }
    bool continuousMode() const override { return true; }
    bool isPairModeReady() const override { return true; }
    bool isAllSelected() const override { return false; }
    bool debugOutput() const override { return false; }
    void rowStored(DmmList, int) override {
        std::lock_guard lock(mutex);
        ++cells;
        lastStored = Clock::now();
        stored.notify_all();
    }
    void finished() override {}
};

struct Body : ThreadProxy {
    DmmPass* pass = nullptr;
    void proxyThreadProc(std::uintptr_t) override { pass->run(); }
};

void BM_DmmReplyToStoredCell(benchmark::State& state) {
    sim::Simulator simulator;
    if (!simulator.start()) {
        state.SkipWithError(simulator.error().c_str());
        return;
    }
    SerialPortMap::set("COM6:", simulator.com6Path());
    SerialPortMap::set("COM7:", simulator.com7Path());
    SmcComm smc;
    AnalogPbxComm com7;
    {
        Device device(smc, com7);
        if (!smc.open() || !com7.open()) {
            state.SkipWithError("the simulator's links did not open");
            return;
        }
        device.wirePairs.applyHardwareVersion('G');
        jobdb::ManualResults results;
        BenchScreen screen;
        WorkerThread worker;
        DmmPass pass(screen, worker,
                     {device.dmm, device.wirePairs, device.wireMap, device.balancedPairs, device.modeSelect,
                      device.volume, results});
        ReplyClock replies(device.dmm.reading(DmmFunction::Vdc));
        device.dmm.reading(DmmFunction::Vdc).attach(&replies, 7, 0);
        DmmPass::setWaitDivisor(static_cast<std::uint32_t>(state.range(0)));
        Body body;
        body.pass = &pass;
        worker.start(&body, 0, 3000);
        std::uint64_t seen = 0;
        {
            // The first cell includes connecting the pair; start from the second.
            std::unique_lock lock(screen.mutex);
            screen.stored.wait(lock, [&] { return screen.cells > 0; });
            seen = screen.cells;
        }
        double total = 0;
        for (auto _ : state) {
            std::unique_lock lock(screen.mutex);
            screen.stored.wait(lock, [&] { return screen.cells > seen; });
            seen = screen.cells;
            const Clock::time_point reply{Clock::duration(replies.last.load())};
            const double latency = std::chrono::duration<double>(screen.lastStored - reply).count();
            total += latency;
            state.SetIterationTime(latency);
        }
        const double prescribed =
            static_cast<double>(DmmPass::kAfterFunctionMs) / static_cast<double>(state.range(0));
        benchref::report(state, "reply_to_cell_ms", 1000 * total / static_cast<double>(state.iterations()),
                         "prescribed_wait_ms", prescribed);
        worker.stop(3000);
        device.dmm.reading(DmmFunction::Vdc).detach(&replies);
        DmmPass::setWaitDivisor(1);
        smc.close();
        com7.close();
    }
    SerialPortMap::clear();
}
BENCHMARK(BM_DmmReplyToStoredCell)
    ->Arg(1)
    ->Arg(30)
    ->Iterations(benchsmoke::iterations(10))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
