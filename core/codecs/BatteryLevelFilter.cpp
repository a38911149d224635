#include "core/codecs/BatteryLevelFilter.h"

namespace {
int distance(int a, int b) {
    return a > b ? a - b : b - a;
}
} // namespace

void BatteryLevelFilter::take(std::uint8_t level) {
    level_ = anchor_ = lastRaw_ = level;
    hasAnchor_ = true;
    pending_ = false;
}

bool BatteryLevelFilter::apply(std::uint8_t level) {
    if (level == level_) return false;
    if (level <= 2 || !hasAnchor_ || distance(level, anchor_) <= 3) {
        take(level);
        return true;
    }
    if (distance(level, lastRaw_) > 2) {
        // A reading that does not follow the last one starts the count again; a pending mark left
        // from before would let the next close reading through on its second look.
        lastRaw_ = level;
        pending_ = false;
        return false;
    }
    lastRaw_ = level;
    if (pending_) {
        take(level);
        return true;
    }
    pending_ = true;
    return false;
}
