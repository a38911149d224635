#pragma once
// The smoke run: CTest runs every benchmark program once (label bench) with VORNE_BENCH_SMOKE set, so a
// benchmark that no longer runs to its end, or that a sanitizer faults, fails the tests. Then each case
// runs once over a short piece of its work and its figures mean nothing. A benchmark whose work takes
// long takes its size through pick() and its iteration count through iterations().

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace benchsmoke {

inline bool on() {
    static const bool smoke = std::getenv("VORNE_BENCH_SMOKE") != nullptr;
    return smoke;
}

// The full run's value, or the smoke run's.
template <class T> T pick(T full, T smoke) {
    return on() ? smoke : full;
}

// A case's iterations as registered: one in the smoke run.
inline benchmark::IterationCount iterations(benchmark::IterationCount full) {
    return on() ? 1 : full;
}

} // namespace benchsmoke
