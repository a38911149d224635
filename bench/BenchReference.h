#pragma once
// Every benchmark prints its own figure beside a reference and the ratio of the two, so a reader sees
// at once whether a figure is good: the line's capacity, the waits the boards prescribe, the screen's
// frame budget, or a minimal program doing the same work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace benchref {

// The links run at 115200 baud, 10 bits a byte on the line.
inline constexpr double kLineBytesPerSecond = 115200.0 / 10.0;
// A frame on the line: "HC", board, code, two length bytes and the sum around its data.
inline constexpr std::size_t kFrameOverhead = 7;
// One frame of a 60 Hz screen.
inline constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

inline double lineSeconds(std::size_t bytes) {
    return static_cast<double>(bytes) / kLineBytesPerSecond;
}

using Clock = std::chrono::steady_clock;
inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Prints "<name>" (ours), "ref_<reference>" and "ratio" = ours / reference, in the unit given.
inline void report(benchmark::State& state, const std::string& name, double ours,
                   const std::string& reference, double referenceValue) {
    state.counters[name] = ours;
    state.counters["ref_" + reference] = referenceValue;
    state.counters["ratio"] = referenceValue > 0 ? ours / referenceValue : 0;
}

// Prints "<name>_min", "<name>_median" and "<name>_max" of one figure taken once an iteration (the
// ratio of each iteration's two sides, say): a single mean hides how far load moved it.
inline void reportSpread(benchmark::State& state, const std::string& name, std::vector<double> values) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    state.counters[name + "_min"] = values.front();
    state.counters[name + "_median"] = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    state.counters[name + "_max"] = values.back();
}

} // namespace benchref
