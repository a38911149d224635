// FDR processing of one trace: correction of 1,024 points, the 1,024-point inverse transform and the
// 512-point impedance trace, with the factory standards loaded; the reference is a 60 Hz screen's
// frame budget, within which a trace must be ready to be drawn.
#include "bench/BenchReference.h"
#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/FDRSweepConfig.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Sets the global FdrMode to mode and hands both byte arrays to the FDR, using a's size for both,
// before processing them. Each call therefore depends on the mode chosen just before it.
void feed(AnalogFDR& fdr, int mode, const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    FdrMode.set(static_cast<std::uint8_t>(mode), 0);
    fdr.setRaw(a.data(), b.data(), a.size(), 0);
    fdr.processResults();
}

void BM_FdrTrace(benchmark::State& state) {
    FDRSweepConfig sweepConfig;
    AnalogFDR fdr{sweepConfig};
    // Modes 1, 2 and 3 are each fed once, before timing, with flat traces (every point 228, 28 and
    // 128 respectively, imaginary part 128). The timed mode-0 traces are then processed with those
    // loaded.
    const std::vector<std::uint8_t> imag(1024, 128);
    feed(fdr, 1, std::vector<std::uint8_t>(1024, 228), imag);
    feed(fdr, 2, std::vector<std::uint8_t>(1024, 28), imag);
    feed(fdr, 3, std::vector<std::uint8_t>(1024, 128), imag);
    std::vector<std::uint8_t> a(1024), b(1024);
    // A tone of 81.5 cycles over the 1,024 points with amplitude 40 around 128. Every byte stays
    // within 88 to 168, so the casts never wrap.
    for (std::size_t k = 0; k < 1024; ++k) {
        const double phase = -2.0 * M_PI * 81.5 * double(k) / 1024.0;
        a[k] = static_cast<std::uint8_t>(128 + std::lround(40 * std::cos(phase)));
        b[k] = static_cast<std::uint8_t>(128 + std::lround(40 * std::sin(phase)));
    }
    // Timed around the whole loop and then divided by the iteration count, so trace_ms includes
    // the loop's own overhead.
    const auto start = benchref::Clock::now();
    for (auto _ : state) {
        feed(fdr, 0, a, b);
        std::size_t n;
        benchmark::DoNotOptimize(fdr.get80KTrace(n));
    }
    const double perTrace = benchref::secondsSince(start) / static_cast<double>(state.iterations());
    benchref::report(state, "trace_ms", 1000 * perTrace, "frame_budget_ms",
                     1000 * benchref::kFrameBudgetSeconds);
}
BENCHMARK(BM_FdrTrace);

void BM_Fft1024(benchmark::State& state) {
    std::vector<AnalogFDR::Complex> in(1024), out(1024);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = {std::sin(0.1 * i), std::cos(0.3 * i)};
    const auto start = benchref::Clock::now();
    for (auto _ : state) {
        AnalogFDR::fft(true, 1024, in.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    const double perTransform = benchref::secondsSince(start) / static_cast<double>(state.iterations());
    benchref::report(state, "fft_ms", 1000 * perTransform, "frame_budget_ms",
                     1000 * benchref::kFrameBudgetSeconds);
}
BENCHMARK(BM_Fft1024);

} // namespace
