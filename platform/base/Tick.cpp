/*
 * Gives the 32-bit millisecond tick from an installed Schedule's clock when there is one, or else
 * from the steady clock, plus a test offset added with unsigned wrap.
 */
#include "platform/base/Tick.h"

#include "platform/base/Schedule.h"

#include <atomic>
#include <chrono>

namespace plat {

namespace {
std::atomic<std::uint32_t> g_offset{0};
}

std::uint32_t tickOf(std::chrono::steady_clock::time_point moment) {
    const auto ms = std::chrono::floor<std::chrono::milliseconds>(moment.time_since_epoch()).count();
    // Only the low 32 bits of the millisecond count are kept, so the tick wraps.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)) +
           g_offset.load(std::memory_order_relaxed);
}

std::uint32_t tickCount() {
    if (Schedule* s = schedule()) return s->tickCount() + g_offset.load(std::memory_order_relaxed);
    return tickOf(std::chrono::steady_clock::now());
}

void setTickOffsetForTest(std::uint32_t offset) {
    g_offset.store(offset, std::memory_order_relaxed);
}

} // namespace plat
