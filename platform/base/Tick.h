#pragma once
// The device's millisecond tick: 32 bits, wrapping after about 49.7 days. Compare ticks only by
// unsigned difference (now - then), never by ordering.

#include <cstdint>

namespace plat {

std::uint32_t tickCount();
// Shifts every later tickCount() by the given amount; tests use it to cross the wrap.
void setTickOffsetForTest(std::uint32_t offset);

inline std::uint32_t ticksSince(std::uint32_t then) {
    return tickCount() - then;
}

} // namespace plat
