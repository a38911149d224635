#pragma once
// The rotary knob's steps between the SMC reader thread, which adds each report, and the UI thread,
// which takes them on WM_APP+5. One message is outstanding at a time: the reader posts when steps are
// waiting and no message is, and a take clears both, so no step is lost or left waiting for the next
// turn of the knob.

#include <atomic>
#include <cstdint>
#include <functional>

class KnobAccumulator {
public:
    // Posts the knob message with the report's step (clamped to -32..32); false when nobody got it.
    using Poster = std::function<bool(std::int32_t step)>;

    static constexpr std::int32_t kMaxPostedStep = 32;

    // On the reader thread: the accumulator decreases by the signed step of the report.
    void add(std::int8_t step, const Poster& post);
    // On the UI thread: the accumulated steps, cleared.
    std::int32_t takeSteps();
    std::int32_t peek() const { return steps_.load(); }

    static std::int32_t clampStep(std::int32_t step);

private:
    std::atomic<std::int32_t> steps_{0};
    std::atomic<bool> posted_{false};
};
