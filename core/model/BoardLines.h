#pragma once
// The boards a piece of board work talks to, as a set: each board has a line of work of its own
// (BoardScheduler), so work for one board never waits behind another board's tries.

#include <array>
#include <cstdint>

namespace BoardLines {
enum Line : unsigned {
    kSmc = 1u << 0,
    kAnalog = 1u << 1,
    kPbx = 1u << 2,
};
inline constexpr unsigned kAll = kSmc | kAnalog | kPbx;
// Each board once, in the order a screen's set-up and put-back go through them.
inline constexpr std::array<Line, 3> kEach{kSmc, kAnalog, kPbx};
inline constexpr std::size_t kCount = kEach.size();
// 0, 1, 2 for one line.
constexpr std::size_t index(Line line) {
    return line == kSmc ? 0 : line == kAnalog ? 1 : 2;
}
constexpr const char* name(Line line) {
    return line == kSmc ? "SMC" : line == kAnalog ? "analog" : "PBX";
}
} // namespace BoardLines
