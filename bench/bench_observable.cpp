// Notify fan-out: one change delivered to 1, 10 and 100 direct observers, against a minimal program:
// the same observers' update called in a plain loop.
#include "bench/BenchReference.h"
#include "core/model/ObservableValues.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
struct Sink : Observer {
    std::int64_t seen = 0;
    void update(std::int32_t id) override { seen += id; }
};
} // namespace

static void BM_NotifyFanOut(benchmark::State& state) {
    ObservableInt value;
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    for (auto& s : sinks)
        value.attach(&s, 1, 0);
    std::int32_t v = 0;
    auto start = benchref::Clock::now();
    for (auto _ : state)
        value.set(++v, 1);
    const double ours = benchref::secondsSince(start);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::vector<Observer*> plain;
    for (auto& s : sinks)
        plain.push_back(&s);
    start = benchref::Clock::now();
    for (std::int64_t i = 0; i < state.iterations(); ++i)
        for (Observer* o : plain) {
            benchmark::DoNotOptimize(o);
            o->update(1);
        }
    const double minimal = benchref::secondsSince(start);
    const double n = static_cast<double>(state.iterations());
    benchref::report(state, "notify_ns", 1e9 * ours / n, "minimal_loop_ns", 1e9 * minimal / n);
    for (auto& s : sinks)
        value.detach(&s);
}
BENCHMARK(BM_NotifyFanOut)->Arg(1)->Arg(10)->Arg(100);
