// Notify fan-out: one change delivered to 1, 10 and 100 direct observers, against a minimal thread-safe
// subject doing the same work: a mutex-guarded copy of its observer list, then each observer's update
// called in a plain loop.
#include "bench/BenchReference.h"
#include "core/model/ObservableValues.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {
struct Sink : Observer {
    std::int64_t seen = 0;
    void update(std::int32_t id) override { seen += id; }
};

// The reference: the least a subject that observers may join and leave from any thread does per change.
// A subject is built apart from its observers, so its calls are true virtual calls: the compiler is not
// let guess the one observer type of this file and inline its update.
#if defined(__GNUC__) && !defined(__clang__)
#define VORNE_REAL_VIRTUAL_CALLS [[gnu::optimize("no-devirtualize-speculatively")]]
#else
#define VORNE_REAL_VIRTUAL_CALLS
#endif
class MinimalSubject {
public:
    void attach(Observer* o) {
        std::lock_guard lock(mutex_);
        observers_.push_back(o);
    }
    VORNE_REAL_VIRTUAL_CALLS void set(std::int32_t v) {
        if (value_.exchange(v) == v) return;
        std::vector<Observer*> copy;
        {
            std::lock_guard lock(mutex_);
            copy = observers_;
        }
        for (Observer* o : copy)
            o->update(1);
    }

private:
    std::atomic<std::int32_t> value_{0};
    std::mutex mutex_;
    std::vector<Observer*> observers_;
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
    MinimalSubject minimal;
    for (auto& s : sinks)
        minimal.attach(&s);
    v = 0;
    start = benchref::Clock::now();
    for (std::int64_t i = 0; i < state.iterations(); ++i)
        minimal.set(++v);
    const double reference = benchref::secondsSince(start);
    const double n = static_cast<double>(state.iterations());
    benchref::report(state, "notify_ns", 1e9 * ours / n, "minimal_subject_ns", 1e9 * reference / n);
    for (auto& s : sinks)
        value.detach(&s);
}
BENCHMARK(BM_NotifyFanOut)->Arg(1)->Arg(10)->Arg(100);
