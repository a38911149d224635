#include "core/boards/smc/KnobAccumulator.h"

#include <algorithm>

std::int32_t KnobAccumulator::clampStep(std::int32_t step) {
    return std::clamp(step, -kMaxPostedStep, kMaxPostedStep);
}

void KnobAccumulator::add(std::int8_t step, const Poster& post) {
    const std::int32_t now = steps_.fetch_sub(step) - step;
    if (now == 0 || posted_.exchange(true)) return;
    // Without a main window the steps wait, and the next report tries again.
    if (!post || !post(clampStep(step))) posted_.store(false);
}

std::int32_t KnobAccumulator::takeSteps() {
    // The mark goes first: a report after it posts again, so a step added between the two is never
    // stranded (at worst the next message finds nothing).
    posted_.store(false);
    return steps_.exchange(0);
}
