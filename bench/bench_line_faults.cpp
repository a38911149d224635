// The links against the simulator's garbled line (a share of the boards' bytes replaced by, or preceded
// by, a random byte):
//   BM_DmmRepliesGarbled: DMM replies the host received, against the replies the line left intact
//     ((1 - rate)^14 of the 14-byte frames); a ratio near 1 means the scanner loses no good frame.
//   BM_DmmReadingsGarbled: DMM measurements (the measurement loop's polls until a reading) that end with
//     a reading within 3 s, out of 100.
//   BM_StartupGarbled: start-ups without a failed step, out of 10; each step makes at most six sends.
//     The steps that failed are printed. A reply arrives only when every one of its bytes does, so the
//     start-up's long replies (the 1,024-byte FDR calibration blocks, the 255-byte EEPROM header) set
//     the limit: (1 - rate)^1031 of a calibration block's frames arrive intact.
// The argument is the garbled share in tenths of a percent (50 = 5 %).

#include "bench/BenchSim.h"
#include "bench/BenchSmoke.h"
#include "core/boards/analog/AnalogDMM.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/ReplyParser.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/model/ThreadProxy.h"
#include "core/startup/Device.h"
#include "core/startup/StartupSequence.h"
#include "core/startup/StartupThread.h"
#include "platform/base/AudioSourceFactory.h"
#include "platform/base/DeviceFileSystem.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

double rateOf(const benchmark::State& state) {
    return static_cast<double>(state.range(0)) / 1000.0;
}

// Both lines garbled at the rate, over a device root of the bench's own.
struct Line : benchsim::SimulatorRoot {
    explicit Line(double rate) : SimulatorRoot("vorne-bench-faults-", options(rate)) {}
    static sim::SimulatorOptions options(double rate) {
        sim::SimulatorOptions o;
        o.com6Faults.garbleRate = rate;
        o.com7Faults.garbleRate = rate;
        return o;
    }
};

// Counts the DMM replies, declaring the DMM's largest reply as the DMM itself does.
class DmmReplyCounter : public ReplyParser {
public:
    int parse(std::uint8_t, std::uint16_t, const std::uint8_t*) override {
        ++count;
        return 1;
    }
    std::uint16_t largestReply(std::uint8_t) const override { return AnalogDMM::kLargestReply; }
    std::atomic<int> count{0};
};

void BM_DmmRepliesGarbled(benchmark::State& state) {
    const double rate = rateOf(state);
    Line line(rate);
    AnalogPbxComm link;
    DmmReplyCounter counter;
    link.replies(AnalogPbxComm::kAnalogBoard).setRange(28, 29, &counter);
    link.open();
    const int kQueries = benchsmoke::pick(2000, 100);
    for (auto _ : state) {
        const std::size_t before = line.simulator.analog().repliesSent();
        counter.count = 0;
        for (int i = 0; i < kQueries; ++i) {
            link.send(AnalogPbxComm::kAnalogBoard, AnalogDMM::kQuery, 0, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double sent = static_cast<double>(line.simulator.analog().repliesSent() - before);
        const double intact = std::pow(1.0 - rate, 3 + 3 + AnalogDMM::kLargestReply + 1);
        const double arrived = sent > 0 ? counter.count.load() / sent : 0;
        state.counters["arrived_pct"] = 100.0 * arrived;
        state.counters["intact_pct"] = 100.0 * intact;
        state.counters["ratio_to_intact"] = intact > 0 ? arrived / intact : 0;
    }
    link.close();
    link.replies(AnalogPbxComm::kAnalogBoard).remove(&counter);
}
BENCHMARK(BM_DmmRepliesGarbled)->Arg(0)->Arg(10)->Arg(50)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Waits that end early only at a deadline.
class Deadline : public StopCheck {
public:
    explicit Deadline(std::chrono::milliseconds within) : end_(std::chrono::steady_clock::now() + within) {}
    bool shouldStop(std::uint32_t timeoutMs) override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::this_thread::sleep_until(std::min(until, end_));
        return std::chrono::steady_clock::now() >= end_;
    }

private:
    std::chrono::steady_clock::time_point end_;
};

void BM_DmmReadingsGarbled(benchmark::State& state) {
    const double rate = rateOf(state);
    Line line(rate);
    SmcComm smc;
    AnalogPbxComm analogPbx;
    Device device(smc, analogPbx);
    smc.open();
    analogPbx.open();
    device.wirePairs.applyHardwareVersion('G');
    device.dmm.setDirectPair(0);
    const int kMeasurements = benchsmoke::pick(100, 5);
    for (auto _ : state) {
        int readings = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMeasurements; ++i) {
            Deadline within(std::chrono::milliseconds(3000));
            const auto r = device.dmm.measure(DmmFunction::Vdc, 4, 5, AnalogDMM::Worker{within, nullptr}, 3);
            readings += r.has_value() ? 1 : 0;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["readings_pct"] = 100.0 * readings / kMeasurements;
        state.counters["s_per_reading"] = seconds / kMeasurements;
    }
    analogPbx.close();
    smc.close();
}
BENCHMARK(BM_DmmReadingsGarbled)->Arg(0)->Arg(10)->Arg(50)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_StartupGarbled(benchmark::State& state) {
    const double rate = rateOf(state);
    Line line(rate);
    const int kRuns = benchsmoke::pick(10, 1);
    for (auto _ : state) {
        int clean = 0, failedSteps = 0;
        std::map<std::string, int> failedTitles;
        for (int run = 0; run < kRuns; ++run) {
            SmcComm smc;
            AnalogPbxComm analogPbx;
            Device device(smc, analogPbx);
            StartupThread worker;
            worker.setSteps(std::make_shared<StartupSequence>(device));
            worker.start(nullptr, 0, 0);
            while (!worker.finished())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const std::string log = worker.getLog();
            int failed = 0;
            for (std::size_t at = log.find("Failed"); at != std::string::npos; at = log.find("Failed", at + 1)) {
                ++failed;
                const std::size_t title = log.rfind('\n', at);
                ++failedTitles[log.substr(title == std::string::npos ? 0 : title + 1,
                                          at - (title == std::string::npos ? 0 : title + 1))];
            }
            failedSteps += failed;
            clean += failed == 0 ? 1 : 0;
            worker.stop(3000);
        }
        state.counters["clean_startups"] = clean;
        state.counters["of"] = kRuns;
        state.counters["failed_steps"] = failedSteps;
        for (const auto& [title, count] : failedTitles)
            std::fprintf(stderr, "  garbled %.1f %%: \"%sFailed\" in %d of %d start-ups\n", rate * 100,
                         title.c_str(), count, kRuns);
    }
}
BENCHMARK(BM_StartupGarbled)->Arg(0)->Arg(5)->Arg(10)->Arg(50)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
