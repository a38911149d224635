#pragma once
// The device's millisecond tick: 32 bits, wrapping after about 49.7 days. Compare ticks only by
// unsigned difference (now - then), never by ordering.

#include <chrono>
#include <cstdint>

namespace plat {

std::uint32_t tickCount();
// The tick of a moment of the steady clock, past or future, on tickCount's scale: tickCount() is the
// tick of now. A device that stamps its data on the monotonic clock says when it happened in ticks.
std::uint32_t tickOf(std::chrono::steady_clock::time_point moment);
// Shifts every later tickCount() by the given amount; tests use it to cross the wrap.
void setTickOffsetForTest(std::uint32_t offset);

inline std::uint32_t ticksSince(std::uint32_t then) {
    return tickCount() - then;
}

} // namespace plat
