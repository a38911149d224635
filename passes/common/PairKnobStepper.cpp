#include "passes/common/PairKnobStepper.h"

#include "core/boards/analog/AnalogSettings.h"

#include <cmath>

bool PairKnobStepper::step(StopCheck& waits, WirePairSelection& selection, const WireMap& wireMap,
                           std::uint16_t current, const std::function<void(std::uint16_t)>& moveTo) {
    if (RunAdjustment.get() == 0.0) return true;
    std::uint8_t mode = 0, count = 0;
    selection.getPairMode(mode, count);
    int index = 0;
    if (!wireMap.wiresToPair(current >> 8, current & 0xFF, &index)) index = 0;
    ReplyHold.set(1, 1);
    bool stopped = false;
    for (;;) {
        const double delta = RunAdjustment.get();
        const double whole = std::trunc(delta);
        if (whole != 0.0) {
            // One position per whole unit; what was consumed comes off, so a single key press moves one
            // pair and the value settles at 0 instead of swinging across it.
            const double consumed = whole > 0 ? 1.0 : -1.0;
            if (consumed > 0 && index < count - 1) ++index;
            if (consumed < 0 && index > 0) --index;
            // Taken from the value as it is now, so a press that comes in meanwhile is kept.
            RunAdjustment.modify(
                [consumed](double now) {
                    const double rest = now - consumed;
                    return rest * now < 0 ? 0.0 : rest;
                },
                0);
            std::uint8_t a = 0, b = 0;
            if (wireMap.pairToWires(index, &a, &b) && wireMap.arePairWiresAvailable(a, b)) {
                selection.setPendingPair(a, b);
                selection.setPendingFlag(true);
                selection.notify(0); // the indicators show the pending pair at once
                moveTo(static_cast<std::uint16_t>(a << 8 | b));
            }
            if (waits.shouldStop(0)) {
                stopped = true;
                break;
            }
            continue;
        }
        // No whole step left: wait a little for another press before the next pass measures.
        bool changed = false;
        for (std::uint32_t waited = 0; waited < kSettleMs && !changed; waited += kPollMs) {
            if (waits.shouldStop(kPollMs)) {
                stopped = true;
                break;
            }
            changed = RunAdjustment.get() != delta;
        }
        if (stopped || !changed) break;
    }
    RunAdjustment.set(0.0, 1);
    ReplyHold.set(0, 1);
    return !stopped;
}
