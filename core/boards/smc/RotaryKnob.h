#pragma once
// The front-panel knob (unsolicited reply 25: a signed step count). Steps gather in an accumulator that
// the main window takes on WM_APP+5.

#include "core/boards/smc/KnobAccumulator.h"
#include "core/comm/ReplyParser.h"
#include "core/feature/BoardResult.h"
#include "core/feature/ReplyRegistration.h"

#include <atomic>
#include <cstdint>
#include <optional>

class FramedComm;

class RotaryKnob final : public BoardResult, public ReplyParser {
public:
    static constexpr std::uint8_t kReport = 25;

    explicit RotaryKnob(FramedComm& link);

    // The accumulated steps, cleared (the main window's WM_APP+5 handler).
    std::int32_t takeSteps() { return accumulator_.takeSteps(); }
    // Tick of the last message posted.
    std::uint32_t lastPostTick() const { return lastPost_.load(); }

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

private:
    KnobAccumulator accumulator_;
    std::atomic<std::uint32_t> lastPost_{0};
    std::optional<ReplyRegistration> registration_;
};
