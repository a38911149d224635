#pragma once
// The speaker volume keys: the step grows while presses of one direction follow each other within
// 400 ms (1, 2, then +5 up to 45); the level stays within 38..108 and "down" never raises it.

#include <cstdint>
#include <optional>

namespace core {

class VolumeSteps {
public:
    static constexpr int kMin = 38;
    static constexpr int kMax = 108;
    static constexpr int kMaxStep = 45;
    static constexpr std::uint32_t kRepeatMs = 400;

    explicit VolumeSteps(std::uint32_t now = 0) : time_(now) {}

    // The level to send for a press, or nothing (up at the top while not muted). `level` is the board's
    // current volume, `now` the tick count of the press.
    std::optional<int> up(int level, bool muted, std::uint32_t now);
    std::optional<int> down(int level, std::uint32_t now);
    int step() const { return step_; }

private:
    void advance(int direction, std::uint32_t now);

    std::uint32_t time_;
    int direction_ = 0; // 0 down, 1 up
    int step_ = 1;
};

} // namespace core
