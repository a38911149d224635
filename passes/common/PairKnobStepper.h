#pragma once
// Steps a run's single pair by the run adjustment (front-panel Right and Left, the knob) between passes:
// each whole unit moves one pair up or down the current wire order (never past either end), a pair whose
// wires are available becomes the pending pair that the indicators show at once, and the stepping waits
// a second for another press before the next pass measures. Replies are held back while it steps.
// The DMM and audio runs share it.

#include "core/boards/analog/WirePairSelection.h"
#include "core/model/ThreadProxy.h"
#include "core/wires/WireMap.h"

#include <cstdint>
#include <functional>

class PairKnobStepper {
public:
    static constexpr std::uint32_t kSettleMs = 1000; // how long stepping waits for another press
    static constexpr std::uint32_t kPollMs = 50;

    // moveTo gets each new pair (primary << 8 | secondary). False when a stop came meanwhile.
    static bool step(StopCheck& waits, WirePairSelection& selection, const WireMap& wireMap,
                     std::uint16_t current, const std::function<void(std::uint16_t)>& moveTo);
};
