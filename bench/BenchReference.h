#pragma once
// Every benchmark prints its own figure beside a reference and the ratio of the two, so a reader sees
// at once whether a figure is good: the line's capacity, the waits the boards prescribe, the screen's
// frame budget, or a minimal program doing the same work.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <string>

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

} // namespace benchref
