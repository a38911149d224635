// Notify fan-out: one change delivered to 1, 10 and 100 direct observers.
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
    for (auto _ : state)
        value.set(++v, 1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (auto& s : sinks)
        value.detach(&s);
}
BENCHMARK(BM_NotifyFanOut)->Arg(1)->Arg(10)->Arg(100);
