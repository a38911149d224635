// Requests through the host's links, the pseudo-terminals and the board simulator: round trips per
// second, and with the simulator pacing its replies at 115200 baud, the payload rate as a fraction of
// the 11,520 bytes a second the line can carry (10 bits a byte).

#include "core/boards/shared/BoardIdentity.h"
#include "tests/sim_link/EchoFeature.h"
#include "tests/sim_link/SimLinkFixture.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kLineBytesPerSecond = 11520.0;

void BM_RoundTripSetByte(benchmark::State& state) {
    SimLinks links;
    std::string error;
    if (!links.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    EchoFeature audio(links.analogPbx, AnalogPbxComm::kPbxBoard, 22, 23);
    std::uint8_t value = 0;
    for (auto _ : state) {
        if (!audio.set({++value}, 5, nullptr, 400)) state.SkipWithError("request failed");
    }
    state.counters["round_trips"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoundTripSetByte)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_RoundTripIdentification(benchmark::State& state) {
    SimLinks links;
    std::string error;
    if (!links.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BoardIdentity analog(links.analogPbx, BoardIdentity::Board::Analog);
    std::string text;
    for (auto _ : state) {
        if (!analog.queryId(text, 5, nullptr)) state.SkipWithError("request failed");
    }
    state.counters["round_trips"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoundTripIdentification)->UseRealTime()->Unit(benchmark::kMicrosecond);

// PBX information block reads of `count` bytes (command 35) with the replies paced at 115200 baud.
void BM_PacedBlockRead(benchmark::State& state) {
    sim::SimulatorOptions options;
    options.com7Faults.pace = true;
    SimLinks links(options);
    std::string error;
    if (!links.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto count = static_cast<std::uint16_t>(state.range(0));
    EchoFeature info(links.analogPbx, AnalogPbxComm::kPbxBoard, 34, 35);
    const EchoFeature::Bytes request = {0, 0, static_cast<std::uint8_t>(count >> 8),
                                        static_cast<std::uint8_t>(count)};
    for (auto _ : state) {
        if (!info.query(request, 5, nullptr, 1000)) state.SkipWithError("request failed");
    }
    const double payload = static_cast<double>(state.iterations()) * count;
    state.SetBytesProcessed(static_cast<std::int64_t>(payload));
    state.counters["round_trips"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["line_fraction"] =
        benchmark::Counter(payload / kLineBytesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PacedBlockRead)->Arg(64)->Arg(256)->Arg(1024)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
