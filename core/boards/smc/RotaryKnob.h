#pragma once
// The front-panel knob (unsolicited reply 25: a signed step count). Steps gather in an accumulator that
// the main window takes on WM_APP+5.

#include "core/boards/smc/KnobAccumulator.h"
#include "core/feature/BoardFeature.h"

#include <atomic>
#include <cstdint>

class RotaryKnob final : public BoardFeature {
public:
    static constexpr std::uint8_t kReport = 25;

    explicit RotaryKnob(FramedComm& link);
    ~RotaryKnob() override;

    // The accumulated steps, cleared (the main window's WM_APP+5 handler).
    std::int32_t takeSteps() { return accumulator_.takeSteps(); }
    // Tick of the last message posted.
    std::uint32_t lastPostTick() const { return lastPost_.load(); }

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    KnobAccumulator accumulator_;
    std::atomic<std::uint32_t> lastPost_{0};
};
