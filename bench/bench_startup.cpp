// Start-up against the simulator (unpaced and with both links paced at 115200 baud) until "Starting
// application ...", and flashing a 256 KB image through the paced simulator's boot loader.
// Start-up's reference is the same work's floor: paced, the line's time for every frame the boards and
// the host exchanged in it; and the waits start-up must make (the settle after the always-run steps and the
// check each port's open makes that its reader keeps running).
// Flashing's reference is the protocol's ceiling: every record a write frame (address and data) answered
// by its acknowledgement (address and status), both at the line's rate, plus the two resets' waits (into
// the boot loader and back to the application).

#include "bench/BenchReference.h"
#include "bench/BenchSim.h"
#include "bench/BenchSmoke.h"
#include "core/comm/SerialPortMap.h"
#include "core/startup/Device.h"
#include "core/startup/FirmwareUpdate.h"
#include "core/startup/StartupSequence.h"
#include "core/startup/StartupThread.h"
#include "platform/base/AudioSourceFactory.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Event.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

namespace {

class Body : public StartupSteps {
public:
    explicit Body(std::function<void(StartupThread&)> f) : f_(std::move(f)) {}
    void startUp(StartupThread& w) override {
        f_(w);
        done.set();
    }
    void shutDown(StartupThread&) override {}
    plat::Event done{plat::Event::Reset::Manual, false};

private:
    std::function<void(StartupThread&)> f_;
};

// The simulator, paced or not, over a device root of the bench's own.
struct Bench : benchsim::SimulatorRoot {
    explicit Bench(bool pace) : SimulatorRoot("vorne-bench-", options(pace)) {}
    static sim::SimulatorOptions options(bool pace) {
        sim::SimulatorOptions o;
        o.com6Faults.pace = pace;
        o.com7Faults.pace = pace;
        return o;
    }
};

// An opened port checks this long that its reader did not end at once; start-up opens both links.
constexpr double kPortOpenCheckMs = 100;

void BM_Startup(benchmark::State& state) {
    const bool paced = state.range(0) != 0;
    Bench bench(paced);
    double ours = 0, line = 0;
    for (auto _ : state) {
        bench.simulator.frameLog().clear();
        const auto start = benchref::Clock::now();
        SmcComm smc;
        AnalogPbxComm analogPbx;
        Device device(smc, analogPbx);
        StartupThread worker;
        auto steps = std::make_shared<StartupSequence>(device);
        worker.setSteps(steps);
        worker.start(nullptr, 0, 0);
        while (!worker.finished())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ours += benchref::secondsSince(start);
        state.PauseTiming();
        worker.stop(3000);
        std::size_t bytes = 0;
        for (const sim::FrameLogEntry& e : bench.simulator.frameLog().entries())
            bytes += e.length + benchref::kFrameOverhead;
        line += benchref::lineSeconds(bytes);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    const double waits = (StartupSequence::kSettleMs + 2 * kPortOpenCheckMs) / 1000.0;
    state.counters["line_ms"] = 1000 * line / n;
    // Unpaced, the simulator's links take bytes as fast as they come: the waits alone are the floor.
    const double floor = paced ? line / n + waits : waits;
    benchref::report(state, "startup_ms", 1000 * ours / n, paced ? "line_and_waits_ms" : "waits_ms", 1000 * floor);
}
BENCHMARK(BM_Startup)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(benchsmoke::iterations(3))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

std::string record(std::uint32_t address, const std::uint8_t* data, std::size_t n) {
    unsigned count = static_cast<unsigned>(n) + 4, sum = count;
    char buf[8];
    std::snprintf(buf, sizeof buf, "S2%02X", count);
    std::string line = buf;
    for (int i = 2; i >= 0; --i) {
        const unsigned b = (address >> (8 * i)) & 0xFF;
        sum += b;
        std::snprintf(buf, sizeof buf, "%02X", b);
        line += buf;
    }
    for (std::size_t i = 0; i < n; ++i) {
        sum += data[i];
        std::snprintf(buf, sizeof buf, "%02X", data[i]);
        line += buf;
    }
    std::snprintf(buf, sizeof buf, "%02X\r\n", ~sum & 0xFF);
    return line + buf;
}

void BM_FlashPaced256K(benchmark::State& state) {
    Bench bench(true);
    std::vector<std::uint8_t> image(benchsmoke::pick(256, 16) * 1024);
    std::mt19937 random(1);
    for (auto& b : image)
        b = static_cast<std::uint8_t>(random());
    std::string file;
    std::size_t lineBytes = 0;
    for (std::size_t at = 0; at < image.size(); at += 60) {
        const std::size_t n = std::min<std::size_t>(60, image.size() - at);
        file += record(static_cast<std::uint32_t>(at), image.data() + at, n);
        // The write (address and data) and its acknowledgement (address and status), each one frame.
        lineBytes += (3 + n + benchref::kFrameOverhead) + (4 + benchref::kFrameOverhead);
    }
    const double lineSeconds = benchref::lineSeconds(lineBytes);
    const double ceilingSeconds = lineSeconds + 2 * FirmwareUpdate::kResetWaitMs / 1000.0;
    SmcComm smc;
    AnalogPbxComm analogPbx;
    smc.open();
    analogPbx.open();
    Device device(smc, analogPbx);
    for (auto _ : state) {
        bench.fs->writeFile("\\kzo\\AUC.UPD.0200", file.data(), file.size());
        device.analogUpdate.setFileName("\\kzo\\AUC.UPD.0200");
        StartupThread worker;
        auto body = std::make_shared<Body>([&](StartupThread& w) {
            device.analogUpdate.setCancel(&w.stopEvent());
            FirmwareUpdate(w).flashBoard(device.analogUpdate);
        });
        worker.setSteps(body);
        const auto start = std::chrono::steady_clock::now();
        worker.start(nullptr, 0, 0);
        body->done.wait(plat::kInfinite);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchref::report(state, "flash_s", seconds, "protocol_s", ceilingSeconds);
        worker.stop(3000);
    }
    state.counters["line_s"] = lineSeconds;
}
BENCHMARK(BM_FlashPaced256K)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
