#include "voip/ReplayPacing.h"

#include <algorithm>

namespace voip {

namespace {
constexpr double kLargestStepMs = kLargestTimeStep * 1000.0;
} // namespace

double ReplayPacing::dueMs(double recordMs, double nowMs) {
    const auto start = [&](double ms, double tick) {
        started_ = true;
        startMs_ = newestMs_ = ms;
        startTick_ = tick;
    };
    if (!started_) {
        start(recordMs, nowMs);
        haveHeld_ = false;
        return nowMs;
    }
    if (recordMs < newestMs_ - kLargestStepMs) {
        if (!haveHeld_) {
            haveHeld_ = true;
            heldMs_ = recordMs;
            heldTick_ = nowMs;
            return nowMs;
        }
        // The record before was off the times before too: they go on from it.
        start(heldMs_, heldTick_);
        if (recordMs < newestMs_ - kLargestStepMs) {
            heldMs_ = recordMs;
            heldTick_ = nowMs;
            return nowMs;
        }
    }
    haveHeld_ = false;
    newestMs_ = std::max(newestMs_, recordMs);
    return startTick_ + (recordMs - startMs_);
}

} // namespace voip
