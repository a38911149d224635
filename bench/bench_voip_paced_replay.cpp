// A paced replay (QuickScan off) against the span the capture recorded: captures of evenly spaced RTP
// records (six G.711 streams) at 1,000 to 20,000 records a second, the 12.96 s capture of 20,000
// records among them, each replayed whole on the host's clock. The counters give the replay's wall time,
// the recorded span (the floor) and their ratio (aim: within 2 %), with the spread of the iterations'
// ratios.

#include "bench/BenchReference.h"
#include "bench/BenchSmoke.h"
#include "bench/BenchVoipScreen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using benchvoip::NullScreen;
using benchvoip::rtpFrame;

// `records` records `gapUs` apart, written once per name in a folder of the process's own.
std::filesystem::path evenCapture(std::uint32_t records, std::uint32_t gapUs) {
    static const BenchTempDir folder;
    const auto p = folder.path / ("paced-" + std::to_string(records) + "-" + std::to_string(gapUs) + ".pcap");
    if (std::filesystem::exists(p)) return p;
    voip::PcapWriter writer;
    writer.open(p);
    for (std::uint32_t i = 0; i < records; ++i) {
        const auto frame = rtpFrame(static_cast<int>(i % 6), i / 6);
        const std::uint64_t us = std::uint64_t(i) * gapUs;
        std::uint8_t header[20];
        voip::writeRecordHeader(header,
                                {std::uint32_t(1700000000 + us / 1000000), std::uint32_t(us % 1000000),
                                 std::uint32_t(frame.size()), std::uint32_t(frame.size())});
        writer.write(header, frame.data(), std::uint32_t(frame.size()));
    }
    writer.close();
    return p;
}

// Arguments: the records, and the gap between two in µs.
void BM_PacedReplayAgainstTheRecordedSpan(benchmark::State& state) {
    const auto records = benchsmoke::pick(static_cast<std::uint32_t>(state.range(0)), 200u);
    const auto gapUs = static_cast<std::uint32_t>(state.range(1));
    const auto file = evenCapture(records, gapUs);
    const double span = (records - 1) * (gapUs / 1e6);
    double total = 0.0;
    std::vector<double> ratios;
    for (auto _ : state) {
        auto tables = std::make_unique<voip::VoipTables>();
        voip::VoipOptions options;
        NullScreen screen;
        voip::PcapReader reader;
        voip::VoipCaptureWorker worker(*tables, options, screen);
        options.quickScan = false;
        options.replaying = true;
        options.receiving = true;
        reader.open(file);
        worker.setReader(&reader);
        const auto start = benchref::Clock::now();
        worker.run();
        const double wall = benchref::secondsSince(start);
        if (tables->packetsSeen != records) {
            state.SkipWithError("the replay did not take every record");
            return;
        }
        state.SetIterationTime(wall);
        total += wall;
        ratios.push_back(wall / span);
    }
    state.counters["records/s"] = 1e6 / gapUs;
    benchref::report(state, "replay_s", total / static_cast<double>(state.iterations()), "recorded_span_s",
                     span);
    benchref::reportSpread(state, "ratio", ratios);
}
BENCHMARK(BM_PacedReplayAgainstTheRecordedSpan)
    ->Args({5000, 1000}) // 1,000 records a second
    ->Args({20000, 648}) // 20,000 records over 12.96 s
    ->Args({20000, 100}) // 10,000 a second
    ->Args({20000, 50})  // 20,000 a second
    ->Iterations(benchsmoke::iterations(3))
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
