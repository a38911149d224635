// The benchmark programs' main against a case that cannot measure, beside one that does: the program
// ends with status 1 and names the failed case with its reason (bench/CMakeLists.txt runs it).
#include <benchmark/benchmark.h>

namespace {

void BM_Measures(benchmark::State& state) {
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(++n);
}
BENCHMARK(BM_Measures)->Iterations(1);

void BM_CannotMeasure(benchmark::State& state) {
    for (auto _ : state) {
        state.SkipWithError("nothing to measure here");
        break;
    }
}
BENCHMARK(BM_CannotMeasure)->Iterations(1);

} // namespace
