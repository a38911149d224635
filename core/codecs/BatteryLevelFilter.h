#pragma once
// The battery level as the screens see it: small steps and low levels are taken at once, a larger jump
// only after three readings in a row that each stay within 2 of the one before, so one odd reading of
// the board's gauge does not move the indicator.

#include <cstdint>

class BatteryLevelFilter {
public:
    // True when the stored level changed.
    bool apply(std::uint8_t level);

    std::uint8_t level() const { return level_; }
    std::uint8_t lastRaw() const { return lastRaw_; }
    std::uint8_t anchor() const { return anchor_; }
    bool hasAnchor() const { return hasAnchor_; }
    bool pending() const { return pending_; }

private:
    void take(std::uint8_t level);

    std::uint8_t level_ = 0;
    std::uint8_t lastRaw_ = 0;
    std::uint8_t anchor_ = 0;
    bool hasAnchor_ = false;
    bool pending_ = false;
};
