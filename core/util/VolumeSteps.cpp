#include "core/util/VolumeSteps.h"

#include <algorithm>

namespace core {

void VolumeSteps::advance(int direction, std::uint32_t now) {
    const bool repeat = direction_ == direction && now - time_ < kRepeatMs;
    step_ = !repeat ? 1 : step_ == 1 ? 2 : std::min(step_ + 5, kMaxStep);
    direction_ = direction;
    time_ = now;
}

std::optional<int> VolumeSteps::up(int level, bool muted, std::uint32_t now) {
    if (level >= kMax && !muted) {
        direction_ = 1;
        time_ = now;
        return std::nullopt;
    }
    advance(1, now);
    return std::min(level + step_, kMax);
}

std::optional<int> VolumeSteps::down(int level, std::uint32_t now) {
    advance(0, now);
    // Never above the present level: a level already below the floor stays where it is.
    return std::min(level, std::max(level - step_, kMin));
}

} // namespace core
