/*
 * Divides each stop-check wait by one process-wide atomic divisor.
 */
#include "passes/common/DividedWaits.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<std::uint32_t> gDivisor{1};
} // namespace

void DividedWaits::setDivisor(std::uint32_t n) {
    gDivisor.store(n == 0 ? 1 : n);
}

std::uint32_t DividedWaits::divisor() {
    return gDivisor.load();
}

bool DividedWaits::shouldStop(std::uint32_t timeoutMs) {
    const std::uint32_t n = gDivisor.load();
    // A zero wait stays a plain check; 100 ms at divisor 8 becomes 12 ms, and no wait drops below
    // 1 ms.
    if (timeoutMs != 0 && n > 1) timeoutMs = std::max<std::uint32_t>(1, timeoutMs / n);
    return worker_.shouldStop(timeoutMs);
}
